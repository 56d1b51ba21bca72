// The master's verdict on crossing takes: counted events and the holder it tells everyone.
#include <fmt/format.h>

#include "assembly/claim_order.h"
#include "assembly/loose_parts.h"
#include "assembly/mission_complite.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace game {
namespace {

int actor_of(const MissionComplite* hand) { return hand && hand->PV ? hand->PV->owner_actor() : 0; }

// The copy of the player `actor` plays, or of this client's own player for actor 0.
MissionComplite* hand_of(wy::World& w, int actor) {
  for (MissionComplite* m : w.find_components<MissionComplite>(true))
    if (m->PV && (actor == 0 ? m->PV->is_mine() : m->PV->owner_actor() == actor)) return m;
  return nullptr;
}

}  // namespace

void MissionComplite::part_event(wy::SceneObject& obj) {
  const int events = bump_part_events(obj);
  auto& net = world().get<wy::Network>();
  if (!net.is_master_client()) return;
  const auto* view = obj.get_component<wy::NetworkView>();
  MissionComplite* own = hand_of(world(), 0);
  if (!view || !own || !own->PV) return;
  own->PV->rpc(kSettleClaimCall, wy::RpcTarget::all,
               format_verdict({view->id(), events, actor_of(holder_of(obj))}));
}

void MissionComplite::settle_claim(const std::string& text) {
  auto& net = world().get<wy::Network>();
  if (net.rpc_sender() != net.master_actor()) {
    world().log().warn("{}: \"{}\" from actor {}, who is not the master, ignored", describe_location(),
                       kSettleClaimCall, net.rpc_sender());
    return;
  }
  const std::optional<ClaimVerdict> v = parse_verdict(text);
  const std::optional<Part> p = v ? world().get<LooseParts>().part_of_view(v->view) : std::nullopt;
  wy::NetworkView* view = p ? net.find_view(v->view) : nullptr;
  if (!view) {
    world().log().warn("{}: \"{}\" \"{}\" names no loose part; ignored", describe_location(), kSettleClaimCall, text);
    return;
  }
  wy::SceneObject& obj = view->object();
  // Another event on the part is still on its way here or to the master: its word follows.
  if (part_events(obj) != v->events) return;
  MissionComplite* current = holder_of(obj);
  if (actor_of(current) == v->holder) return;
  if (v->holder == 0) {
    current->release(*p, obj, {.guard = false});
    return;
  }
  MissionComplite* holder = hand_of(world(), v->holder);
  if (!holder) return;
  holder->hold(*p, part_row(*p).claim, obj);
  if (holder->is_local_player()) {
    holder->carried_flag(*p) = true;
    if (holder->buttonWheels) holder->buttonWheels->object().set_active(true);
  }
}

}  // namespace game
