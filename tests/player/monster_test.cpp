// The page hunt: the monster's tick as a table of states and conditions, its sight, its kill
// and the page label.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_record.h"
#include "platform/input/first_person_walker.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/register.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/label.h"
#include "player/monster.h"
#include "player/page_hunt.h"
#include "player/weeper_sync.h"
#include "shared/page_hunt.h"
#include "walker.h"

namespace game::test {
namespace {

// A 60 x 60 walkable yard, the hunt's player at `at` with his camera, body part "player1" and
// trigger, and one monster at the origin facing +z.
constexpr int kPlayerLayer = 3;

struct Hunt {
  wy::World w{wy::WorldSettings{.name = "hunt", .seed = 11, .clock = {.frame_time = 0.02}}};
  wy::SceneObject* player = nullptr;
  wy::SceneObject* camera = nullptr;
  Monster* m = nullptr;
  wy::SceneObject* deathCam = nullptr;

  explicit Hunt(wy::Vec3 at = {0, 0, 10}, bool with_player = true) {
    register_all();
    wy::register_nav_types();
    wy::SceneObject& ground = w.create_object("ground");
    ground.set_position({0, -0.5f, 0});
    // A box one unit high centred at -0.5 puts the walkable top at y = 0. It reaches 30 units from
    // the origin along x and z, and the positions used in the cases must stay inside that.
    ground.add_component<wy::BoxCollider>().set_size({60, 1, 60});
    // The player's own colliders stay out of the walkable mesh.
    w.create_object("nav").add_component<wy::NavSettings>().layers = ~(1 << kPlayerLayer);
    if (with_player) make_player(at);
    wy::SceneObject& mo = w.create_object("Monster");
    mo.add_component<wy::NavAgent>();
    mo.add_component<wy::SoundSource>();
    mo.add_component<wy::Animator>();
    wy::SceneObject& eyes = w.create_object("eyes", &mo);
    eyes.set_local_position({0, 1.6f, 0});
    deathCam = &w.create_object("deathCam");
    deathCam->set_active(false);
    wy::SceneObject& g = w.create_object("growl", &mo);
    m = &mo.add_component<Monster>();
    m->eyes = &eyes;
    m->growl = &g.add_component<wy::SoundSource>();
    m->growl->clip = "growl";
    m->deathCam = deathCam;
    m->footsounds = {"step1", "step2"};
    w.step();  // first ticks: the monster takes its player and parts (and starts a walk)
    // The first tick has already begun a walk. Dropping the path and putting the monster back at
    // the origin gives the cases the same start; the state is left as it is, so a case that
    // depends on it sets its own.
    nav().reset_path();
    mo.set_pose({}, {});
  }
  void make_player(wy::Vec3 at) {
    player = &w.create_object("_FPSPlayer");
    player->set_tag("Player");
    player->set_position(at);
    player->set_layer(kPlayerLayer);
    auto& rb = player->add_component<wy::RigidBody>();
    // Kinematic and without gravity, so the player stays where a case puts him.
    rb.set_kinematic(true);
    rb.set_use_gravity(false);
    player->add_component<PagePlayer>();
    player->add_component<wy::FirstPersonWalker>();
    wy::SceneObject& body = w.create_object("player1", player);
    body.set_layer(kPlayerLayer);
    body.add_component<wy::BoxCollider>().set_size({1.2f, 2, 1.2f});
    body.set_local_position({0, 1, 0});
    camera = &w.create_object("Camera", player);
    camera->set_tag("MainCamera");
    camera->set_local_position({0, 1.6f, 0});
    // An uneven view direction, so that the kill row can tell a copied rotation from a default
    // one.
    camera->set_rotation(wy::euler(10, 200, 0));
    camera->add_component<wy::Camera>();
  }
  wy::NavAgent& nav() { return *m->nav; }
  int growls() {
    int n = 0;
    for (const auto& e : w.get<wy::AudioRecord>().entries()) n += e.clip == "growl" && e.kind == wy::AudioRecordEntry::Kind::play;
    return n;
  }
  // Rounded, not cut off: 0.96 / 0.02 can come out just below 48, and a plain cast would then lose
  // a frame, which matters to the timer checks.
  void run(double seconds) { w.run_frames(static_cast<int>(std::lround(seconds / w.dt()))); }
  float flat(wy::Vec3 a, wy::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST(Monster, FirstTickTakesItsPartsAndThePlayerAndStartsSlow) {
  Hunt h;
  EXPECT_EQ(h.m->player.get(), h.player);
  EXPECT_TRUE(h.m->nav && h.m->sound && h.m->anim);
  // There are two sound sources, the monster's own and the growl on a child; the first tick must
  // take the former and not mix them up.
  EXPECT_NE(h.m->sound.get(), h.m->growl.get());
  EXPECT_FLOAT_EQ(h.nav().speed, 0.5f);
  EXPECT_FLOAT_EQ(h.m->anim->speed, 0.5f);
}

// One row: a state and a condition set up after the first tick, frames run, then the checks.
struct TickRow {
  const char* name;
  const char* state;
  std::function<void(Hunt&)> setup;
  int frames;
  const char* next;
  std::function<void(Hunt&)> check;
};

TEST(Monster, TickTable) {
  const std::vector<TickRow> rows{
      {"idle wanders around itself", "idle", [](Hunt& h) { h.player->set_position({25, 0, 25}); }, 1, "walk",
       [](Hunt& h) {
         EXPECT_TRUE(h.nav().has_path());
         // The checked radius is the alertness of 20 with half a unit of slack. The player stands
         // 35 units off and plays no part in the choice.
         EXPECT_LE(h.flat(h.nav().destination(), {}), 20.5f);
         EXPECT_FLOAT_EQ(h.m->alertness, 20);
         EXPECT_FLOAT_EQ(h.nav().speed, 0.5f);
       }},
      {"idle with high alert goes near the player once", "idle",
       [](Hunt& h) {
         h.player->set_position({25, 0, 25});
         h.m->highAlert = true;
       },
       1, "walk",
       [](Hunt& h) {
         // (25, 0, 25) is 35.4 from the origin, so a goal within 20.5 of the player lies at least
         // 14.9 from the monster's start. High alert is spent by this one walk: the flag drops,
         // alertness ends 5 higher than after a plain wander, and the speeds are 1.5 instead of
         // 0.5.
         EXPECT_LE(h.flat(h.nav().destination(), {25, 0, 25}), 20.5f);
         EXPECT_GT(h.flat(h.nav().destination(), {}), 14.0f);
         EXPECT_FLOAT_EQ(h.m->alertness, 25);
         EXPECT_FALSE(h.m->highAlert);
         EXPECT_FLOAT_EQ(h.nav().speed, 1.5f);
         EXPECT_FLOAT_EQ(h.m->anim->speed, 1.5f);
       }},
      {"walk on arrival searches", "walk", [](Hunt& h) { h.nav().reset_path(); }, 1, "search",
       [](Hunt& h) { EXPECT_NEAR(h.m->wait, 0.5f - h.w.dt(), 1e-5f); }},
      {"walk under way keeps walking", "walk", [](Hunt& h) { h.nav().set_destination({0, 0, -20}); }, 5, "walk", {}},
      {"search turns 30 degrees a second, then idles", "search",
       [](Hunt& h) { h.m->wait = 0.5f; }, 25, "search",
       [](Hunt& h) {
         // 25 frames of 0.02 s are 0.5 s, which at 30 degrees a second is 15 degrees. The wait of
         // 0.5 s runs out at about the same frame, so the change to idle is looked for one step
         // later.
         EXPECT_NEAR(h.m->object().rotation().euler_degrees().y, 15, 0.01f);
         h.w.step();  // wait spent: idle, which the next tick turns into a walk
         EXPECT_EQ(h.m->state, "idle");
         h.w.step();
         EXPECT_EQ(h.m->state, "walk");
       }},
      {"chase from afar hunts", "chase", [](Hunt& h) { h.player->set_position({0, 0, 15}); }, 1, "hunt",
       [](Hunt& h) {
         EXPECT_NEAR(h.nav().destination().z, 15, 0.01f);
         EXPECT_TRUE(h.player->active_self());
       }},
      {"chase beyond 20 in a straight line never catches", "chase",
       [](Hunt& h) {
         h.player->set_position({0, 0, 25});
         h.nav().stoppingDistance = 30;  // arrived at once, but too far off
       },
       1, "hunt", [](Hunt& h) { EXPECT_TRUE(h.player->active_self()); }},
      {"chase at catch distance kills", "chase", [](Hunt& h) { h.player->set_position({0, 0, 0.5f}); }, 1, "kill",
       [](Hunt& h) {
         // A kill puts the monster out of action too: alive is false and the agent stopped until
         // the timers in the next test bring it back. The player loses his flag and his walker and
         // is hidden. The camera's own flag is checked as well, not just the hiding of its parent.
         EXPECT_FALSE(h.m->alive);
         EXPECT_TRUE(h.nav().is_stopped());
         EXPECT_FALSE(h.player->get_component<PagePlayer>()->alive);
         EXPECT_FALSE(h.player->get_component<wy::FirstPersonWalker>()->enabled());
         EXPECT_FALSE(h.player->active_self());
         EXPECT_FALSE(h.camera->active_self());
         EXPECT_TRUE(h.deathCam->active_self());
         EXPECT_TRUE(wy::approx(h.deathCam->position(), h.camera->position()));
         EXPECT_TRUE(wy::approx(h.deathCam->rotation(), h.camera->rotation(), 1e-4f));
         // 0.7 here against 1.2 for the growl on sight: the same source serves both, so each has
         // to set its own pitch.
         EXPECT_FLOAT_EQ(h.m->growl->pitch(), 0.7f);
         EXPECT_EQ(h.growls(), 1);
       }},
      {"a dead player at catch distance is hidden, not killed again", "chase",
       [](Hunt& h) {
         h.player->set_position({0, 0, 0.5f});
         // The flag alone decides: at the same 0.5 units as in the row above, a player already
         // marked dead is only hidden, and the monster goes on to hunt.
         h.player->get_component<PagePlayer>()->alive = false;
       },
       1, "hunt",
       [](Hunt& h) {
         EXPECT_FALSE(h.player->active_self());
         EXPECT_TRUE(h.m->alive);
         EXPECT_FALSE(h.deathCam->active_self());
         EXPECT_EQ(h.growls(), 0);
       }},
      {"a target without the player component is hidden, not killed", "chase",
       [](Hunt& h) {
         h.player->set_position({0, 0, 0.5f});
         h.w.destroy(*h.player->get_component<PagePlayer>());
       },
       2, "hunt", [](Hunt& h) { EXPECT_FALSE(h.player->active_self()); EXPECT_EQ(h.growls(), 0); }},
      {"hunt searches 1 s after arriving", "hunt", [](Hunt& h) { h.nav().reset_path(); }, 50, "hunt",
       [](Hunt& h) {
         // The 50 frames of the row are exactly 1 s and still hunt; frame 51 goes past it.
         h.w.step();
         EXPECT_EQ(h.m->state, "search");
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new yard for each row, because a kill or a walk changes both monster and player. The state
    // is set before setup runs, so setup may rely on it or replace it.
    Hunt h;
    h.m->state = row.state;
    if (row.setup) row.setup(h);
    h.w.run_frames(row.frames);
    EXPECT_EQ(h.m->state, row.next);
    if (row.check) row.check(h);
  }
}

TEST(Monster, KillResetsAtOneSecondAndRisesAtTwoWithoutTarget) {
  Hunt h({0, 0, 0.5f});
  h.m->state = "chase";
  h.w.step();
  ASSERT_EQ(h.m->state, "kill");
  // The checks close in on each timer from both sides: 48 frames are 0.96 s, two more make 1 s.
  // The reset changes the state but leaves alive false, so the monster isn't back until the second
  // timer fires at 2 s.
  h.run(0.96);
  EXPECT_EQ(h.m->state, "kill");
  h.run(0.04);
  EXPECT_EQ(h.m->state, "search");  // reset
  EXPECT_FALSE(h.m->alive);
  h.run(0.96);
  EXPECT_FALSE(h.m->alive);
  h.run(0.04);
  // Inst: alive again, the killed player's flag restored, but he stays hidden, so no target.
  EXPECT_TRUE(h.m->alive);
  EXPECT_FALSE(h.nav().is_stopped());
  EXPECT_TRUE(h.player->get_component<PagePlayer>()->alive);
  EXPECT_FALSE(h.player->active_self());
  EXPECT_FALSE(h.m->player);
  EXPECT_EQ(h.m->state, "idle");
  // From now on it only wanders: no alert query, no kill, and nothing to warn about.
  h.m->highAlert = true;
  // At most one new line may appear in 150 frames, so a warning given each tick for the absent
  // player would fail here.
  const size_t lines = h.w.log().lines().size();
  h.run(3);
  // highAlert stays true because nothing uses it up: without a target the idle step takes the
  // plain wander with alertness 20. The growl counted below is still the one from the kill.
  EXPECT_FLOAT_EQ(h.m->alertness, 20);
  EXPECT_TRUE(h.m->highAlert);
  EXPECT_EQ(h.growls(), 1);
  EXPECT_LE(h.w.log().lines().size(), lines + 1);
}

TEST(Monster, NoTargetOnlyWanders) {
  Hunt h({}, false);
  EXPECT_FALSE(h.m->player);
  h.m->highAlert = true;
  h.m->state = "idle";
  h.w.step();
  EXPECT_EQ(h.m->state, "walk");
  EXPECT_FLOAT_EQ(h.m->alertness, 20);
  h.m->state = "chase";
  h.m->checkSight();
  h.run(1);
  EXPECT_EQ(h.m->state, "chase");  // nothing to chase: the step is skipped
  EXPECT_TRUE(h.m->alive);
}

TEST(Monster, SightNeedsTheBodyOnTheLineAndIsIgnoredWhileKilling) {
  struct Row {
    const char* name;
    const char* state;
    bool wall;
    bool alive;
    const char* next;
    int growls;
  };
  // Each later row changes one condition of the first, so a wrong result points to the rule it
  // covers.
  const Row rows[] = {
      {"sees the body", "walk", false, true, "chase", 1},
      {"a wall in between", "walk", true, true, "walk", 0},
      {"while killing", "kill", false, true, "kill", 0},
      {"a dead monster", "walk", false, false, "walk", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Hunt h({0, 0, 8});
    if (r.wall) {
      wy::SceneObject& wall = h.w.create_object("wall");
      // The wall fills x -2 to 2, y -1 to 3 and z 3.75 to 4.25, across the line from the eyes at
      // height 1.6 to the player at z 8.
      wall.set_position({0, 1, 4});
      wall.add_component<wy::BoxCollider>().set_size({4, 4, 0.5f});
    }
    h.m->state = r.state;
    h.m->alive = r.alive;
    // Called directly with no frame in between, so the state read next is what sight itself left;
    // a tick could already turn chase into hunt.
    h.m->checkSight();
    EXPECT_EQ(h.m->state, r.next);
    EXPECT_EQ(h.growls(), r.growls);
    if (r.growls) {
      EXPECT_FLOAT_EQ(h.m->growl->pitch(), 1.2f);
      EXPECT_FLOAT_EQ(h.nav().speed, 1.5f);
      EXPECT_FLOAT_EQ(h.m->anim->speed, 1.5f);
    }
  }
}

TEST(Monster, PlayerTouchingTheEyesAsksOnlyAMonsterParent) {
  Hunt h({0, 0, 8});
  // A small trigger on the player at eye height, which puts it at (0, 1.6, 8), right inside the
  // stray eyes.
  auto& touch = h.w.create_object("touch", h.player).add_component<wy::BoxCollider>();
  touch.set_trigger(true);
  touch.set_size({0.4f, 0.4f, 0.4f});
  touch.object().set_local_position({0, 1.6f, 0});
  // Eyes whose parent has no monster: nothing.
  wy::SceneObject& stray = h.w.create_object("stray");
  wy::SceneObject& stray_eyes = h.w.create_object("eyes", &stray);
  stray_eyes.set_position({0, 1.6f, 8});
  auto& c = stray_eyes.add_component<wy::BoxCollider>();
  c.set_trigger(true);
  c.set_size({1, 1, 1});
  h.m->state = "search";
  // A long wait holds the monster in search; otherwise the state could change by itself and hide
  // what the touch did.
  h.m->wait = 100;
  h.w.run_frames(3);
  EXPECT_EQ(h.m->state, "search");
  // The monster's own eyes reach him: it sees the body and chases.
  auto& sight = h.m->eyes->add_component<wy::BoxCollider>();
  sight.set_trigger(true);
  // Centred 9 ahead and 22 long, the box runs from z -2 to 20 before the eyes. The search has
  // turned the monster by about 3 degrees at most by then, which shifts the box by 0.4 at z 8,
  // within its half width of 1.
  sight.set_size({2, 2, 22});
  sight.set_center({0, 0, 9});
  h.w.run_frames(2);
  EXPECT_TRUE(h.m->state == "chase" || h.m->state == "hunt") << h.m->state;
}

TEST(Monster, DeathStopsForGoodAndFootstepsPlayWithinTheList) {
  Hunt h;
  // The list has two clips and counts from 0: 1 plays step2, while 2 and -1 are out of range and
  // play nothing.
  h.m->footstep(1);
  h.m->footstep(2);
  h.m->footstep(-1);
  EXPECT_EQ(h.w.get<wy::AudioRecord>().count("step2"), 1);
  EXPECT_EQ(h.w.get<wy::AudioRecord>().entries().size(), 1u);
  h.m->death();
  EXPECT_FALSE(h.m->alive);
  EXPECT_TRUE(h.m->anim->get_trigger("dead"));
  EXPECT_FLOAT_EQ(h.m->anim->speed, 1);
  EXPECT_TRUE(h.nav().is_stopped());
  const wy::Vec3 at = h.m->object().position();
  // A live monster leaves idle on its next tick, so 100 frames in idle show that the tick no
  // longer acts after death.
  h.m->state = "idle";
  h.run(2);
  EXPECT_EQ(h.m->state, "idle");
  EXPECT_TRUE(wy::approx(h.m->object().position(), at));
}

// In a room every player's copy carries the tag: the monster hunts only this client's own.
TEST(Monster, HuntsOnlyThisClientsOwnPlayer) {
  wy::RoomHarness::Settings settings;
  settings.setup = [](wy::World& w, int) {
    register_all();
    w.get<wy::Resources>().add("P", [](wy::World& world, wy::Vec3 p, wy::Quat r) {
      auto& o = world.create_object("P(Clone)");
      o.set_tag("Player");
      o.set_pose(p, r);
      o.add_component<wy::NetworkView>();
      return &o;
    });
  };
  wy::RoomHarness h(2, settings);
  ASSERT_TRUE(h.start_room("hunt"));
  h.net(1).instantiate("P", {5, 0, 0}, {});
  h.step(3);
  auto make_monster = [&] {
    wy::SceneObject& o = h.world(0).create_object("Monster");
    return &o.add_component<Monster>();
  };
  Monster* alone = make_monster();
  h.step(2);
  EXPECT_FALSE(alone->player) << "another client's player is not hunted";
  wy::SceneObject* own = h.net(0).instantiate("P", {-5, 0, 0}, {});
  // A second monster, whose first tick comes after the own player exists. It has two tagged
  // objects to choose from, and the other client's was there first.
  Monster* m = make_monster();
  h.step(2);
  EXPECT_EQ(m->player.get(), own);
}

// The creature stream: pose into realPosition/realRotation only, the five values onto the
// reader's own animator.
TEST(WeeperSync, ReadersTakeThePoseAsDataAndTheFiveAnimationValues) {
  wy::RoomHarness::Settings settings;
  settings.setup = [](wy::World& w, int) {
    register_all();
    w.get<wy::Resources>().add("Creature", [](wy::World& world, wy::Vec3 p, wy::Quat r) {
      world.begin_batch();
      auto& o = world.create_object("Creature(Clone)");
      o.set_pose(p, r);
      auto& view = o.add_component<wy::NetworkView>();
      o.add_component<wy::Animator>();
      view.observed = {&o.add_component<weepersyncanimation>()};
      world.end_batch();
      return &o;
    });
  };
  wy::RoomHarness h(2, settings);
  ASSERT_TRUE(h.start_room("creatures"));
  wy::SceneObject* mine = h.net(0).instantiate("Creature", {1, 0, 2}, {});
  h.step(3);
  wy::SceneObject* copy = h.world(1).find("Creature(Clone)");
  ASSERT_TRUE(copy);
  mine->set_pose({7, 0, -3}, wy::euler(0, 90, 0));
  auto* a = mine->get_component<wy::Animator>();
  a->set_bool("Turn Left", true);
  a->set_float("Speed", 1.25f);
  a->set_float("AngularSpeed", -40);
  a->set_float("Direction", 0.5f);
  a->set_float("velocity", 9);  // not one of the five
  h.step(10);
  auto& sync = *copy->get_component<weepersyncanimation>();
  EXPECT_TRUE(sync.PV);
  EXPECT_TRUE(wy::approx(sync.realPosition, {7, 0, -3}));
  EXPECT_TRUE(wy::approx(sync.realRotation, wy::euler(0, 90, 0), 1e-4f));
  EXPECT_TRUE(wy::approx(copy->position(), {1, 0, 2})) << "nothing applies the streamed pose";
  auto* b = copy->get_component<wy::Animator>();
  EXPECT_TRUE(b->get_bool("Turn Left"));
  EXPECT_FALSE(b->get_bool("Turn Right"));
  EXPECT_FLOAT_EQ(b->get_float("Speed"), 1.25f);
  EXPECT_FLOAT_EQ(b->get_float("AngularSpeed"), -40);
  EXPECT_FLOAT_EQ(b->get_float("Direction"), 0.5f);
  EXPECT_FALSE(b->has_parameter("velocity"));
  // The owner reads nothing back.
  EXPECT_TRUE(wy::approx(mine->get_component<weepersyncanimation>()->realPosition, {}));
}

// The page label: a canvas with a label, a hidden light and the monster.
struct Pages : Hunt {
  gameplayCanvas* canvas = nullptr;
  wy::Label* label = nullptr;
  wy::SceneObject* light = nullptr;
  // Hunt's constructor has already run the monster's first tick, so the canvas lists a monster
  // that has its parts and can be killed. Label, light and list are assigned before the step, and
  // the label shows its first text after it.
  Pages() {
    light = &w.create_object("light");
    light->set_active(false);
    label = &w.create_object("txtPages").add_component<wy::Label>();
    canvas = &w.create_object("canvas").add_component<gameplayCanvas>();
    canvas->txtPages = label;
    canvas->directionalLight = light;
    canvas->monsters = {m, nullptr};  // an empty entry is passed over
    w.step();
  }
  wy::SceneObject& page(wy::Vec3 at) {
    wy::SceneObject& p = w.create_object("page");
    p.set_tag("lostPage");
    p.set_position(at);
    auto& c = p.add_component<wy::BoxCollider>();
    c.set_trigger(true);
    c.set_size({0.5f, 0.5f, 0.5f});
    return p;
  }
};

TEST(PageLabel, CountsToTheLastPageThenKillsTheListedMonstersAndGoesPastIt) {
  Pages p;
  EXPECT_EQ(p.label->text, "Pages 0/4");
  EXPECT_EQ(p.canvas->pagesString, "Pages 0/4");
  EXPECT_EQ(gameplayCanvas::instance(p.w), p.canvas);
  for (int k = 1; k <= 3; ++k) p.canvas->findPage();
  EXPECT_EQ(p.label->text, "Pages 3/4");
  EXPECT_FALSE(p.light->active_self());
  EXPECT_TRUE(p.m->alive);
  // The fourth page reaches the total, and this one call turns on the light and kills the listed
  // monster.
  p.canvas->findPage();
  EXPECT_EQ(p.label->text, "Pages 4/4");
  EXPECT_TRUE(p.light->active_self());
  EXPECT_FALSE(p.m->alive);
  EXPECT_TRUE(p.m->anim->get_trigger("dead"));
  EXPECT_TRUE(p.nav().is_stopped());
  // The count has no upper limit, so a page found after the last one shows 5/4.
  p.canvas->findPage();
  EXPECT_EQ(p.label->text, "Pages 5/4");
}

TEST(PageLabel, APageTouchedGoesAndCountsOnceEvenWithoutALabel) {
  Pages p;
  // The player's trigger, at his feet.
  auto& feet = p.w.create_object("feet", p.player).add_component<wy::BoxCollider>();
  feet.set_trigger(true);
  feet.set_size({0.6f, 1.8f, 0.6f});
  // The trigger spans heights 0 to 1.8 above the player's feet and the page 0.25 to 0.75, so they
  // overlap as soon as the page is made.
  feet.set_center({0, 0.9f, 0});
  // Held by handle: a destroyed page is freed within the frames run.
  wy::Ref<wy::SceneObject> first = &p.page(p.player->position() + wy::Vec3{0, 0.5f, 0});
  p.w.run_frames(3);
  EXPECT_TRUE(!first || first->destroyed());
  EXPECT_EQ(p.canvas->pagesFound, 1);
  // The last label created is the one in use; with none alive the page still goes.
  p.canvas->object().set_active(false);
  p.w.destroy(p.canvas->object());
  p.w.step();
  EXPECT_EQ(gameplayCanvas::instance(p.w), nullptr);
  wy::Ref<wy::SceneObject> second = &p.page(p.player->position() + wy::Vec3{0, 0.5f, 0});
  p.w.run_frames(3);
  EXPECT_TRUE(!second || second->destroyed());
}

}  // namespace
}  // namespace game::test
