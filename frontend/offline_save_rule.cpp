/*
 * Gives the save store a condition that checks the network each time it runs and refuses while
 * online or still connecting.
 */
#include "frontend/offline_save_rule.h"

#include <string>

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/save/save_store.h"

namespace game {

void install_offline_save_rule(wy::World& w) {
  // Holds the world by reference, so it must not run after the world is gone.
  w.get<wy::SaveStore>().set_load_condition([&w]() -> std::string {
    const wy::Network& net = w.get<wy::Network>();
    if (net.connected() || net.connecting()) return "online play keeps the scene's values";
    return {};
  });
}

}  // namespace game
