// The vitals: drain, death and revive on one client and in a room, loading and storing them,
// the death screen's exit, and the random death triggers with injected draws.
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "frontend/stored_prefs.h"
#include "platform/physics/collider.h"
#include "player/vitals_health.h"
#include "player/vitals_triggers.h"
#include "shared/layers.h"
#include "shared/vitals.h"
#include "walker.h"

namespace game::test {
namespace {

constexpr const char* kVital = "NetTemplates/Vital";
constexpr const char* kFigureClone = "player1 2(Clone)";
constexpr const char* kFigureTag = "TestFigure";  // to count the figures

// Builds on the walker template and wires healthPlayer's references by hand, before the
// component's first tick. The "PCanvas" child is dereferenced unchecked, so the walker has to
// bring it. "CanvasGame" is looked up in the world and must exist when the player is built,
// because the death test reads gamepanel1 through that reference.
wy::SceneObject* build_vital(wy::World& w, wy::Vec3 pos, wy::Quat rot) {
  wy::SceneObject* root = build_walker(w, pos, rot);
  auto& c = *root->get_component<CustomCharacterController>();
  auto& h = root->add_component<healthPlayer>();
  h.ccc = &c;
  h.targetSpawn = &child(w, *root, "targetSpawn", {0, 0, 0.5f});
  wy::SceneObject& canvas = *root->find_child("PCanvas");
  h.healthBar = &child(w, canvas, "healthBar").add_component<wy::Image>();
  h.waterBar = &child(w, canvas, "waterBar").add_component<wy::Image>();
  h.gamepanel1 = w.find("CanvasGame");
  h.gamepanel2 = &child(w, canvas, "HUD");
  wy::SceneObject& die = child(w, *root, "canvasDie");
  die.add_component<wy::Canvas>();
  // The death canvas starts inactive, so finding it active later proves that a death switched it
  // on.
  die.set_active(false);
  h.canvasDie = &die;
  return root;
}

// Registers both templates by name and has to run before anything is instantiated. The death
// figure is registered under vitals::kDeathFigure, the key the player code uses, and the object
// built here carries a test tag, so figures can be counted per world.
void prepare_vitals(wy::World& w) {
  prepare(w);
  auto& res = w.get<wy::Resources>();
  res.add(kVital, [](wy::World& world, wy::Vec3 p, wy::Quat q) { return build_vital(world, p, q); });
  res.add(std::string(vitals::kDeathFigure), [](wy::World& world, wy::Vec3 p, wy::Quat q) {
    wy::SceneObject& o = world.create_object(kFigureClone);
    o.set_pose(p, q);
    o.set_tag(kFigureTag);
    o.add_component<wy::NetworkView>();
    return &o;
  });
}

// One offline client; `before` writes preferences ahead of the player's first tick.
struct Offline {
  wy::World w;
  wy::SceneObject* me = nullptr;
  healthPlayer* h = nullptr;
  // The order matters: templates first, then the caller's stored preferences, then the offline
  // room, then the player. The last step is the player's first tick, in which it loads its vitals
  // and already drains one frame, so tests that need exact values set health and water afterwards.
  explicit Offline(double dt, const std::function<void(wy::World&)>& before = {})
      : w(wy::WorldSettings{.name = "vitals", .seed = 1, .clock = {.frame_time = dt, .max_frame_time = 1.0}}) {
    prepare_vitals(w);
    if (before) before(w);
    auto& net = w.get<wy::Network>();
    net.set_offline_mode(true);
    net.create_room("test");
    w.step();
    me = net.instantiate(kVital, {0, 0, 0}, {});
    // Without gravity the body does not fall while a test steps, so positions can be compared with
    // the spawn point.
    me->get_component<wy::RigidBody>()->set_use_gravity(false);
    h = me->get_component<healthPlayer>();
    w.step();
  }
  CustomCharacterController& ctl() { return *h->ccc.get(); }
};

void expect_body_on(const CustomCharacterController& c, int layer) {
  for (const wy::ObjectRef& part : c.body) EXPECT_EQ(part->layer(), layer) << part->name();
}

// One step is 0.1 s and takes 0.0045 from health and 0.006 from water, that is 0.045 and 0.06 per
// second. From 0.01, health goes to 0.0055, 0.001 and then -0.0035, where it first falls below
// zero. Both values freeze from then on, which the last two rows repeat.
TEST(Vitals, DrainFromTheLastHundredthDiesOnceAndThenStops) {
  Offline o(0.1);
  o.h->health = 0.01f;
  o.h->water = 50;
  struct Row {
    float health, water;
    bool dead;
  };
  const Row rows[] = {{0.0055f, 49.994f, false}, {0.001f, 49.988f, false}, {-0.0035f, 49.982f, true},
                      {-0.0035f, 49.982f, true}, {-0.0035f, 49.982f, true}};
  for (const Row& r : rows) {
    o.w.step();
    EXPECT_NEAR(o.h->health, r.health, 1e-5);
    EXPECT_NEAR(o.h->water, r.water, 1e-4);
    // The flag reads the opposite of its name: isDead is true while the player lives and a death
    // can still be announced, and turns false once it has died.
    EXPECT_EQ(o.h->isDead, !r.dead);
  }
  // Announced once: the one figure is the one kept, at the feet.
  ASSERT_TRUE(o.h->figure());
  EXPECT_EQ(o.w.find_all_with_tag(kFigureTag, true).size(), 1u);
  EXPECT_EQ(o.h->figure()->name(), kFigureClone);
  // The spawn marker hangs 0.5 along z from a player standing unrotated at the origin, hence 0.5
  // here.
  EXPECT_NEAR(o.h->figure()->position().z, 0.5f, 1e-4);
  expect_body_on(o.ctl(), layer::hidden);
  EXPECT_TRUE(o.h->canvasDie->active_self());
  EXPECT_FALSE(o.h->gamepanel1->active_self());
  EXPECT_FALSE(o.h->gamepanel2->active_self());
}

TEST(Vitals, AThousandSecondsFromFullLeaveFiftyFiveAndFortyAndFillTheBars) {
  Offline o(0.5);
  o.h->health = o.h->water = 100;  // the fixture's first frame drained already
  // 2000 steps of 0.5 s are 1000 s, which cost 45 health and 60 water. The bars show the value
  // divided by 100, so 55 fills 0.55.
  for (int i = 0; i < 2000; ++i) o.w.step();
  EXPECT_NEAR(o.h->health, 55.0f, 0.01f);
  EXPECT_NEAR(o.h->water, 40.0f, 0.01f);
  EXPECT_NEAR(o.h->healthBar->fill_amount(), 0.55f, 0.001f);
  EXPECT_NEAR(o.h->waterBar->fill_amount(), 0.40f, 0.001f);
  // Still true, meaning still armed: no death was announced on the way down.
  EXPECT_TRUE(o.h->isDead);
}

TEST(Vitals, OfflineLoadingByTheKeysPresent) {
  struct Case {
    const char* name;
    std::optional<float> health, water;
    float want_health, want_water;
    bool dies;
  };
  // Full vitals are given only when neither key is stored. With just one present, the missing one
  // loads as 0. Death hangs on health alone: water at 0 with health at 30 survives, while a
  // missing health or a stored -0.5 kills within the first tick.
  const Case cases[] = {
      {"none stored", {}, {}, 100, 100, false},
      {"both stored", 30.0f, 20.0f, 30, 20, false},
      {"health only", 30.0f, {}, 30, 0, false},
      {"water only", {}, 20.0f, 0, 20, true},
      {"stored while dead", -0.5f, 10.0f, -0.5f, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offline o(0.1, [&](wy::World& w) {
      if (c.health) write_pref(w, prefkey::health, *c.health);
      if (c.water) write_pref(w, prefkey::water, *c.water);
    });
    // One frame of drain since the load.
    EXPECT_NEAR(o.h->health, c.want_health, 0.01f);
    EXPECT_NEAR(o.h->water, c.want_water, 0.01f);
    EXPECT_EQ(o.h->figure() != nullptr, c.dies);
  }
}

TEST(Vitals, FocusAndPauseStoreTheVitalsOffline) {
  Offline o(0.1);
  o.h->health = 42;
  o.h->water = 7;
  o.h->on_focus(false);
  EXPECT_FLOAT_EQ(read_pref(o.w, prefkey::health), 42);
  EXPECT_FLOAT_EQ(read_pref(o.w, prefkey::water), 7);
  o.h->health = 41;
  o.h->on_pause(true);
  EXPECT_FLOAT_EQ(read_pref(o.w, prefkey::health), 41);
}

// The player is instantiated but never stepped, so it has not loaded 30 and 20 yet. Storing at
// this point would overwrite the save with values that never came from it. The Offline fixture
// cannot be used here because it already runs that first tick.
TEST(Vitals, AFocusChangeBeforeTheFirstTickKeepsTheStoredVitals) {
  wy::World w(wy::WorldSettings{.name = "vitals", .seed = 1, .clock = {.frame_time = 0.1, .max_frame_time = 1.0}});
  prepare_vitals(w);
  write_pref(w, prefkey::health, 30.0f);
  write_pref(w, prefkey::water, 20.0f);
  auto& net = w.get<wy::Network>();
  net.set_offline_mode(true);
  net.create_room("test");
  w.step();
  wy::SceneObject* me = net.instantiate(kVital, {0, 0, 0}, {});
  me->get_component<healthPlayer>()->on_focus(false);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::health), 30.0f);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::water), 20.0f);
}

