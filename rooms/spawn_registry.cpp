/*
 * Draws one random spawn point from a registry and returns null, with a warning, when none can be
 * had.
 */
#include "rooms/spawn_registry.h"

namespace game {

wy::SceneObject* SpawnPointRegistry::draw(wy::World& w, SpawnPointRegistry* registry, std::string_view registry_name,
                                          std::string_view reader) {
  if (!registry || registry->spawnPoints.empty()) {
    w.log().warn("{}: no {} with spawn points in the scene; nothing is created", reader, registry_name);
    return nullptr;
  }
  // The list is not empty here. With three points the index must be 0 to 2, so range has to
  // exclude n.
  const int n = static_cast<int>(registry->spawnPoints.size());
  wy::SceneObject* point = registry->spawnPoints[static_cast<size_t>(w.random().range(0, n))].get();
  if (!point || point->destroyed()) {
    w.log().warn("{}: the drawn spawn point of {} at {} is gone; nothing is created", reader, registry_name,
                 registry->object().path());
    return nullptr;
  }
  return point;
}

}  // namespace game
