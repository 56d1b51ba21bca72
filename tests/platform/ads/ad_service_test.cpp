/*
 * Drives the ad service of a World against its local back end, whose outcomes can be planned, and
 * checks what a listener hears and when. The back end posts notices to an inbox; they reach the
 * registered listener at the start of a later frame, and only then does an ad count as loaded. The
 * listener component records each notice with the game time of its delivery, so the tests step the
 * world in fixed frames and then read that record. A plan has to be queued before the load or show
 * it is meant for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/local_backend.h"
#include "platform/core/world.h"

namespace wy {
namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// One delivered notice, stamped with the world's frame and time at delivery, not at the moment the
// back end posted it.
struct Heard {
  AdNotice notice;
  uint64_t frame = 0;
  double time = 0;
};

// Hears both kinds; what it heard outlives it, so a destroyed listener's silence shows.
class Ears : public Component, public InterstitialListener, public RewardedVideoListener {
  WY_COMPONENT(Ears)
 public:
  static void describe(TypeBuilder<Ears>&) {}
  // Shared so that a test can copy the pointer before it destroys the component and still read the
  // list afterwards.
  std::shared_ptr<std::vector<Heard>> heard = std::make_shared<std::vector<Heard>>();
  bool reinit_on_failure = false;
  std::vector<double> waits;  // the back-off left when each load failure arrived

  void note(const AdNotice& n) { heard->push_back({n, world().frame(), world().time()}); }
  void on_interstitial_loaded(const AdNotice& n) override { note(n); }
  // Reads the wait before asking again, so the entry is the back-off this failure caused. With
  // reinit_on_failure set, initialize runs from inside a delivery and while the service is still
  // backing off, which is the case the back-off test relies on.
  void on_interstitial_failed_to_load(const AdNotice& n) override {
    note(n);
    waits.push_back(world().get<AdService>().backoff_remaining(n.type));
    if (reinit_on_failure) world().get<AdService>().initialize(kKey, n.type);
  }
  void on_interstitial_failed_to_show(const AdNotice& n) override { note(n); }
  void on_interstitial_shown(const AdNotice& n) override { note(n); }
  void on_interstitial_closed(const AdNotice& n) override { note(n); }
  void on_interstitial_clicked(const AdNotice& n) override { note(n); }
  void on_interstitial_expired(const AdNotice& n) override { note(n); }
  void on_rewarded_video_loaded(const AdNotice& n) override { note(n); }
  void on_rewarded_video_failed_to_load(const AdNotice& n) override { note(n); }
  void on_rewarded_video_clicked(const AdNotice& n) override { note(n); }
  void on_rewarded_video_failed_to_show(const AdNotice& n) override { note(n); }
  void on_rewarded_video_shown(const AdNotice& n) override { note(n); }
  void on_rewarded_video_closed(const AdNotice& n) override { note(n); }
  void on_rewarded_video_finished(const AdNotice& n) override { note(n); }
  void on_rewarded_video_expired(const AdNotice& n) override { note(n); }

  int count(AdEvent e, int type) const {
    int k = 0;
    for (const Heard& h : *heard) k += h.notice.event == e && h.notice.type == type;
    return k;
  }
  // Gives the earliest match, or null if there is none. The pointer goes into the vector, so it is
  // good only until the next notice is recorded; take it again after stepping the world.
  const Heard* first(AdEvent e, int type) const {
    for (const Heard& h : *heard)
      if (h.notice.event == e && h.notice.type == type) return &h;
    return nullptr;
  }
};

// 1/8 s frames: game times are exact binary fractions.
struct AdsTest : ::testing::Test {
  // Has to stay the first member: the references below are initialised from it in declaration
  // order.
  World w{WorldSettings{"ads", 1, ClockSettings{0.125, 0.02, 1.0 / 3.0}}};
  AdService& ads = w.get<AdService>();
  LocalAdBackend& local = *ads.local_backend();
  Ears& ears = w.create_object("Ears").add_component<Ears>();

  void SetUp() override {
    w.log().set_console(false);
    ads.set_interstitial_listener(ears);
    ads.set_rewarded_listener(ears);
  }
  // Stops at the first frame at or past t. The small tolerance keeps a rounding error in t from
  // costing one extra frame; a t between frames rounds up, so 2.3 stops at 2.375.
  void run_until(double t) {
    while (w.time() < t - 1e-9) w.step();
  }
  // Queues one outcome for the given ad type; repeated calls line up behind each other. The ASSERT
  // macros leave only this helper, not the calling test, so a bad word is reported but the test
  // runs on.
  void plan(int type, std::string_view word, std::optional<double> s = {}) {
    LocalAdPlan p;
    std::string error;
    ASSERT_TRUE(parse_local_ad_plan(word, s, p, error)) << error;
    ASSERT_TRUE(local.queue(type, p, error)) << error;
  }
};

TEST_F(AdsTest, LoadTakesTwoSecondsAndIsHeardOnTheNextFrame) {
  w.step();  // t = 0.125
  ads.initialize(kKey, kInterstitialAd);
  EXPECT_TRUE(ears.heard->empty());  // nothing inside the call
  run_until(2.0);
  EXPECT_FALSE(ads.is_loaded(kInterstitialAd));
  run_until(2.125);  // posted at 2.125 (the first frame at or past 0.125 + 2) ...
  EXPECT_FALSE(ads.is_loaded(kInterstitialAd));
  w.step();  // ... delivered at the next frame's start
  EXPECT_TRUE(ads.is_loaded(kInterstitialAd));
  ASSERT_EQ(ears.heard->size(), 1u);
  EXPECT_EQ(ears.heard->front().notice.event, AdEvent::loaded);
  EXPECT_DOUBLE_EQ(ears.heard->front().time, 2.25);
}

// Follows one ad of each type through its whole life. The interstitial is shown at 3 and lasts 5
// s, so its close is posted at 8 and heard one frame later, at 8.125.
TEST_F(AdsTest, ShowsAreTimedNumberedAndReCached) {
  ads.initialize(kKey, kInterstitialAd);
  ads.initialize(kKey, kRewardedVideoAd);
  run_until(3);
  ASSERT_TRUE(ads.is_loaded(kInterstitialAd));
  ASSERT_TRUE(ads.is_loaded(kRewardedVideoAd));
  const uint64_t first = ads.show(kInterstitialAd);
  EXPECT_TRUE(ads.is_showing(kInterstitialAd));
  EXPECT_FALSE(ads.is_loaded(kInterstitialAd));
  run_until(3 + 5 + 0.25);
  const Heard* closed = ears.first(AdEvent::closed, kInterstitialAd);
  ASSERT_NE(closed, nullptr);
  // The number returned by show comes back in every notice checked for that show, which lets a
  // listener tell one show from the next.
  EXPECT_EQ(closed->notice.show, first);
  EXPECT_NEAR(closed->time, 8.125, 1e-9);
  EXPECT_EQ(ears.first(AdEvent::shown, kInterstitialAd)->notice.show, first);
  // The service loads the next itself: no one initialised again.
  EXPECT_EQ(local.inits(kInterstitialAd), 1);
  // Allows the 2 s load that follows the close, plus two frames for posting and delivery.
  run_until(8.125 + 2 + 0.25);
  EXPECT_TRUE(ads.is_loaded(kInterstitialAd));
  EXPECT_EQ(local.loads(kInterstitialAd), 2);

  const uint64_t video = ads.show(kRewardedVideoAd);
  // Numbers come from one rising sequence across both ad types, not one per type.
  EXPECT_GT(video, first);
  run_until(w.time() + 15 + 0.25);
  ASSERT_EQ(ears.count(AdEvent::finished, kRewardedVideoAd), 1);
  const Heard* fin = ears.first(AdEvent::finished, kRewardedVideoAd);
  const Heard* vclosed = ears.first(AdEvent::closed, kRewardedVideoAd);
  ASSERT_NE(vclosed, nullptr);
  EXPECT_TRUE(vclosed->notice.finished);
  EXPECT_EQ(fin->notice.show, video);
  // Both pointers go into the same vector, so these differences are positions in the order of
  // hearing.
  EXPECT_LT(fin - ears.heard->data(), vclosed - ears.heard->data());  // finished, then closed
}

// An initialise at time 0 is heard as loaded at 2.125, and the 1800 s are counted from about
// there. The checks bracket the expiry between 1801.625, when nothing may have expired, and
// 1802.375, when exactly one notice must have arrived.
TEST_F(AdsTest, ExpiryAfterHalfAnHourReloads) {
  ads.initialize(kKey, kRewardedVideoAd);
  run_until(2.5);
  ASSERT_TRUE(ads.is_loaded(kRewardedVideoAd));
  run_until(2.125 + 1800 - 0.5);
  EXPECT_EQ(ears.count(AdEvent::expired, kRewardedVideoAd), 0);
  run_until(2.125 + 1800 + 0.25);
  EXPECT_EQ(ears.count(AdEvent::expired, kRewardedVideoAd), 1);
  EXPECT_FALSE(ads.is_loaded(kRewardedVideoAd));
  // The replacement needs another 2 s load and its delivery; the counts below show that it came
  // from a second load without a second initialise.
  run_until(w.time() + 2.25);
  EXPECT_TRUE(ads.is_loaded(kRewardedVideoAd));
  EXPECT_EQ(local.loads(kRewardedVideoAd), 2);
  EXPECT_EQ(local.inits(kRewardedVideoAd), 1);
}

// Covers three reasons to refuse a show: nothing loaded, the ad already used up, and another ad on
// screen. A refused show still gets its own number, and its failure notice carries that number.
TEST_F(AdsTest, OneShowAtATime) {
  ads.initialize(kKey, kInterstitialAd);
  ads.initialize(kKey, kRewardedVideoAd);
  const uint64_t none = ads.show(kInterstitialAd);  // nothing loaded yet
  run_until(3);
  const uint64_t on = ads.show(kInterstitialAd);
  const uint64_t again = ads.show(kInterstitialAd);  // used up
  const uint64_t other = ads.show(kRewardedVideoAd);  // loaded, but one is on screen
  // Half a second is enough to deliver the failures, yet well short of the 5 s the interstitial
  // stays up.
  run_until(3.5);
  // Refusals are decided in the service: the back end saw just the one show that was allowed.
  EXPECT_EQ(local.shows(kInterstitialAd), 1);
  EXPECT_EQ(local.shows(kRewardedVideoAd), 0);
  // A refusal does not use up the ad, so the video can still be shown later.
  EXPECT_TRUE(ads.is_loaded(kRewardedVideoAd));
  std::vector<uint64_t> failed;
  for (const Heard& h : *ears.heard)
    if (h.notice.event == AdEvent::failed_to_show) failed.push_back(h.notice.show);
  EXPECT_EQ(failed, (std::vector<uint64_t>{none, again, other}));
  // A refused show leaves the one on screen alone.
  EXPECT_TRUE(ads.is_showing(kInterstitialAd));
  EXPECT_EQ(ears.first(AdEvent::shown, kInterstitialAd)->notice.show, on);
}

// The second call comes while the ad is loading and the third when it is loaded. All three reach
// the back end as initialisations, but only the first starts a load. Running to 6 gives a wrongly
// started second load time to finish and be counted.
TEST_F(AdsTest, InitialisingWhatIsLoadedOrLoadingDoesNothing) {
  ads.initialize(kKey, kInterstitialAd);
  ads.initialize(kKey, kInterstitialAd);
  run_until(3);
  ads.initialize(kKey, kInterstitialAd);
  run_until(6);
  EXPECT_EQ(local.inits(kInterstitialAd), 3);
  EXPECT_EQ(local.loads(kInterstitialAd), 1);
  EXPECT_EQ(ears.count(AdEvent::loaded, kInterstitialAd), 1);
}

// The wait doubles from 1 s, and the step after 32 would be 64, so it is held at 60. The listener
// initialises again at each failure, and the load count shows that this neither shortens a wait
// nor adds a load: eight failures and one fill make nine.
TEST_F(AdsTest, FailedLoadsBackOffDoublingToAMinuteAndASuccessResets) {
  ears.reinit_on_failure = true;
  for (int i = 0; i < 8; ++i) plan(kInterstitialAd, "no-fill");
  ads.initialize(kKey, kInterstitialAd);
  // The eight waits add up to 183 s, so 400 leaves ample room for the loads between them.
  run_until(400);
  // Exact comparison works because each wait is read in the same delivery that reports the
  // failure, before any game time has passed.
  EXPECT_EQ(ears.waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));
  EXPECT_EQ(local.loads(kInterstitialAd), 9);  // the ninth fills
  EXPECT_TRUE(ads.is_loaded(kInterstitialAd));
  plan(kInterstitialAd, "no-fill");
  ads.show(kInterstitialAd);  // the re-cache after its close fails once: back to 1 s
  run_until(420);
  EXPECT_EQ(ears.waits.back(), 1);
  EXPECT_TRUE(ads.is_loaded(kInterstitialAd));
}

// A key must be exactly 48 lowercase hexadecimal digits, and the type must be a known one. Each
// refusal is logged, as a warning for an unknown type and as an error for a bad key, and nothing
// reaches the back end.
TEST_F(AdsTest, KeyAndTypeChecks) {
  const struct { const char* key; int type; bool accepted; } cases[] = {
      {kKey, kInterstitialAd, true},
      {kKey, kRewardedVideoAd, true},
      {kKey, 5, false},
      {"0123456789abcdef0123456789abcdef0123456789abcde", 3, false},     // 47
      {"0123456789abcdef0123456789abcdef0123456789abcdef0", 3, false},   // 49
      {"0123456789ABCDEF0123456789abcdef0123456789abcdef", 3, false},    // upper case
      {"0123456789abcdeg0123456789abcdef0123456789abcdef", 3, false},    // not hex
      {"", 3, false},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps the initialisation counts and the log from carrying over.
    World fresh;
    fresh.log().set_console(false);
    auto& s = fresh.get<AdService>();
    s.initialize(c.key, c.type);
    EXPECT_EQ(s.local_backend()->inits(c.type), c.accepted ? 1 : 0) << c.key << " " << c.type;
    if (!c.accepted) {
      const auto level = c.type == 5 ? LogLevel::warning : LogLevel::error;
      EXPECT_TRUE(fresh.log().contains("refused", level)) << c.key;
      // The key's value never reaches the log.
      if (std::string_view(c.key).size() > 8) {
        // Keys of 8 characters or fewer skip this check, since such short text could match
        // unrelated log lines.
        EXPECT_FALSE(fresh.log().contains(c.key)) << c.key;
      }
    }
  }
}

// Registering again replaces the listener for that ad type only: the later component takes the
// interstitials while the first one keeps the videos.
TEST_F(AdsTest, TheLastRegistrationHearsAndADestroyedListenerHearsNothing) {
  Ears& later = w.create_object("Later").add_component<Ears>();
  ads.set_interstitial_listener(later);
  ads.initialize(kKey, kInterstitialAd);
  ads.initialize(kKey, kRewardedVideoAd);
  // Both loads end at 2.0, so their notices are posted in this frame and would be delivered at
  // 2.125. Stopping here leaves the gap in which the listeners are destroyed.
  run_until(2.0);
  // The load notices are queued; the listeners go before they are delivered.
  const auto later_heard = later.heard;
  const auto ears_heard = ears.heard;
  w.destroy(later.object());
  w.destroy(ears.object());
  w.step();
  w.step();
  EXPECT_TRUE(later_heard->empty());
  EXPECT_TRUE(ears_heard->empty());
  EXPECT_TRUE(w.log().contains("interstitial loaded notice dropped: its listener is gone", LogLevel::info));
  EXPECT_TRUE(w.log().contains("rewarded video loaded notice dropped", LogLevel::info));
  EXPECT_TRUE(ads.is_loaded(kInterstitialAd));  // the service's own state goes on
}

// The receiver is whoever is registered when a notice is delivered: the load, heard at 2.125, goes
// to the first listener, and the show, started at 2.5, goes to the second.
TEST_F(AdsTest, ReplacingTheListenerRedirectsLaterNotices) {
  Ears& later = w.create_object("Later").add_component<Ears>();
  ads.initialize(kKey, kInterstitialAd);
  run_until(2.5);
  ads.set_interstitial_listener(later);
  ads.show(kInterstitialAd);
  run_until(3);
  EXPECT_EQ(ears.count(AdEvent::loaded, kInterstitialAd), 1);
  EXPECT_EQ(ears.count(AdEvent::shown, kInterstitialAd), 0);
  EXPECT_EQ(later.count(AdEvent::shown, kInterstitialAd), 1);
}

// The back end posts finished twice for one show. The service passes on the first and logs the
// second, so a reward granted on this notice is granted once.
TEST_F(AdsTest, AtMostOneFinishedNoticePerShow) {
  ads.initialize(kKey, kRewardedVideoAd);
  run_until(2.5);
  plan(kRewardedVideoAd, "finished-twice");
  ads.show(kRewardedVideoAd);
  // The show starts at 2.5 and runs 15 s, so 20 is past its end and both finished notices.
  run_until(20);
  EXPECT_EQ(ears.count(AdEvent::finished, kRewardedVideoAd), 1);
  EXPECT_TRUE(w.log().contains("second finished notice", LogLevel::warning));
}

// Each row gives a plan word, its optional time in seconds and what the listener should count. The
// finished flag in the closed notice and the finished notice itself can disagree: with
// finished-after-close at 4 s the flag is false, yet one finished notice still arrives. Without a
// time the flag is true.
TEST_F(AdsTest, StandInOutcomes) {
  const struct { const char* word; std::optional<double> s; int finished; bool close_flag; int clicked; int failed; } cases[] = {
      {"watch", {}, 1, true, 0, 0},
      {"close-early", 3.0, 0, false, 0, 0},
      {"close-early", 30.0, 1, true, 0, 0},  // past its end: watched
      {"click", 2.0, 1, true, 1, 0},
      {"fail-show", {}, 0, false, 0, 1},
      {"finished-after-close", {}, 1, true, 0, 0},
      {"finished-after-close", 4.0, 1, false, 0, 0},
      {"threaded", {}, 1, true, 0, 0},
  };
  for (const auto& c : cases) {
    World fresh{WorldSettings{"ads", 1, ClockSettings{0.125, 0.02, 1.0 / 3.0}}};
    fresh.log().set_console(false);
    auto& s = fresh.get<AdService>();
    Ears& e = fresh.create_object("Ears").add_component<Ears>();
    s.set_rewarded_listener(e);
    s.initialize(kKey, kRewardedVideoAd);
    // Twenty frames are 2.5 s, enough for the first load to be heard at 2.125 before the show is
    // planned.
    fresh.run_frames(20);
    LocalAdPlan p;
    std::string error;
    ASSERT_TRUE(parse_local_ad_plan(c.word, c.s, p, error)) << error;
    ASSERT_TRUE(s.local_backend()->queue(kRewardedVideoAd, p, error)) << error;
    s.show(kRewardedVideoAd);
    // These 160 frames are 20 s: 15 for the full video, 2 for the next load and the rest as
    // margin.
    fresh.run_frames(8 * 20);
    SCOPED_TRACE(c.word);
    EXPECT_EQ(e.count(AdEvent::finished, kRewardedVideoAd), c.finished);
    EXPECT_EQ(e.count(AdEvent::failed_to_show, kRewardedVideoAd), c.failed);
    // A show that failed never opened, so it must not report a close either.
    EXPECT_EQ(e.count(AdEvent::closed, kRewardedVideoAd), c.failed ? 0 : 1);
    if (const Heard* cl = e.first(AdEvent::closed, kRewardedVideoAd)) {
      EXPECT_EQ(cl->notice.finished, c.close_flag);
    }
    EXPECT_TRUE(s.is_loaded(kRewardedVideoAd));  // the next one is cached
  }
}

// A plan can be refused in two places. Parsing sees only the word and its time, while queueing
// also knows the ad type: finished-twice parses, but is turned down for an interstitial, and watch
// is turned down for type 7.
TEST_F(AdsTest, PlanWordsAreChecked) {
  const struct { const char* word; std::optional<double> s; int type; } bad[] = {
      {"skip", {}, kInterstitialAd},
      {"close-early", {}, kInterstitialAd},
      {"watch", 3.0, kInterstitialAd},
      {"click", -1.0, kInterstitialAd},
      {"finished-twice", {}, kInterstitialAd},
      {"watch", {}, 7},
  };
  for (const auto& b : bad) {
    LocalAdPlan p;
    std::string error;
    // Queueing is tried only if parsing succeeded, so error holds the message of whichever step
    // refused.
    const bool ok = parse_local_ad_plan(b.word, b.s, p, error) && local.queue(b.type, p, error);
    EXPECT_FALSE(ok) << b.word;
    EXPECT_FALSE(error.empty()) << b.word;
  }
}

// The first two entries come from the fixture's SetUp. No frame is stepped, so the load entry
// shows that initialize asks for the load within the call.
TEST_F(AdsTest, SetUpCallsAreRecordedInOrder) {
  ads.disable_location_permission_check();
  ads.mute_videos_when_calls_muted(true);
  ads.initialize(kKey, kInterstitialAd);
  EXPECT_FALSE(local.location_check());
  EXPECT_EQ(local.mute_videos(), true);
  EXPECT_EQ(local.initialisations().back().first, kKey);
  EXPECT_EQ(local.calls(), (std::vector<std::string>{"register 3 Ears", "register 128 Ears", "location check off",
                                                      "mute true", "initialize 3", "load 3"}));
}

// Posting threads race the main thread's delivery; every notice arrives once, each thread's
// in its own order. Run under the sanitizer suite.
TEST_F(AdsTest, PostsFromManyThreadsArriveOnceInOrder) {
  constexpr int kThreads = 4, kEach = 500;
  std::atomic<bool> go{false};
  std::vector<std::thread> posters;
  const auto inbox = ads.inbox();
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        AdNotice n;
        n.event = AdEvent::clicked;
        n.type = t % 2 ? kRewardedVideoAd : kInterstitialAd;
        n.show = static_cast<uint64_t>(t * kEach + i + 1);
        if (auto in = inbox.lock()) in->post(std::move(n));
      }
    });
  go = true;
  // Frames run while the threads are still posting, so deliveries and posts overlap.
  for (int f = 0; f < 50; ++f) w.step();
  for (auto& p : posters) p.join();
  // Picks up whatever was posted after the last of the 50 frames; without it the count could fall
  // short.
  w.step();
  ASSERT_EQ(ears.heard->size(), static_cast<size_t>(kThreads * kEach));
  std::vector<uint64_t> last(kThreads, 0);
  for (const Heard& h : *ears.heard) {
    const auto t = static_cast<size_t>((h.notice.show - 1) / kEach);
    // Strictly rising numbers within a thread rule out both reordering and duplicates; the size
    // check above rules out losses.
    EXPECT_GT(h.notice.show, last[t]);
    last[t] = h.notice.show;
  }
}

// A back-end thread that outlives its world posts into nothing.
TEST(AdServiceLifetime, PostsAfterTheWorldIsGoneTouchNothing) {
  std::weak_ptr<AdInbox> inbox;
  std::atomic<bool> world_gone{false};
  std::thread late;
  {
    World w;
    w.log().set_console(false);
    inbox = w.get<AdService>().inbox();
    late = std::thread([&] {
      while (!world_gone.load()) std::this_thread::yield();
      for (int i = 0; i < 100; ++i)
        if (auto in = inbox.lock()) in->post(AdNotice{});
    });
  }
  world_gone = true;
  late.join();
  // Holds only if nothing but the world kept the inbox alive.
  EXPECT_TRUE(inbox.expired());
}

}  // namespace
}  // namespace wy