TEST(Vitals, TheOfflineExitWipesTheSaveAndKeepsThePosition) {
  Offline o(0.1);
  write_pref(o.w, prefkey::offlineMode, 1);
  write_pref(o.w, prefkey::coinsCount, 5);
  write_pref(o.w, prefkey::PlayerX, 3.0f);
  // Stores health and water first, so their absence after the exit shows a deletion and not keys
  // that were never written.
  o.h->on_focus(false);
  o.h->vuxod();
  for (auto key : {prefkey::health, prefkey::water}) EXPECT_FALSE(pref_present(o.w, key));
  EXPECT_FALSE(pref_present(o.w, prefkey::offlineMode));
  EXPECT_FALSE(pref_present(o.w, prefkey::coinsCount));
  EXPECT_FLOAT_EQ(read_pref(o.w, prefkey::PlayerX), 3.0f);
}

TEST(Vitals, TheReviveButtonWithoutAnAdvertWarnsOnce) {
  Offline o(0.1);
  o.h->vozrdRekl();
  o.h->vozrdRekl();
  int warnings = 0;
  // The comparison adds 1 for each log line holding the text, so two presses must leave exactly
  // one such line.
  for (const auto& l : o.w.log().lines()) warnings += l.text.find("no revive advert") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(o.w.log().contains(vitals::kReviveAdvertLog));
}

