/*
 * Clears tagged monsters when a player enters a zone and creates one after a player leaves. Entry
 * leads to Drop, sent by the master as a remote call; exit starts a routine that ends in spawn.
 * The two zone classes differ only in which list of the shared SpawnGameManagerMonster they draw
 * from.
 */
#include "rooms/safe_zone.h"

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "rooms/spawn_registry.h"
#include "shared/safe_zones.h"
#include "shared/tags.h"

namespace game {

// The pointer refers to the registry's own vector, so use it at once and do not keep it; null
// means no live registry.
const std::vector<wy::ObjectRef>* aitrigger1::points() const {
  auto* r = SpawnGameManagerMonster::Instance(world());
  return r ? &r->spawnPoints : nullptr;
}

const std::vector<wy::ObjectRef>* aitrigger2::points() const {
  auto* r = SpawnGameManagerMonster::Instance(world());
  return r ? &r->spawnPoints2 : nullptr;
}

void SafeZone::on_trigger_enter(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  auto& net = world().get<wy::Network>();
  // Only the master goes on, so one entry does not make every client send the call.
  if (!net.is_master_client()) return;
  if (auto* view = object().get_component<wy::NetworkView>()) {
    view->rpc(safe_zone::kDropCall, wy::RpcTarget::all);
  } else {
    world().log().warn("{}: no network view; monsters are cleared on this client only", describe_location());
    Drop();
  }
}

void SafeZone::Drop() {
  auto& net = world().get<wy::Network>();
  // Any member could send it; only the master's call (or its own, inline) clears monsters.
  const int sender = net.rpc_sender();
  // Zero is let through for the direct call in on_trigger_enter.
  if (sender != 0 && sender != net.master_actor()) {
    world().log().warn("{}: Drop from actor {} ignored; only the master clears monsters", describe_location(), sender);
    return;
  }
  for (wy::SceneObject* z : world().find_all_with_tag(tag::Zombie)) {
    // The master's own monsters go everywhere, and from what a later joiner is replayed.
    const auto* view = z->get_component<wy::NetworkView>();
    // The network destroy is tried only on the master and only for monsters it created. If any
    // condition or the destroy itself fails, the monster is removed locally below.
    if (net.is_master_client() && view && view->networked() && view->creator_actor() == net.local_actor() &&
        net.destroy(*z))
      continue;
    world().destroy(*z);
  }
}

void SafeZone::on_trigger_exit(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  // Each exit starts its own routine, so two players leaving lead to two spawn attempts.
  start_routine(spawn_later());
}

wy::Routine SafeZone::spawn_later() {
  co_await wy::wait_seconds(safe_zone::kRespawnDelay);
  spawn();
}

void SafeZone::spawn() {
  auto& net = world().get<wy::Network>();
  // The master is checked after the delay, not at the exit, so whoever is master at that moment
  // creates the monster.
  if (!net.is_master_client()) return;
  // The negative test comes first because -1 cast to size_t would be a huge index.
  if (i < 0 || static_cast<size_t>(i) >= AllCharacters.size() || AllCharacters[static_cast<size_t>(i)].empty()) {
    world().log().warn("{}: no monster template at index {} of AllCharacters ({} listed); nothing is created",
                       describe_location(), i, AllCharacters.size());
    return;
  }
  const std::vector<wy::ObjectRef>* list = points();
  if (!list || list->empty()) {
    world().log().warn("{}: no SpawnGameManagerMonster with {} in the scene; nothing is created", describe_location(),
                       points_name());
    return;
  }
  const int n = static_cast<int>(list->size());
  wy::SceneObject* point = (*list)[static_cast<size_t>(world().random().range(0, n))].get();
  if (!point || point->destroyed()) {
    world().log().warn("{}: the drawn point of {} is gone; nothing is created", describe_location(), points_name());
    return;
  }
  // controller keeps just the latest monster; Drop does not use it and finds monsters by tag.
  controller = net.instantiate(AllCharacters[static_cast<size_t>(i)].resource, point->position(), point->rotation());
}

}  // namespace game
