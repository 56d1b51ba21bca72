#include "frontend/exit_to_menu.h"

#include "frontend/stored_prefs.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/scene/scene_manager.h"
#include "shared/scenes.h"

namespace game {

// A copy that its own creation has already destroyed is passed over.
wy::Component* live_room_manager(wy::World& w) {
  const wy::TypeInfo* type = wy::TypeRegistry::instance().find(kRoomManagerType);
  if (!type) return nullptr;
  wy::Component* found = nullptr;
  for (wy::SceneObject* root : w.roots())
    root->visit([&](wy::SceneObject& o) {
      if (found || o.destroyed()) return;
      for (const auto& c : o.components())
        if (!c->destroyed() && type->matches(*c)) {
          found = c.get();
          return;
        }
    });
  return found;
}

void exit_to_main_menu_now(wy::World& w, ExitFrom from) {
  if (wy::Component* manager = live_room_manager(w)) w.destroy(manager->object());
  if (from == ExitFrom::pause_panel) write_pref(w, prefkey::ExitSplashScreen, 1);
  w.get<wy::SceneManager>().load(scene_name::Menu);
  // Asked of the second entry whether or not this client is the master; the network honours
  // it only from the master and for another player, and logs a refusal.
  wy::Network& net = w.get<wy::Network>();
  const auto players = net.players();
  if (players.size() >= 2) net.set_master_client(players[1].actor);
}

wy::Routine exit_to_main_menu(wy::World& w, ExitFrom from) {
  exit_to_main_menu_now(w, from);
  co_await wy::next_frame();
}

}  // namespace game
