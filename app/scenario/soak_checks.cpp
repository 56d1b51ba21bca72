#include "app/scenario/soak_checks.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <numeric>

#include "app/scenario/session.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/net/room_state.h"

namespace wy::scenario {
namespace {

constexpr uint64_t kSecond = 60;
// A call sent this many frames ago has arrived everywhere, and so has the next state stream
// of the car (ten a second), which carries its fuel from the owner to the others.
constexpr uint64_t kInFlight = 9;
constexpr uint64_t kSettleFrames = 120;  // a joiner's state and players arrive meanwhile
constexpr size_t kDiffLines = 4;

std::map<std::string, std::string> by_name(const std::vector<std::string>& entries) {
  std::map<std::string, std::string> out;
  for (const auto& e : entries) out[e.substr(0, e.find('\t'))] = e;
  return out;
}

// The words of two entries from the first that differs, for a short diff line.
std::string differing(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t from = a.rfind('\t', i == 0 ? 0 : i - 1);
  const size_t start = from == std::string::npos ? 0 : from + 1;
  auto cut = [&](const std::string& s) {
    std::string t = s.substr(std::min(start, s.size()), 160);
    std::replace(t.begin(), t.end(), '\t', ' ');
    return t;
  };
  return fmt::format("{} | {}", cut(a), cut(b));
}

}  // namespace

SoakChecks::SoakChecks(Session& s) : session_(s), seen_(static_cast<size_t>(s.clients()) + 1) {
  for (int c = 1; c <= s.clients(); ++c) joined(c);
}

void SoakChecks::joined(int c) {
  Seen& s = seen_[static_cast<size_t>(c)];
  s.hook_errors = session_.world(c).hook_errors();
  s.log_lines = 0;  // a fresh world's log is read from its start
  s.objects = 0;
  s.settled_at = session_.frame() + kSettleFrames;
}

void SoakChecks::left(int c) { seen_[static_cast<size_t>(c)].settled_at = UINT64_MAX; }

std::string SoakChecks::every_frame(bool minute, long rss_kb) {
  if (std::string e = logs_and_hooks(); !e.empty()) return e;
  const uint64_t now = session_.frame();
  if (minute) {
    rss_.push_back(rss_kb);
    if (std::string e = objects_per_world(); !e.empty()) return e;
  }
  if (now % kSecond == 0) {
    due_ = true;
    due_since_ = now;
  }
  if (!due_ || session_.last_call_frame() + kInFlight > now) {
    if (due_ && now - due_since_ >= kSecond) due_ = false;  // a busy second: next one
    return {};
  }
  due_ = false;
  ++checks_;
  return compare_clients();
}

void SoakChecks::note_warning(int c, const std::string& text) {
  ++warnings_;
  const std::string key = fmt::format("client {}: {}", c, text.substr(0, 200));
  for (auto& [t, n] : warning_texts_)
    if (t == key) return (void)++n;
  if (warning_texts_.size() < 8) warning_texts_.emplace_back(key, 1);
}

std::string SoakChecks::warning_summary() const {
  std::string s;
  for (const auto& [t, n] : warning_texts_) s += fmt::format("\n    {}x {}", n, t);
  return s;
}

std::string SoakChecks::logs_and_hooks() {
  for (int c = 1; c <= session_.clients(); ++c) {
    Seen& s = seen_[static_cast<size_t>(c)];
    World& w = session_.world(c);
    if (w.hook_errors() > s.hook_errors) {
      client_ = c;
      return fmt::format("a hook failed ({} in all)", w.hook_errors());
    }
    const auto& lines = w.log().lines();
    if (s.log_lines > lines.size()) s.log_lines = 0;  // the log dropped its older half
    while (s.log_lines < lines.size()) {
      const LogLine& l = lines[s.log_lines++];
      if (l.level == LogLevel::warning) note_warning(c, l.text);
      if (l.level == LogLevel::error) {
        client_ = c;
        return "error logged: " + l.text;
      }
    }
  }
  return {};
}

// Every settled client against the first: the shared state without motion, where a part's
// parent says which anchor, if any, it hangs from.
std::string SoakChecks::compare_clients() {
  int base = 0;
  std::map<std::string, std::string> reference;
  for (int c = 1; c <= session_.clients(); ++c) {
    if (!session_.present(c) || seen_[static_cast<size_t>(c)].settled_at > session_.frame()) continue;
    auto state = by_name(capture_room_state(session_.world(c), false));
    if (!base) {
      base = c;
      reference = std::move(state);
      continue;
    }
    std::vector<std::string> diff;
    for (const auto& [name, entry] : reference) {
      auto it = state.find(name);
      if (it == state.end()) diff.push_back(fmt::format("{}: on client {} only", name, base));
      else if (it->second != entry) diff.push_back(fmt::format("{}: client {} vs {}: {}", name, base, c, differing(entry, it->second)));
      if (diff.size() >= kDiffLines) break;
    }
    for (const auto& [name, entry] : state)
      if (!reference.count(name) && diff.size() < kDiffLines) diff.push_back(fmt::format("{}: on client {} only", name, c));
    if (!diff.empty()) {
      client_ = c;
      std::string s = fmt::format("the clients disagree on the shared scene ({} objects differ at least):", diff.size());
      for (const auto& d : diff) s += "\n    " + d;
      return s;
    }
  }
  return {};
}

// A world's objects may change by what players carry and spawn, not pile up minute after minute.
std::string SoakChecks::objects_per_world() {
  constexpr size_t kSlack = 200;
  for (int c = 1; c <= session_.clients(); ++c) {
    Seen& s = seen_[static_cast<size_t>(c)];
    if (!session_.present(c)) continue;
    const size_t now = session_.world(c).object_count();
    if (s.objects == 0) s.objects = now;
    else if (now > s.objects + kSlack) {
      client_ = c;
      return fmt::format("the world's objects keep piling up: {} at its first minute, {} now", s.objects, now);
    }
  }
  return {};
}

// Memory: over the second half of a run of six minutes or more, the resident size may not
// keep climbing (worlds come and go with the rejoins, so allow a margin).
std::string SoakChecks::at_end() {
  if (rss_.size() < 6) return {};
  const size_t third = rss_.size() / 3;
  auto mean = [&](size_t from, size_t to) {
    return std::accumulate(rss_.begin() + static_cast<long>(from), rss_.begin() + static_cast<long>(to), 0.0) /
           static_cast<double>(to - from);
  };
  const double middle = mean(third, 2 * third), last = mean(2 * third, rss_.size());
  if (last > middle * 1.10 && last - middle > 32 * 1024)
    return fmt::format("memory keeps growing: {:.0f} MB over the middle third of the run, {:.0f} MB over the last", middle / 1024,
                       last / 1024);
  return {};
}

}  // namespace wy::scenario