struct Room {
  wy::RoomHarness h;
  std::vector<int> views;
  static wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [](wy::World& w, int) { prepare_vitals(w); };
    return s;
  }
  // Each client instantiates its own player, 4 units apart, and the view id is kept because it
  // finds the same player's copy on either client. The four steps let the copies arrive and tick
  // before a test touches them.
  Room() : h(2, settings()) {
    EXPECT_TRUE(h.start_room("vitals"));
    for (int i = 0; i < 2; ++i) {
      wy::SceneObject* p = h.net(i).instantiate(kVital, {4.0f * static_cast<float>(i), 0, 0}, {});
      views.push_back(p->get_component<wy::NetworkView>()->id());
      p->get_component<wy::RigidBody>()->set_use_gravity(false);
    }
    h.step(4);
  }
  // Returns client `on`'s copy of player `whose`; the owner's copy is the one where both are
  // equal. The view must already exist on that client, as the lookup is not checked.
  healthPlayer& hp(int on, int whose) {
    return *h.net(on).find_view(views[static_cast<size_t>(whose)])->object().get_component<healthPlayer>();
  }
  int figures(int on) {
    return static_cast<int>(h.world(on).find_all_with_tag(kFigureTag, true).size());
  }
};

// Unlike offline play, a room neither reads nor writes the vitals keys: both start at 100, and
// losing focus or pausing leaves no key behind.
TEST(VitalsRoom, OnlineVitalsStartFullAndFocusWritesNothing) {
  Room r;
  for (int on = 0; on < 2; ++on) {
    EXPECT_NEAR(r.hp(on, on).health, 100, 0.01f);
    EXPECT_NEAR(r.hp(on, on).water, 100, 0.01f);
    r.hp(on, on).on_focus(false);
    r.hp(on, on).on_pause(true);
    EXPECT_FALSE(pref_present(r.h.world(on), prefkey::health));
    EXPECT_FALSE(pref_present(r.h.world(on), prefkey::water));
  }
}

