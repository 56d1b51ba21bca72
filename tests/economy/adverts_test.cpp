// The advert components against the ad service: their notice table, their set-up order, the
// stored "ads" switch, and the reward rules.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/adverts.h"
#include "economy/register.h"
#include "economy/wallet.h"
#include "platform/ads/local_backend.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/prefs/preferences.h"

namespace game::test {
namespace {

// `Client` hands this to the ad service before any advert component exists, and the set-up test
// expects it back from the backend's first initialisation.
constexpr const char* kKey = "00112233445566778899aabbccddeeff0011223344556677";

// The fields and the method of the vitals that the revive reaches by name.
class VitalsProbe : public wy::Component {
  WY_COMPONENT(VitalsProbe)
 public:
  // The strings are the names the revive looks up, so they must stay as they are even if the C++
  // members are renamed.
  static void describe(wy::TypeBuilder<VitalsProbe>& t) {
    t.field("health", &VitalsProbe::health);
    t.field("water", &VitalsProbe::water);
    t.field("canvasDie", &VitalsProbe::canvasDie);
    t.field("cam1", &VitalsProbe::cam1);
    t.field("cam2", &VitalsProbe::cam2);
    t.field("gamepanel1", &VitalsProbe::gamepanel1);
    t.field("gamepanel2", &VitalsProbe::gamepanel2);
    t.method("vozrd2Rekl", &VitalsProbe::vozrd2Rekl);
  }
  // Water starts at 7 and health at 0, so a value left alone can be told from the 100 that a
  // revive writes to both.
  float health = 0, water = 7;
  wy::ObjectRef canvasDie, cam1, cam2, gamepanel1, gamepanel2;
  // A count rather than a flag, so a close that revives twice fails the test.
  int revives = 0;
  void vozrd2Rekl() { ++revives; }
};

// A network that never answers: the test posts every notice itself.
class QuietBackend : public wy::AdBackend {
 public:
  // Counts are kept per advert type. Reading a type that was never used through `[]` gives 0,
  // which the checks rely on.
  std::map<int, int> inits, shows;
  void initialize(const std::string&, int type) override { ++inits[type]; }
  void set_location_permission_check(bool) override {}
  void set_mute_videos_when_calls_muted(bool) override {}
  void listener_registered(int, std::string_view) override {}
  // Does nothing, so an advert counts as loaded only after the test posts the loaded notice.
  void load(int) override {}
  void show(int type, uint64_t) override { ++shows[type]; }
};

struct Client {
  // Held by pointer so that a test can destroy the world early. After that `w`, `shop` and
  // `vitals` dangle and must not be used. `w` is initialised from this member, so it has to be
  // declared after it.
  std::unique_ptr<wy::World> world = std::make_unique<wy::World>(
      wy::WorldSettings{"ads", 1, wy::ClockSettings{0.125, 0.02, 1.0 / 3.0}});
  wy::World& w = *world;
  BuyManager* shop = nullptr;
  VitalsProbe* vitals = nullptr;

