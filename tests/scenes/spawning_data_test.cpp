// The world's spawn-point registries and scene spawners, and the templates they create.
#include <set>

#include "platform/core/resources.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "rooms/player_manager.h"
#include "rooms/scene_spawner.h"
#include "rooms/spawn_registry.h"
#include "tests/scenes/world_fixture.h"

namespace game::test {
namespace {

using game::SpawnPointRegistry;

// A null registry gives an empty list, so a missing one shows up as a wrong size in the caller
// instead of a crash. The registry's order is kept, and an empty slot comes through as a null
// pointer.
std::vector<wy::SceneObject*> points(const SpawnPointRegistry* r) {
  std::vector<wy::SceneObject*> out;
  if (r)
    for (const auto& p : r->spawnPoints) out.push_back(p.get());
  return out;
}

TEST_F(WorldTest, EveryRegistryHoldsLivePointsOnTheGround) {
  wy::World& w = world();
  // Online: the four spawn points; offline: one point where the first of them stands.
  const auto online = points(game::SpawnManager::Instance(w));
  // Fatal on purpose: the lines below index the list up to 3 and reuse online[0].
  ASSERT_EQ(online.size(), 4u);
  // The order counts as well as the set: index 0 must be SpawnPoint1 and index 3 SpawnPoint4.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(online[i]->path(), "/SpawnPoints/SpawnPoint" + std::to_string(i + 1));
  const auto offline = points(game::SpawnGameManager::Instance(w));
  ASSERT_EQ(offline.size(), 1u);
  EXPECT_EQ(offline[0]->name(), "OfflineSpawn");
  // Compared by distance, not by identity, because the offline point is an object of its own with
  // its own name.
  EXPECT_LT(wy::distance(offline[0]->position(), online[0]->position()), 1e-4f);
  auto* monsters = game::SpawnGameManagerMonster::Instance(w);
  ASSERT_TRUE(monsters);
  EXPECT_EQ(monsters->spawnPoints.size(), 2u);
  EXPECT_EQ(monsters->spawnPoints2.size(), 2u);
  // These five, with the online and the offline registry above, make the seven counted at the end.
  // The loop reads spawnPoints only, so the points in the monsters' spawnPoints2 are checked by
  // number alone.
  const SpawnPointRegistry* registries[] = {game::SpawnGameManager1::Instance(w), game::SpawnGameManager2::Instance(w),
                                            game::SpawnGameManager3::Instance(w), game::SpawnAI::Instance(w), monsters};
  for (const auto* r : registries) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->spawnPoints.size(), 2u) << r->object().path();
    for (auto* p : points(r)) {
      ASSERT_TRUE(p) << r->object().path();
      EXPECT_NEAR(p->position().y, 2.0f, 0.1f) << p->path();
    }
  }
  // One registry of each class: the first enabled is the only one.
  EXPECT_EQ(w.find_components<SpawnPointRegistry>(true).size(), 7u);
}

TEST_F(WorldTest, SpawnersCreateTemplatesThatExistAndTheFirstBlocksNobody) {
  wy::World& w = world();
  auto& resources = w.get<wy::Resources>();
  // A set drops duplicates, so four spawners leave four ids only if no two share one.
  std::set<int> ids;
  const auto spawners = w.find_components<game::SceneSpawner>(true);
  ASSERT_EQ(spawners.size(), 4u);
  for (auto* s : spawners) {
    auto* view = s->object().get_component<wy::NetworkView>();
    ASSERT_TRUE(view) << s->object().path();
    EXPECT_GE(view->view_id, 200) << s->object().path();
    ids.insert(view->view_id);
    // Fatal because the next line reads entry 0.
    ASSERT_EQ(s->AllCharacters.size(), 1u);
    EXPECT_TRUE(resources.has(s->AllCharacters[0].resource)) << s->AllCharacters[0].resource;
  }
  EXPECT_EQ(ids.size(), 4u);
  // The first shares the single-player point, so nothing of it is solid.
  auto* prop = resources.instantiate("NetTemplates/SpawnedProp1", {100, 0, 100}, {});
  ASSERT_TRUE(prop);
  for (auto* c : prop->get_components_in_children<wy::Collider>(true)) EXPECT_TRUE(c->is_trigger()) << c->describe_location();
  // The world is shared by the whole suite, so the clone has to go before another test counts or
  // looks up objects.
  w.destroy_immediate(*prop);
}

TEST_F(WorldTest, PlayerSpawnerListsEveryCharacterLook) {
  auto* pm = world().get<wy::Resources>().instantiate("NetTemplates/PlayerManager", {100, 0, 100}, {});
  ASSERT_TRUE(pm);
  const auto* spawner = pm->get_component<game::PlayerManager>();
  ASSERT_TRUE(spawner);
  // The position in this list matters too: entry i must name the template Character followed by i.
  ASSERT_EQ(spawner->AllCharacters.size(), 3u);
  EXPECT_EQ(spawner->AllCharacters[0].resource, "NetTemplates/Character0");
  EXPECT_EQ(spawner->AllCharacters[1].resource, "NetTemplates/Character1");
  EXPECT_EQ(spawner->AllCharacters[2].resource, "NetTemplates/Character2");
  EXPECT_TRUE(pm->get_component<wy::NetworkView>());
  world().destroy_immediate(*pm);
}

}  // namespace
}  // namespace game::test