TEST(VitalsRoom, ADeathHidesTheBodyEverywhereAndTheReviveRemovesTheOwnFigure) {
  Room r;
  // Set on the owner's copy, since its value decides the death. At 0.045 per second, 0.001 is gone
  // in about 0.022 s, well within the next steps.
  r.hp(1, 1).health = 0.001f;
  r.h.step(4);
  r.h.clear_calls();
  // Further ticks would reveal a second figure or a body layer put back after the death.
  r.h.step(20);
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    expect_body_on(*r.hp(on, 1).ccc.get(), layer::hidden);
    expect_body_on(*r.hp(on, 0).ccc.get(), on == 0 ? layer::walking_body_own : layer::walking_body_other);
    EXPECT_EQ(r.figures(on), 1);
  }
  EXPECT_TRUE(r.hp(1, 1).canvasDie->active_self());
  // Only the owner's copy decides: the others drain on their own and stay armed.
  EXPECT_FALSE(r.hp(1, 1).isDead);
  EXPECT_TRUE(r.hp(0, 1).isDead);

  // A revive asked on a copy this client does not own sends nothing.
  r.hp(0, 1).vozrd2Rekl();
  r.h.step(4);
  EXPECT_EQ(r.figures(1), 1);
  EXPECT_TRUE(r.h.log(0).contains("does not own"));

  // Health is filled by hand before the revive, so the death check that the revive arms again
  // starts from a living value.
  r.hp(1, 1).health = 100;
  r.hp(1, 1).vozrd2Rekl();
  r.h.step(4);
  expect_body_on(*r.hp(1, 1).ccc.get(), layer::walking_body_own);
  expect_body_on(*r.hp(0, 1).ccc.get(), layer::walking_body_other);
  for (int on = 0; on < 2; ++on) EXPECT_EQ(r.figures(on), 0) << on;
  EXPECT_TRUE(r.hp(1, 1).isDead);
}

TEST(VitalsRoom, AJoinerGetsTheFiguresOfUnrevivedDeathsOnly) {
  Room r;
  r.hp(1, 1).health = 0.001f;
  r.h.step(5);
  ASSERT_EQ(r.figures(0), 1);
  // This client joins after the death, so it must receive the figure from the room's state and not
  // from having seen it happen.
  const int first = r.h.add_client();
  ASSERT_TRUE(r.h.join(first, "vitals"));
  r.h.step(5);
  EXPECT_EQ(r.figures(first), 1);

  r.hp(1, 1).health = 100;
  r.hp(1, 1).vozrd2Rekl();
  r.h.step(5);
  EXPECT_EQ(r.figures(first), 0);
  // The second joiner comes after the revive and must see neither the death nor its figure.
  const int second = r.h.add_client();
  ASSERT_TRUE(r.h.join(second, "vitals"));
  r.h.step(5);
  EXPECT_EQ(r.figures(second), 0);
}

TEST(VitalsRoom, TheDeathScreensCarSwitchActsOnlyOnTheOwnersClient) {
  Room r;
  for (int on = 0; on < 2; ++on) {
    healthPlayer& hp = r.hp(on, 1);
    // The component is added on both clients and called directly, so ownership is the one
    // difference: client 1 owns player 1 and loses the controller, client 0 keeps its copy
    // enabled.
    auto& drop = hp.canvasDie->add_component<DisableDieScripts22>();
    drop.missionComplite = hp.ccc.get();
    drop.DropGun();
    EXPECT_EQ(hp.ccc->enabled(), on != 1) << "client " << on;
  }
}

TEST(VitalsRoom, TheOnlineExitKeepsTheSingleplayerSave) {
  Room r;
  wy::World& w = r.h.world(1);
  write_pref(w, prefkey::offlineMode, 1);
  write_pref(w, prefkey::health, 12.0f);
  write_pref(w, prefkey::coinsCount, 9);
  r.hp(1, 1).vuxod();
  EXPECT_TRUE(pref_present(w, prefkey::offlineMode));
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::health), 12.0f);
  EXPECT_EQ(read_pref(w, prefkey::coinsCount), 9);
}

