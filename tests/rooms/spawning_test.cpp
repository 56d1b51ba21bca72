// The room manager, the player spawner and the spawn-point registries, in single player.
#include <gtest/gtest.h>

#include "platform/net/network_view.h"
#include "platform/scene/scene_manager.h"
#include "rooms/player_manager.h"
#include "rooms/room_manager.h"
#include "rooms/scene_spawner.h"
#include "rooms/spawn_registry.h"
#include "rooms_world.h"

namespace game {
namespace {

// One offline client with two character looks and the player spawner's template.
struct Offline : testing::RoomsWorld {
  Offline() {
    auto& net = w.get<wy::Network>();
    net.set_offline_mode(true);
    net.create_room("test");
    w.step();
    for (const char* look : {"Look0", "Look1"}) add_template<wy::NetworkView>(look);
    w.get<wy::Resources>().add("NetTemplates/PlayerManager", [](wy::World& world, wy::Vec3, wy::Quat) {
      world.begin_batch();
      auto& o = world.create_object("PlayerManager(Clone)");
      o.add_component<wy::NetworkView>();
      o.add_component<PlayerManager>().AllCharacters = {{"Look0"}, {"Look1"}};
      world.end_batch();
      return &o;
    });
  }
  template <class R> R& registry(const std::string& name, std::vector<wy::Vec3> points) {
    w.begin_batch();
    auto& o = w.create_object(name);
    auto& r = o.add_component<R>();
    for (size_t i = 0; i < points.size(); ++i) {
      auto& p = w.create_object(name + "Point" + std::to_string(i), &o);
      p.set_position(points[i]);
      r.spawnPoints.push_back(&p);
    }
    w.end_batch();
    return r;
  }
  void world_loaded() { w.get<wy::SceneManager>().loaded().emit(wy::SceneLoaded{2, "World"}); }
  size_t count_named(const std::string& name) {
    size_t n = 0;
    for (auto* o : w.roots())
      if (o->name() == name) ++n;
    return n;
  }
};

TEST(SpawnRegistry, TheFirstEnabledWinsUntilItIsDestroyed) {
  Offline o;
  auto& first = o.registry<SpawnManager>("A", {{1, 0, 0}});
  auto& second = o.registry<SpawnManager>("B", {{2, 0, 0}});
  EXPECT_EQ(SpawnManager::Instance(o.w), &first);
  first.set_enabled(false);  // disabling gives nothing up
  second.set_enabled(false);
  second.set_enabled(true);
  EXPECT_EQ(SpawnManager::Instance(o.w), &first);
  // Each class keeps its own.
  auto& other = o.registry<SpawnGameManager1>("C", {{3, 0, 0}});
  EXPECT_EQ(SpawnGameManager1::Instance(o.w), &other);
  EXPECT_EQ(SpawnManager::Instance(o.w), &first);
  o.w.destroy(first.object());
  o.w.step();
  EXPECT_EQ(SpawnManager::Instance(o.w), nullptr);  // a destroyed registry counts as none
  second.set_enabled(false);
  second.set_enabled(true);
  EXPECT_EQ(SpawnManager::Instance(o.w), &second);
}

TEST(PlayerManager, OfflineItCreatesTheChosenLookAtTheSinglePlayerPoint) {
  struct Case {
    int skin;  // -1: "chosenSkin1" absent
    const char* look;
    bool warns;
  };
  const Case cases[] = {{-1, "Look0(Clone)", false}, {1, "Look1(Clone)", false}, {2, "Look0(Clone)", true},
                        {-5, "Look0(Clone)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    Offline o;
    if (c.skin != -1) o.w.get<wy::Preferences>().set_int("chosenSkin1", c.skin);
    o.registry<SpawnManager>("Online", {{9, 0, 9}});
    o.registry<SpawnGameManager>("Single", {{-14, 2, -12}});
    auto* pm = o.w.get<wy::Network>().instantiate("NetTemplates/PlayerManager", {}, {});
    o.w.step(1);
    auto* player = pm->get_component<PlayerManager>()->controller.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), c.look);
    EXPECT_NEAR(player->position().x, -14, 1e-4);
    EXPECT_EQ(o.warned("chosenSkin1"), c.warns);
  }
}

// A registry that is missing, empty, destroyed, or whose drawn point is gone: nothing is
// created, and the log says why.
TEST(PlayerManager, CreatesNothingWithoutALiveRegistryWithPoints) {
  enum class Kind { missing, empty, destroyed, point_gone };
  for (Kind k : {Kind::missing, Kind::empty, Kind::destroyed, Kind::point_gone}) {
    SCOPED_TRACE(static_cast<int>(k));
    Offline o;
    if (k != Kind::missing) {
      auto& r = o.registry<SpawnGameManager>("Single", k == Kind::empty ? std::vector<wy::Vec3>{} : std::vector<wy::Vec3>{{1, 0, 0}});
      if (k == Kind::destroyed) o.w.destroy(r.object());
      if (k == Kind::point_gone) o.w.destroy(*r.spawnPoints[0]);
      o.w.step();
    }
    auto* pm = o.w.get<wy::Network>().instantiate("NetTemplates/PlayerManager", {}, {});
    o.w.step(2);
    EXPECT_FALSE(pm->get_component<PlayerManager>()->controller);
    EXPECT_EQ(o.count_named("Look0(Clone)"), 0u);
    EXPECT_TRUE(o.warned(k == Kind::point_gone ? "is gone" : "no SpawnGameManager with spawn points"));
  }
}

TEST(RoomManager, OnlyTheWorldSceneMakesAPlayerSpawnerAndADuplicateHearsNothing) {
  Offline o;
  auto& first = o.w.create_object("RoomManager").add_component<RoomManager>();
  EXPECT_TRUE(first.object().persistent());
  auto& dup_obj = o.w.create_object("RoomManager");
  auto& dup = dup_obj.add_component<RoomManager>();
  EXPECT_TRUE(dup_obj.destroyed());
  EXPECT_FALSE(dup.enabled());
  EXPECT_EQ(RoomManager::Instance(o.w), &first);
  o.w.get<wy::SceneManager>().loaded().emit(wy::SceneLoaded{3, "Loading"});
  EXPECT_EQ(o.count_named("PlayerManager(Clone)"), 0u);
  o.world_loaded();
  EXPECT_EQ(o.count_named("PlayerManager(Clone)"), 1u);
  o.w.step();
  // Destroyed, it answers no further load.
  o.w.destroy(first.object());
  o.w.step();
  EXPECT_EQ(RoomManager::Instance(o.w), nullptr);
  o.world_loaded();
  EXPECT_EQ(o.count_named("PlayerManager(Clone)"), 1u);
}

TEST(SceneSpawner, OfflineItCreatesItsObjectOnceAtAPointOfItsRegistry) {
  Offline o;
  o.add_template<wy::NetworkView>("Prop");
  o.registry<SpawnGameManager2>("Points", {{5, 0, 5}});
  o.w.begin_batch();
  auto& s = o.w.create_object("Spawner");
  s.add_component<wy::NetworkView>().view_id = 200;
  auto& spawner = s.add_component<SpawnG3>();
  spawner.AllCharacters = {{"Prop"}};
  o.w.end_batch();
  o.w.step(2);
  ASSERT_TRUE(spawner.controller);
  EXPECT_NEAR(spawner.controller->position().x, 5, 1e-4);
  spawner.SpawnGg();  // again, by a call from anywhere: nothing more
  EXPECT_EQ(o.count_named("Prop(Clone)"), 1u);
  EXPECT_TRUE(o.warned("SpawnGg again"));
}

}  // namespace
}  // namespace game