  explicit Client(bool ads_stored = false) {
    register_economy_types();
    wy::TypeRegistry::instance().add<VitalsProbe>();
    w.log().set_console(false);
    w.get<wy::Preferences>().use_memory();
    // Stored before any advert component is added, because their `ad` field is expected to reflect
    // it.
    if (ads_stored) w.get<wy::Preferences>().set_int("ads", 1);
    w.get<wy::Network>().set_offline_mode(true);
    w.get<wy::AdService>().set_app_key(kKey);
    shop = &w.create_object("CanvasBuy").add_component<BuyManager>();
    vitals = &w.create_object("Player").add_component<VitalsProbe>();
    // Each object starts in the state opposite to the one a revive leaves: canvas and cameras on,
    // game panels off. A revive is therefore visible on all five.
    auto obj = [&](const char* name, bool on) {
      wy::SceneObject& o = w.create_object(name);
      o.set_active(on);
      return &o;
    };
    vitals->canvasDie = obj("CanvasDie", true);
    vitals->cam1 = obj("Cam1", true);
    vitals->cam2 = obj("Cam2", true);
    vitals->gamepanel1 = obj("GamePanel1", false);
    vitals->gamepanel2 = obj("GamePanel2", false);
    // The revive reaches the vitals through the shop; with this null, a close only logs a warning.
    shop->HP = vitals;
  }
  wy::AdService& ads() { return w.get<wy::AdService>(); }
  // Creates an object named after the component's type and wires the shop into the two components
  // that use it. `if constexpr` drops the assignment for other types, which then need no such
  // field.
  template <class T> T& add() {
    T& c = w.create_object(T::type_name()).template add_component<T>();
    if constexpr (std::is_same_v<T, vozrdreklama>) c.bg = shop;
    if constexpr (std::is_same_v<T, PokupkiReklama>) c.buyMan = shop;
    return c;
  }
  // Call this before adding a component, or its set-up goes to the local backend. The service owns
  // the backend, so the returned reference lives only as long as the service keeps it.
  QuietBackend& quiet() {
    auto b = std::make_unique<QuietBackend>();
    QuietBackend& q = *b;
    ads().set_backend(std::move(b));
    return q;
  }
  // Only queues the notice; the component reacts when a later frame delivers it, so follow this
  // with `step`.
  void post(wy::AdNotice n) { ads().inbox().lock()->post(std::move(n)); }
  void step(int n = 1) { w.run_frames(n); }
  // Rounds to whole frames of 0.125 s: 1.125 s gives 9.5, cut to 9 frames, and 14.875 s gives 119.
  void run_for(double s) { step(static_cast<int>(s / 0.125 + 0.5)); }
  int wallet() { return w.get<Wallet>().coins; }
  // Matches the whole line at info level, so a longer line that merely contains the text does not
  // count.
  bool info(std::string_view line) const {
    for (const auto& l : w.log().lines())
      if (l.level == wy::LogLevel::info && l.text == line) return true;
    return false;
  }
};

wy::AdNotice notice(wy::AdEvent e, int type, uint64_t show = 0, bool finished = false) {
  wy::AdNotice n;
  n.event = e;
  n.type = type;
  n.show = show;
  n.finished = finished;
  return n;
}

// The Part's table, written out here: what each listener does with each notice.
struct Expected {
  // Null means that nothing below warning level may be logged for this notice.
  const char* log = nullptr;
  int initialise = 0;  // the type initialised again, 0 for none
  bool revive = false;
  bool reward = false;
};

// Runs one listener through every notice, with a new client each time. The row is indexed by the
// event's numeric value, so its columns must keep the order of `AdEvent`.
template <class T> void check_row(int type, const std::array<Expected, wy::kAdEventCount>& row) {
  for (int e = 0; e < wy::kAdEventCount; ++e) {
    const auto event = static_cast<wy::AdEvent>(e);
    SCOPED_TRACE(std::string(T::type_name()) + ": " + std::string(wy::ad_event_name(event)));
    Client c;
    QuietBackend& q = c.quiet();
    T& comp = c.add<T>();
    c.step();
    // Each notice where the service takes it: load notices while loading, an expiry while
    // loaded, the rest for a show this component started.
    const bool load_notice = event == wy::AdEvent::loaded || event == wy::AdEvent::failed_to_load;
    const bool expiry = event == wy::AdEvent::expired;
    if (!load_notice) {
      c.post(notice(wy::AdEvent::loaded, type));
      c.step();
    }
    if (!load_notice && !expiry) {
      if constexpr (std::is_same_v<T, PokupkiReklama>) comp.showadRewarded();
      else if constexpr (std::is_same_v<T, vozrdreklama>) comp.showadRewardedVozr();
      else comp.showad228();
      // Stops here if the press started no show, since the notice below is addressed to show 1.
      ASSERT_EQ(q.shows[type], 1);
    }
    const uint64_t show = load_notice || expiry ? 0 : 1;
    // Taken after set-up, so the component's own first initialise is not mistaken for a reaction
    // to the notice.
    const int inits = q.inits[type];
    const int coins = c.wallet();
    c.w.log().clear();
    // Only the closed notice carries `finished = true`, so the closed column describes an advert
    // watched to its end.
    c.post(notice(event, type, show, event == wy::AdEvent::closed));
    c.step();
    const Expected& x = row[static_cast<size_t>(e)];
    if (x.log) {
      EXPECT_TRUE(c.info(x.log)) << x.log;
      EXPECT_EQ(c.w.log().lines().size(), 1u);
    } else {
      for (const auto& l : c.w.log().lines()) EXPECT_GE(l.level, wy::LogLevel::warning) << l.text;
    }
    EXPECT_EQ(q.inits[type] - inits, x.initialise ? 1 : 0);
    // The listener must leave the other advert type alone: a type 3 component never initialises
    // 128, and the reverse.
    EXPECT_EQ(q.inits[type == 3 ? 128 : 3], 0);
    EXPECT_EQ(c.vitals->revives, x.revive ? 1 : 0);
    EXPECT_EQ(c.vitals->health, x.revive ? 100.f : 0.f);
    EXPECT_EQ(c.vitals->water, x.revive ? 100.f : 7.f);
    EXPECT_EQ(c.vitals->canvasDie->active_self(), !x.revive);
    EXPECT_EQ(c.vitals->cam1->active_self(), !x.revive);
    EXPECT_EQ(c.vitals->cam2->active_self(), !x.revive);
    EXPECT_EQ(c.vitals->gamepanel1->active_self(), x.revive);
    EXPECT_EQ(c.vitals->gamepanel2->active_self(), x.revive);
    EXPECT_EQ(c.wallet() - coins, x.reward ? kAdReward : 0);
  }
}

// Columns: loaded, failed to load, failed to show, shown, closed, clicked, expired, finished.
TEST(AdvertNotices, EachListenerFollowsItsRowOfTheTable) {
  check_row<adshow>(3, {{{"Interstitial loaded"}, {nullptr, 3}, {nullptr, 3}, {"Interstitial opened"}, {nullptr, 3},
                         {"Interstitial clicked"}, {"Interstitial expired"}, {}}});
  // Differs from `adshow` in the closed column, which revives and does not initialise again. The
  // finished column is empty, so the revive hangs on the close alone.
  check_row<vozrdreklama>(3, {{{"Interstitial loaded"}, {nullptr, 3}, {nullptr, 3}, {"Interstitial opened"},
                               {nullptr, 0, true}, {"Interstitial clicked"}, {"Interstitial expired"}, {}}});
  // The coins belong to the finished column. Closed initialises again but pays nothing, even
  // though it arrives marked as finished.
  check_row<PokupkiReklama>(128, {{{"Video loaded"}, {nullptr, 128}, {nullptr, 128}, {"Video shown"}, {nullptr, 128},
                                   {"Video clicked"}, {"Video expired"}, {nullptr, 0, false, true}}});
}

// Adds one component to a new client, runs a single frame and returns the backend's calls in
// order. They are returned by value because the client and its backend are gone once this returns.
template <class T> std::vector<std::string> set_up_calls(bool& logged) {
  Client c;
  c.add<T>();
  c.step();
  logged = c.info("TTTT");
  return c.ads().local_backend()->calls();
}

TEST(AdvertSetUp, EachComponentSetsTheServiceUpInItsOrder) {
  using V = std::vector<std::string>;
  bool logged = false;
  EXPECT_EQ(set_up_calls<adshow>(logged), (V{"location check off", "mute true", "register 3 adshow", "initialize 3", "load 3"}));
  // Has to be read before the next `set_up_calls`, which overwrites it. The final check after
  // `PokupkiReklama` expects the line to be there.
  EXPECT_FALSE(logged);
  EXPECT_EQ(set_up_calls<InterAd>(logged), (V{"location check off", "mute true", "initialize 3", "load 3"}));
  EXPECT_EQ(set_up_calls<vozrdreklama>(logged),
            (V{"location check off", "mute true", "register 3 vozrdreklama", "initialize 3", "load 3"}));
  EXPECT_EQ(set_up_calls<PokupkiReklama>(logged),
            (V{"location check off", "mute true", "initialize 128", "load 128", "register 128 PokupkiReklama"}));
  EXPECT_TRUE(logged);
  // Every initialise passes the project's key.
  Client c;
  c.add<adshow>();
  c.step();
  EXPECT_EQ(c.ads().local_backend()->initialisations().at(0).first, kKey);
}

TEST(AdvertSetUp, WithoutAKeyEveryInitialiseIsRefusedWithAnError) {
  Client c;
  // Clears the key that the `Client` constructor set, before the component's first frame asks for
  // an initialise. The refusal must stop the call short of the backend, hence 0 inits and an error
  // in the log.
  c.ads().set_app_key("");
  c.add<PokupkiReklama>();
  c.step();
  EXPECT_EQ(c.ads().local_backend()->inits(128), 0);
  EXPECT_TRUE(c.w.log().contains("initialise of the rewarded video type refused", wy::LogLevel::error));
}

// Which entry points the stored "ads" switches off: only ShowAdMultiplayer and ShowAd.
TEST(AdvertSwitch, StoredAdsGatesOnlyTwoEntryPoints) {
  struct Entry {
    const char* name;
    int type;
    // Plain function pointers that find the component when pressed, because this table is built
    // before any client exists.
    void (*press)(Client&);
    // True for the entry points that stay silent once "ads" is stored: `ShowAdMultiplayer`,
    // `ShowAd` and `ShowAdStart`.
    bool gated;
  };
  const Entry entries[] = {
      {"adshow.ShowAdMultiplayer", 3, [](Client& c) { c.w.find_component<adshow>()->ShowAdMultiplayer(); }, true},
      {"adshow.showad228", 3, [](Client& c) { c.w.find_component<adshow>()->showad228(); }, false},
      {"InterAd.ShowAd", 3, [](Client& c) { c.w.find_component<InterAd>()->ShowAd(); }, true},
      {"InterAd.ShowAdStart", 3, [](Client& c) { c.w.find_component<InterAd>()->ShowAdStart(); }, true},
      {"InterAd.showad228", 3, [](Client& c) { c.w.find_component<InterAd>()->showad228(); }, false},
      {"vozrdreklama.showadRewardedVozr", 3, [](Client& c) { c.w.find_component<vozrdreklama>()->showadRewardedVozr(); }, false},
      {"PokupkiReklama.showadRewarded", 128, [](Client& c) { c.w.find_component<PokupkiReklama>()->showadRewarded(); }, false},
  };
  for (bool stored : {false, true})
    for (const Entry& e : entries) {
      SCOPED_TRACE(std::string(e.name) + (stored ? " with \"ads\"" : " without \"ads\""));
      Client c(stored);
      c.add<adshow>();
      c.add<InterAd>();
      c.add<vozrdreklama>();
      c.add<PokupkiReklama>();
      c.run_for(3);
      // Without a loaded advert, a count of 0 shows would prove nothing about the switch.
      ASSERT_TRUE(c.ads().is_loaded(e.type));
      EXPECT_EQ(c.w.find_component<adshow>()->ad, !stored);
      EXPECT_EQ(c.w.find_component<InterAd>()->ad, !stored);
      e.press(c);
      // Long enough for `ShowAdMultiplayer`, which shows its advert 1.5 s after the press.
      c.run_for(2);
      // Reads as `(stored && e.gated) ? 0 : 1`, so an ungated entry must show its advert with or
      // without the stored switch.
      EXPECT_EQ(c.ads().local_backend()->shows(e.type), stored && e.gated ? 0 : 1);
    }
}

TEST(AdvertSwitch, ShowAdMultiplayerShowsOneAdvertAndSeconds1_5Later) {
  Client c;
  adshow& a = c.add<adshow>();
  c.run_for(3);
  a.ShowAdMultiplayer();
  c.run_for(0.25);
  a.ShowAdMultiplayer();  // while the first call is pending
  // 0.25 + 1.125 = 1.375 s after the first press, one frame short of the delay.
  c.run_for(1.125);
  EXPECT_EQ(c.ads().local_backend()->shows(3), 0);
  c.run_for(0.25);  // 1.5 s after the first press
  EXPECT_EQ(c.ads().local_backend()->shows(3), 1);
  // The second press came at 0.25 s and is due at 1.75 s; the clock now stands at 2.125 s, so it
  // has had its turn.
  c.run_for(0.5);  // the second call finds the advert used up
  EXPECT_EQ(c.ads().local_backend()->shows(3), 1);
}

// The reward rules, each a sequence of notices for a show the component started.
TEST(AdvertReward, PaysOncePerShowAndOnlyForAFinishedOne) {
  struct Case {
    const char* name;
    std::vector<wy::AdNotice> notices;  // show 0 stands for the started show
    int paid;
    // Whether a warning that mentions a finished notice is expected in the log.
    bool warned;
  };
  using wy::AdEvent;
  // A finished notice pays, but a close can come first. After a close marked finished it still
  // pays; after an unfinished close it pays 0 and warns. A close on its own pays nothing.
  const Case cases[] = {
      {"finished", {notice(AdEvent::finished, 128)}, kAdReward, false},
      {"finished twice", {notice(AdEvent::finished, 128), notice(AdEvent::finished, 128)}, kAdReward, true},
      {"closed unfinished, then finished", {notice(AdEvent::closed, 128), notice(AdEvent::finished, 128)}, 0, true},
      {"closed finished, then finished", {notice(AdEvent::closed, 128, 0, true), notice(AdEvent::finished, 128)},
       kAdReward, false},
      {"closed finished, no finished notice", {notice(AdEvent::closed, 128, 0, true)}, 0, false},
      {"finished for another show", {notice(AdEvent::finished, 128, 99)}, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Client c;
    c.quiet();
    PokupkiReklama& p = c.add<PokupkiReklama>();
    c.step();
    c.post(notice(wy::AdEvent::loaded, 128));
    c.step();
    p.showadRewarded();
    p.showadRewarded();  // a double press: the first used the advert up
    // Copied, because the table is const and the show number is filled in below.
    for (wy::AdNotice n : k.notices) {
      // 1 is the number of the first show. The 99 of the last case is left as it is and so matches
      // no show of this component.
      if (n.show == 0) n.show = 1;
      c.post(n);
    }
    c.step(2);
    EXPECT_EQ(c.wallet(), k.paid);
    EXPECT_EQ(c.w.log().contains("finished notice", wy::LogLevel::warning), k.warned);
  }
}

// The video's component goes mid-show: its notices are dropped and nothing is paid.
TEST(AdvertReward, ADestroyedComponentIsPaidNothing) {
  Client c;
  PokupkiReklama& p = c.add<PokupkiReklama>();
  c.run_for(3);
  p.showadRewarded();
  // The show is still running after these 5 s, so the component is destroyed before its finished
  // notice is delivered.
  c.run_for(5);
  c.w.destroy(p.object());
  c.run_for(15);
  EXPECT_EQ(c.wallet(), 0);
  EXPECT_TRUE(c.w.log().contains("rewarded video finished notice dropped: its listener is gone", wy::LogLevel::info));
  EXPECT_TRUE(c.ads().is_loaded(128));  // the service cached the next one all the same
}

// The world goes mid-show while its stand-in posts from a worker thread.
TEST(AdvertReward, AWorldGoneMidShowTouchesNothing) {
  Client c;
  PokupkiReklama& p = c.add<PokupkiReklama>();
  c.run_for(3);
  wy::LocalAdPlan plan;
  std::string error;
  ASSERT_TRUE(wy::parse_local_ad_plan("threaded", {}, plan, error));
  // Queued before the press, so that the show started next follows this plan.
  ASSERT_TRUE(c.ads().local_backend()->queue(128, plan, error));
  p.showadRewarded();
  c.run_for(14.875);  // the finished notice is posted, not yet delivered
  // Destroys the service and the component together. Nothing of the client may be read afterwards;
  // the test passes by getting to the end without a crash.
  c.world.reset();
  SUCCEED();
}

TEST(AdvertRevive, WithoutVitalsTheCloseOnlyLogs) {
  Client c;
  c.shop->HP = nullptr;
  vozrdreklama& v = c.add<vozrdreklama>();
  c.run_for(3);
  v.showadRewardedVozr();
  // Time enough for the advert to be shown and closed, which is when the revive is attempted.
  c.run_for(6);
  EXPECT_EQ(c.vitals->revives, 0);
  EXPECT_TRUE(c.w.log().contains("nobody is revived", wy::LogLevel::warning));
  // The vitals turn up on the shop later: the next close revives.
  c.shop->HP = c.vitals;
  // The first show used the advert up, so another must load before the second press can show
  // anything.
  c.run_for(3);
  v.showadRewardedVozr();
  c.run_for(6);
  EXPECT_EQ(c.vitals->revives, 1);
  EXPECT_EQ(c.vitals->health, 100.f);
}

}  // namespace
}  // namespace game::test
