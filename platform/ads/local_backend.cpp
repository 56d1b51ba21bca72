/*
 * Plays adverts as timed notices. load and show put entries into one pending list, each with a due
 * time on the game clock and a running number, and update posts those that have come due. Nothing
 * is posted from load or show themselves, so even a notice due at once waits for the next update.
 * Scripted outcomes wait in a pair of queues per type and are used up from the front, one per load
 * or show.
 */
#include "platform/ads/local_backend.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <thread>

namespace wy {

namespace {

// The rules for one outcome word: for_load picks the load or the show queue, the two seconds flags
// say whether a time must or may come with it, and video_only keeps it from interstitials. A word
// that needs seconds must also be marked as allowed to have them, or parsing would refuse it
// either way.
struct PlanWord {
  std::string_view word;
  LocalAdOutcome outcome;
  bool for_load;
  bool needs_seconds;
  bool may_have_seconds;
  bool video_only;
};

// Keep a row for every LocalAdOutcome: queue uses the result of plan_word without a null check.
constexpr std::array<PlanWord, 9> kPlanWords{{
    {"fill", LocalAdOutcome::fill, true, false, false, false},
    {"no-fill", LocalAdOutcome::no_fill, true, false, false, false},
    {"watch", LocalAdOutcome::watch, false, false, false, false},
    {"close-early", LocalAdOutcome::close_early, false, true, true, false},
    {"fail-show", LocalAdOutcome::fail_show, false, false, false, false},
    {"click", LocalAdOutcome::click, false, true, true, false},
    {"finished-twice", LocalAdOutcome::finished_twice, false, false, false, true},
    {"finished-after-close", LocalAdOutcome::finished_after_close, false, false, true, true},
    {"threaded", LocalAdOutcome::threaded, false, false, false, false},
}};

const PlanWord* plan_word(LocalAdOutcome o) {
  for (const auto& w : kPlanWords)
    if (w.outcome == o) return &w;
  return nullptr;
}

AdNotice notice(AdEvent e, int type, uint64_t show = 0) {
  AdNotice n;
  n.event = e;
  n.type = type;
  n.show = show;
  return n;
}

}  // namespace

// Writes `out` only when everything fits; on a refusal the caller's plan is untouched. An unknown
// word gets the whole list of known ones in its error.
bool parse_local_ad_plan(std::string_view word, std::optional<double> seconds, LocalAdPlan& out, std::string& error) {
  auto it = std::find_if(kPlanWords.begin(), kPlanWords.end(), [&](const PlanWord& w) { return w.word == word; });
  if (it == kPlanWords.end()) {
    std::string known;
    for (const auto& w : kPlanWords) known += fmt::format("{}{}", known.empty() ? "" : ", ", w.word);
    error = fmt::format("unknown advert outcome \"{}\" (known: {})", word, known);
    return false;
  }
  if (it->needs_seconds && !seconds) return error = fmt::format("\"{}\" needs its seconds", word), false;
  if (seconds && !it->may_have_seconds) return error = fmt::format("\"{}\" takes no seconds", word), false;
  // Put as a negated range so that NaN, which fails both comparisons, is refused too.
  if (seconds && !(*seconds >= 0 && *seconds <= 1e6))
    return error = fmt::format("\"{}\": seconds must be between 0 and 1000000", word), false;
  out = {it->outcome, seconds};
  return true;
}

bool LocalAdBackend::queue(int type, const LocalAdPlan& plan, std::string& error) {
  if (type != kInterstitialAd && type != kRewardedVideoAd) return error = fmt::format("no ad type {}", type), false;
  const PlanWord* w = plan_word(plan.outcome);
  if (w->video_only && type != kRewardedVideoAd)
    return error = fmt::format("\"{}\" is a rewarded video's fault; interstitials have no finished notice", w->word), false;
  (w->for_load ? queues(type).loads : queues(type).shows).push_back(plan);
  return true;
}

int LocalAdBackend::inits(int type) const {
  return static_cast<int>(std::count_if(inits_.begin(), inits_.end(), [&](const auto& i) { return i.second == type; }));
}
int LocalAdBackend::shows(int type) const {
  return static_cast<int>(std::count_if(shows_.begin(), shows_.end(), [&](const auto& s) { return s.first == type; }));
}
int LocalAdBackend::loads(int type) const { return static_cast<int>(std::count(loads_.begin(), loads_.end(), type)); }

void LocalAdBackend::initialize(const std::string& key, int type) {
  inits_.emplace_back(key, type);
  calls_.push_back(fmt::format("initialize {}", type));
}

void LocalAdBackend::set_location_permission_check(bool on) {
  location_check_ = on;
  calls_.push_back(fmt::format("location check {}", on ? "on" : "off"));
}

void LocalAdBackend::set_mute_videos_when_calls_muted(bool on) {
  mute_ = on;
  calls_.push_back(fmt::format("mute {}", on));
}

void LocalAdBackend::listener_registered(int type, std::string_view who) {
  calls_.push_back(fmt::format("register {} {}", type, who));
}

void LocalAdBackend::at(double due, AdNotice n, bool threaded) { pending_.push_back({due, ++seq_, std::move(n), threaded}); }

// The outcome is taken when the load completes, so a script may choose it while it runs.
void LocalAdBackend::load(int type) {
  loads_.push_back(type);
  calls_.push_back(fmt::format("load {}", type));
  // The entry starts out as a loaded notice; complete_load turns it into a failure if the script
  // says so. With the default timing, a load asked for at 10 s comes due at 12 s.
  Timed t{clock_.time() + timings_.load, ++seq_, notice(AdEvent::loaded, type), false};
  t.load = true;
  pending_.push_back(std::move(t));
}

// Settles a load just before update posts its notice: either rewrites the event to failed_to_load,
// or leaves it as loaded and schedules the expiry.
void LocalAdBackend::complete_load(Timed& t) {
  const int type = t.notice.type;
  auto& q = queues(type).loads;
  // Fill must be named here, since a default LocalAdPlan means watch.
  LocalAdPlan plan{LocalAdOutcome::fill, {}};
  if (!q.empty()) {
    plan = q.front();
    q.pop_front();
  }
  if (plan.outcome == LocalAdOutcome::no_fill) {
    t.notice.event = AdEvent::failed_to_load;
    return;
  }
  // Counted from the due time, not from the frame that noticed it: a load due at 12 s expires at
  // 1812 s by default, however late the update ran.
  at(t.due + timings_.expiry, notice(AdEvent::expired, type));
}

void LocalAdBackend::show(int type, uint64_t show) {
  shows_.emplace_back(type, show);
  calls_.push_back(fmt::format("show {} #{}", type, show));
  // The advert on screen can no longer expire.
  std::erase_if(pending_, [&](const Timed& t) { return t.notice.type == type && t.notice.event == AdEvent::expired; });
  auto& q = queues(type).shows;
  LocalAdPlan plan;
  if (!q.empty()) {
    plan = q.front();
    q.pop_front();
  }
  schedule_show(type, show, plan);
}

// Lays out all notices of one show at once. Entries with the same due time go out in the order
// they are added here, so the order of the at calls is the order the service sees.
void LocalAdBackend::schedule_show(int type, uint64_t show, const LocalAdPlan& plan) {
  const double now = clock_.time();
  const bool video = type == kRewardedVideoAd;
  const double length = video ? timings_.video : timings_.interstitial;
  const bool threaded = plan.outcome == LocalAdOutcome::threaded;
  if (plan.outcome == LocalAdOutcome::fail_show) {
    at(now, notice(AdEvent::failed_to_show, type, show));
    return;
  }
  at(now, notice(AdEvent::shown, type, show), threaded);
  // The seconds are read unchecked, so a click plan must carry them; parse_local_ad_plan refuses
  // one without.
  if (plan.outcome == LocalAdOutcome::click) at(now + *plan.seconds, notice(AdEvent::clicked, type, show));
  // Closed before its end: only the close, and a finished notice only as the late fault.
  const bool early = (plan.outcome == LocalAdOutcome::close_early ||
                      plan.outcome == LocalAdOutcome::finished_after_close) &&
                     plan.seconds && *plan.seconds < length;
  // For a 15 s video, closing early at 5 ends it at now + 5 with no finished notice. Closing at 20
  // is not early: it ends at now + 15 and counts as watched.
  const double end = early ? now + *plan.seconds : now + length;
  AdNotice finished = notice(AdEvent::finished, type, show);
  finished.amount = 1;
  finished.currency = "reward";
  AdNotice closed = notice(AdEvent::closed, type, show);
  // Stays false for an interstitial, even one played to its end.
  closed.finished = video && !early;
  if (video && !early && plan.outcome != LocalAdOutcome::finished_after_close) {
    // Added before the close, so at the same due time the reward arrives first. For finished_twice
    // the second notice follows it, still ahead of the close.
    at(end, finished, threaded);
    if (plan.outcome == LocalAdOutcome::finished_twice) at(end, finished);
  }
  at(end, closed, threaded);
  if (plan.outcome == LocalAdOutcome::finished_after_close) at(end, finished);
}

// Takes the due entries out of the pending list before posting any, because complete_load adds an
// expiry to that list while the loop runs. Such a new entry waits for a later update, even if its
// time has already come.
void LocalAdBackend::update() {
  const double now = clock_.time();
  std::vector<Timed> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small margin absorbs rounding in summed times: 0.1 + 0.2 comes out just above 0.3 and
    // would otherwise miss a frame at 0.3.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // One long frame can bring several entries due together; sorting by time, then by number,
  // replays them as scheduled.
  std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  // Threaded notices are posted from a worker, the rest from here; joined at once so the
  // order stays the one scheduled.
  for (Timed& t : due) {
    // Must come before the post, which moves the notice away.
    if (t.load) complete_load(t);
    if (t.threaded) {
      std::thread worker([this, n = std::move(t.notice)]() mutable { post(std::move(n)); });
      worker.join();
    } else {
      post(std::move(t.notice));
    }
  }
}

}  // namespace wy
