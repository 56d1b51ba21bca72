// Safe zones in a room: who clears, who creates, and what a later joiner is replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/network_view.h"
#include "platform/net/testing/room_harness.h"
#include "platform/physics/collider.h"
#include "platform/physics/register.h"
#include "rooms/safe_zone.h"
#include "rooms/spawn_registry.h"
#include "rooms_world.h"
#include "shared/tags.h"

namespace game {
namespace {

constexpr int kZone1View = 200;
constexpr int kZone2View = 201;

// Each world: the monster template, the registry (points A in the first list, B in the
// second), both zones and a walker whose collider enters and leaves them.
void prepare(wy::World& w, int) {
  testing::register_types();
  wy::register_physics_types();
  w.get<wy::Resources>().add("Zombie", [](wy::World& world, wy::Vec3 p, wy::Quat r) {
    auto& o = world.create_object("Zombie(Clone)");
    o.set_tag(std::string(tag::Zombie));
    o.set_pose(p, r);
    o.add_component<wy::NetworkView>();
    return &o;
  });
  w.begin_batch();
  auto& reg_obj = w.create_object("SpawnGameManagerMonster");
  auto& reg = reg_obj.add_component<SpawnGameManagerMonster>();
  for (int k = 0; k < 2; ++k) {
    auto& a = w.create_object("A" + std::to_string(k), &reg_obj);
    a.set_position({10.0f + static_cast<float>(k), 0, 40});
    reg.spawnPoints.push_back(&a);
    auto& b = w.create_object("B" + std::to_string(k), &reg_obj);
    b.set_position({-10.0f - static_cast<float>(k), 0, -40});
    reg.spawnPoints2.push_back(&b);
  }
  for (int view : {kZone1View, kZone2View}) {
    auto& z = w.create_object(view == kZone1View ? "Zone1" : "Zone2");
    z.add_component<wy::NetworkView>().view_id = view;
    SafeZone& zone = view == kZone1View ? static_cast<SafeZone&>(z.add_component<aitrigger1>())
                                        : static_cast<SafeZone&>(z.add_component<aitrigger2>());
    zone.AllCharacters = {{"Zombie"}};
  }
  auto& walker = w.create_object("Walker");
  walker.set_tag(std::string(tag::Player));
  walker.add_component<wy::BoxCollider>();
  w.end_batch();
}

struct Zones {
  wy::RoomHarness h;
  static wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.frame_time = 0.02;
    s.setup = prepare;
    return s;
  }
  explicit Zones(int clients = 2) : h(clients, settings()) { EXPECT_TRUE(h.start_room("zones")); h.step(2); }
  SafeZone& zone(int on, int view = kZone1View) {
    return *static_cast<SafeZone*>(h.net(on).find_view(view)->object().components()[1].get());
  }
  wy::Collider& walker(int on) { return *h.world(on).find("Walker")->get_component<wy::Collider>(); }
  void enter(int on, int view = kZone1View) { zone(on, view).on_trigger_enter(walker(on)); }
  void leave(int on, int view = kZone1View) { zone(on, view).on_trigger_exit(walker(on)); }
  int zombies(int on) { return static_cast<int>(h.world(on).find_all_with_tag(tag::Zombie).size()); }
  bool warned(int on, const std::string& text) {
    for (const auto& l : h.log(on).lines())
      if (l.level == wy::LogLevel::warning && l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(SafeZone, LeavingMakesTheMasterCreateOneAtItsListsPointOneSecondLater) {
  Zones z;
  z.leave(0);
  z.leave(1, kZone2View);  // noticed off the master: nothing comes of it
  z.h.step(49);
  EXPECT_EQ(z.zombies(0), 0);
  z.h.step(1);
  ASSERT_EQ(z.zombies(0), 1);
  EXPECT_EQ(z.zombies(1), 0);
  z.h.step(1);
  ASSERT_EQ(z.zombies(1), 1);
  const wy::SceneObject* made = z.zone(0).controller.get();
  ASSERT_TRUE(made);
  EXPECT_NEAR(made->position().z, 40, 1e-4f);  // a point of spawnPoints
  z.h.step(60);
  EXPECT_EQ(z.zombies(0), 1);
  EXPECT_FALSE(z.zone(1, kZone2View).controller);
  // The second zone draws from spawnPoints2.
  z.leave(0, kZone2View);
  z.h.step(52);
  ASSERT_TRUE(z.zone(0, kZone2View).controller);
  EXPECT_NEAR(z.zone(0, kZone2View).controller->position().z, -40, 1e-4f);
}

TEST(SafeZone, EnteringClearsEveryMonsterEverywhereAndAJoinerSeesOnlyLiveOnes) {
  Zones z;
  z.leave(0);
  z.leave(0);
  z.h.step(55);
  ASSERT_EQ(z.zombies(1), 2);
  z.enter(1);  // a client that is not the master: nothing
  z.h.step(3);
  EXPECT_EQ(z.zombies(0), 2);
  z.enter(0);
  EXPECT_EQ(z.zombies(0), 0);
  z.h.step(3);
  EXPECT_EQ(z.zombies(1), 0);
  z.leave(0);
  z.h.step(55);
  EXPECT_EQ(z.zombies(1), 1);
  const int late = z.h.add_client();
  ASSERT_TRUE(z.h.connect(late));
  ASSERT_TRUE(z.h.join(late, "zones"));
  z.h.step(5);
  EXPECT_EQ(z.zombies(late), 1);
}

TEST(SafeZone, AForgedDropClearsNothing) {
  Zones z;
  z.leave(0);
  z.h.step(55);
  ASSERT_EQ(z.zombies(1), 1);
  z.h.net(1).find_view(kZone1View)->rpc("Drop", wy::RpcTarget::all);
  z.h.step(3);
  EXPECT_EQ(z.zombies(0), 1);
  EXPECT_EQ(z.zombies(1), 1);
  EXPECT_TRUE(z.warned(0, "only the master clears"));
  EXPECT_TRUE(z.warned(1, "only the master clears"));
}

TEST(SafeZone, NothingToCreateFromCreatesNothingAndWarns) {
  struct Row {
    const char* name;
    void (*spoil)(Zones&);
    int view;
    const char* warning;
  };
  const Row rows[] = {
      {"no templates", [](Zones& z) { z.zone(0).AllCharacters.clear(); }, kZone1View, "AllCharacters"},
      {"index past the list", [](Zones& z) { z.zone(0).i = 1; }, kZone1View, "index 1"},
      {"negative index", [](Zones& z) { z.zone(0).i = -1; }, kZone1View, "index -1"},
      {"empty second list",
       [](Zones& z) { SpawnGameManagerMonster::Instance(z.h.world(0))->spawnPoints2.clear(); }, kZone2View,
       "spawnPoints2"},
      {"no registry",
       [](Zones& z) { z.h.world(0).destroy(SpawnGameManagerMonster::Instance(z.h.world(0))->object()); },
       kZone1View, "no SpawnGameManagerMonster"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Zones z;
    r.spoil(z);
    z.h.step(1);
    z.leave(0, r.view);
    z.h.step(55);
    EXPECT_EQ(z.zombies(0), 0);
    EXPECT_EQ(z.zombies(1), 0);
    EXPECT_TRUE(z.warned(0, r.warning));
  }
}

}  // namespace
}  // namespace game
