/*
 * Keeps one room manager alive across scene loads and has it create the player manager object
 * whenever the world scene loads. The first copy claims the per-world slot in on_create, and later
 * copies find it there and remove themselves. The survivor listens to the scene manager from
 * on_enable to on_disable.
 */
#include "rooms/room_manager.h"

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/scene/scene_manager.h"
#include "shared/net_templates.h"
#include "shared/scenes.h"

namespace game {
namespace {
struct RoomManagerSlot {
  wy::Ref<RoomManager> instance;
};
}  // namespace

void RoomManager::describe(wy::TypeBuilder<RoomManager>& t) { t.method("OnSceneLoaded", &RoomManager::OnSceneLoaded); }

RoomManager* RoomManager::Instance(wy::World& w) {
  auto* slot = w.find<RoomManagerSlot>();
  RoomManager* rm = slot ? slot->instance.get() : nullptr;
  return rm && !rm->destroyed() && !rm->object().destroyed() ? rm : nullptr;
}

void RoomManager::on_create() {
  if (Instance(world())) {
    // A copy met on a later load of its scene: it goes, and hears nothing meanwhile.
    duplicate_ = true;
    set_enabled(false);
    world().destroy(object());
    return;
  }
  world().set_persistent(object());
  world().get<RoomManagerSlot>().instance = this;
}

void RoomManager::on_enable() {
  // The flag set in on_create keeps a copy from connecting if it is still enabled before it is
  // destroyed.
  if (duplicate_) return;
  loaded_ = world().get<wy::SceneManager>().loaded().connect([this](const wy::SceneLoaded& e) {
    world().guard(this, "OnSceneLoaded", [&] { OnSceneLoaded(e.index); });
  });
}

// The connected handler captures this, so it must not stay connected past the component's life.
void RoomManager::on_disable() { loaded_.disconnect(); }

void RoomManager::OnSceneLoaded(int index) {
  if (index != scene::world) return;
  world().get<wy::Network>().instantiate(net_template::player_manager_path, {}, {});
}

}  // namespace game
