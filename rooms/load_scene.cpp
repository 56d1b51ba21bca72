/*
 * Starts a routine on the first tick that requests the world level, then checks the progress once
 * per frame until it reaches 1.
 */
#include "rooms/load_scene.h"

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "shared/scenes.h"

namespace game {

void LoadScene::on_first_tick() { start_routine(load()); }

wy::Routine LoadScene::load() {
  auto& net = world().get<wy::Network>();
  net.load_level(scene::world);
  while (net.level_load_progress() < 1.0f) co_await wy::end_of_frame();
}

}  // namespace game