// The random death triggers, with the world's "CanvasDie" and a collider to enter them.
struct Triggers {
  wy::World w{wy::WorldSettings{.name = "triggers", .seed = 3, .clock = {.frame_time = 0.02}}};
  wy::Canvas* canvas = nullptr;
  TRIGGERDIE1* any = nullptr;
  triggerr1* player = nullptr;
  wy::Collider* walker = nullptr;
  wy::Collider* part = nullptr;
  std::deque<int> ints;
  std::deque<float> values;
  Triggers() {
    register_all();
    w.get<wy::Preferences>().use_memory();
    wy::SceneObject& c = w.create_object("CanvasDie");
    canvas = &c.add_component<wy::Canvas>();
    any = &w.create_object("die1").add_component<TRIGGERDIE1>();
    player = &w.create_object("die2").add_component<triggerr1>();
    any->draw_int = [this] { int n = ints.front(); ints.pop_front(); return n; };
    player->draw_value = [this] { float v = values.front(); values.pop_front(); return v; };
    wy::SceneObject& p = w.create_object("Walker");
    p.set_tag("Player");
    walker = &p.add_component<wy::BoxCollider>();
    part = &w.create_object("Wheel").add_component<wy::BoxCollider>();
    // Both keys are written ahead of the first step, so their absence afterwards shows that the
    // first tick removed them.
    write_pref(w, prefkey::DIEE, 1);
    write_pref(w, prefkey::vozrd, 1);
    w.step();
  }
};

TEST(DeathTriggers, FirstTickForgetsTheArmingAndHidesTheCanvas) {
  Triggers t;
  EXPECT_FALSE(pref_present(t.w, prefkey::DIEE));
  EXPECT_FALSE(pref_present(t.w, prefkey::vozrd));
  EXPECT_FALSE(t.canvas->enabled());
  EXPECT_EQ(t.any->canvas.get(), t.canvas);
}

TEST(DeathTriggers, AnyColliderDrawsAWholeNumber) {
  struct Case {
    int n;
    bool shown, armed;
  };
  // The boundary is 50: a draw above it shows the canvas, while 50 or less arms both keys for a
  // later entry. So 51 shows and 50 arms, with 0 and 99 as the far ends.
  for (const Case& c : {Case{50, false, true}, Case{0, false, true}, Case{51, true, false}, Case{99, true, false}}) {
    SCOPED_TRACE(c.n);
    Triggers t;
    t.ints = {c.n};
    t.any->on_trigger_enter(*t.part);
    EXPECT_EQ(t.canvas->enabled(), c.shown);
    EXPECT_EQ(pref_present(t.w, prefkey::DIEE), c.armed);
    EXPECT_EQ(pref_present(t.w, prefkey::vozrd), c.armed);
    EXPECT_TRUE(t.w.log().contains("Random: " + std::to_string(c.n)));
  }
  // Armed, the next entry shows it whatever is drawn.
  Triggers t;
  t.ints = {10, 10};
  t.any->on_trigger_enter(*t.part);
  EXPECT_FALSE(t.canvas->enabled());
  t.any->on_trigger_enter(*t.walker);
  EXPECT_TRUE(t.canvas->enabled());
}

TEST(DeathTriggers, OnlyAPlayerDrawsOnceOrTwice) {
  struct Case {
    const char* name;
    std::deque<float> draws;
    bool shown, armed;
  };
  // A first draw above 0.5 shows the canvas at once. Otherwise a second is taken, and below 0.5 it
  // arms: 0.5 then 0.4 arms, 0.5 then 0.5 does neither.
  const Case cases[] = {
      {"0.6 shows", {0.6f}, true, false},
      {"0.5 then 0.4 arms", {0.5f, 0.4f}, false, true},
      {"0.5 then 0.5 nothing", {0.5f, 0.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Triggers t;
    t.values = c.draws;
    t.player->on_trigger_enter(*t.walker);
    EXPECT_EQ(t.canvas->enabled(), c.shown);
    EXPECT_EQ(pref_present(t.w, prefkey::DIEE), c.armed);
    // An empty queue confirms the number of draws: one when the first shows the canvas, two
    // otherwise.
    EXPECT_TRUE(t.values.empty());
  }
  Triggers t;
  t.player->on_trigger_enter(*t.part);  // untagged: no draw at all (an empty queue would throw)
  EXPECT_FALSE(t.canvas->enabled());
  EXPECT_FALSE(pref_present(t.w, prefkey::DIEE));
  write_pref(t.w, prefkey::DIEE, 1);
  // The same pair did nothing in the table above, so here it is the stored key that shows the
  // canvas.
  t.values = {0.5f, 0.5f};
  t.player->on_trigger_enter(*t.walker);
  EXPECT_TRUE(t.canvas->enabled());
}

}  // namespace
}  // namespace game::test
