#include "rooms/scene_spawner.h"

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace game {

void SceneSpawner::on_first_tick() {
  auto* view = object().get_component<wy::NetworkView>();
  if (view && world().get<wy::Network>().is_master_client()) view->rpc("SpawnGg", wy::RpcTarget::all);
}

void SceneSpawner::spawn(wy::SceneObject* (*draw)(wy::World&, std::string_view reader)) {
  PV = object().get_component<wy::NetworkView>();
  auto& net = world().get<wy::Network>();
  // Only the master's own send, or the offline room, creates: a forged call from a peer would
  // otherwise make the master create objects without end.
  const bool own_send = net.offline_mode() || net.rpc_sender() == net.local_actor();
  if (!PV || !PV->is_mine()) return;
  if (!own_send) {
    world().log().warn("{}: SpawnGg from actor {} ignored; only the master's own call spawns", describe_location(),
                       net.rpc_sender());
    return;
  }
  if (spawned_) {
    world().log().warn("{}: SpawnGg again; this spawner has created its object", describe_location());
    return;
  }
  if (AllCharacters.empty()) {
    world().log().warn("{}: AllCharacters is empty; nothing is created", describe_location());
    return;
  }
  wy::SceneObject* point = draw(world(), describe_location());
  if (!point) return;
  spawned_ = true;
  controller = net.instantiate(AllCharacters[static_cast<size_t>(i)].resource, point->position(), point->rotation());
}

}  // namespace game
