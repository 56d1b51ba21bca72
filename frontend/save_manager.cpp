/*
 * Stores the player's place during single player and moves the spawn point there at the next load.
 * The two components meet in the preferences alone: SaveManager writes the position and marker,
 * PositionSpawn reads them back.
 */
#include "frontend/save_manager.h"

#include "frontend/offline_save.h"
#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace game {

void SaveManager::describe(wy::TypeBuilder<SaveManager>& t) { t.field("MC", &SaveManager::MC); }

void SaveManager::store() {
  wy::World& w = world();
  if (!w.get<wy::Network>().offline_mode()) return;
  // One line per component for a missing player: every focus change would repeat it.
  if (!store_position_and_marker(w, MC.get(), describe_location(), warned_)) warned_ = true;
}

void PositionSpawn::describe(wy::TypeBuilder<PositionSpawn>& t) { t.field("spawnPoint", &PositionSpawn::spawnPoint); }

void PositionSpawn::on_first_tick() {
  wy::World& w = world();
  // Without the marker, as after a new game's wipe, the spawn point keeps its place from the
  // scene.
  if (!w.get<wy::Network>().offline_mode() || !pref_present(w, prefkey::offlineMode)) return;
  wy::SceneObject* point = spawnPoint.get();
  if (!point) {
    w.log().warn("{}: `spawnPoint` is not set; the saved position is not restored", describe_location());
    return;
  }
  point->set_position({read_pref(w, prefkey::PlayerX), read_pref(w, prefkey::PlayerY), read_pref(w, prefkey::PlayerZ)});
}

}  // namespace game
