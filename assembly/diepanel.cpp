/*
 * Swaps a seated player's walking body for the figure of his seat on every client. On the owner's
 * copy, die schedules a delayed sender for each seat flag that is set. The sender issues that
 * seat's remote call, and the receiver hides the body and shows the figure. One index into kSeats
 * ties sender, call and figure group together.
 */
#include "assembly/diepanel.h"

#include "assembly/mission_complite.h"
#include "assembly/partners.h"
#include "assembly/pvcartag.h"
#include "platform/core/world.h"
#include "shared/layers.h"
#include "shared/remote_calls.h"
#include "shared/seats.h"
#include "shared/tags.h"

namespace game {

static_assert(kSeatFigureCalls.size() == kSeats.size());

void diepanel::describe(wy::TypeBuilder<diepanel>& t) {
  t.field("player", &diepanel::player);
  t.field("MyPlayer", &diepanel::MyPlayer);
  t.field("PV", &diepanel::PV);
  t.field("missionComplite", &diepanel::missionComplite);
  t.field("pvCartag", &diepanel::pvCartag);
  t.method("die", &diepanel::die);
  // The index is captured by value because the handlers run after this loop has ended; die reaches
  // the senders by the names registered here.
  for (std::size_t s = 0; s < kSeats.size(); ++s) {
    t.method_call(std::string(kSeats[s].figure_sender), [s](diepanel& d) { d.send_figure(s); });
    t.receiver_call(std::string(kSeats[s].figure_call), [s](diepanel& d) { d.show_figure(s); });
  }
}

// Fills only empty references, so a partner missing at creation is picked up on a later physics
// tick and one already set stays.
void diepanel::take_partners() {
  if (!PV) PV = object().get_component<wy::NetworkView>();
  if (!missionComplite && player) missionComplite = player->get_component<MissionComplite>();
}

void diepanel::on_create() { take_partners(); }

void diepanel::on_physics_tick() {
  take_partners();
  if (pvCartag) return;
  if (wy::SceneObject* car = world().find_with_tag(tag::PVCAR))
    pvCartag = dynamic_cast<PVCARTAG*>(component_named(*car, kCarRelayType));
}

void diepanel::die() {
  // The call goes to all clients, so a send from every copy would repeat it.
  if (!PV || !PV->is_mine()) return;
  if (!missionComplite) {
    world().log().warn("{}: die: `missionComplite` is not set; no figure shows", describe_location());
    return;
  }
  // The flag of the seat just taken is set already: its receiver ran inside the send.
  for (std::size_t s = 0; s < kSeats.size(); ++s)
    if (missionComplite->seat_flags[s]) invoke(kSeats[s].figure_sender, kFigureDelay);
}

void diepanel::send_figure(std::size_t seat) {
  if (PV) PV->rpc(kSeats[seat].figure_call, wy::RpcTarget::all);
}

void diepanel::show_figure(std::size_t seat) {
  if (player) player->set_layer(layer::hidden);
  for (wy::SceneObject* part : walking_body(MyPlayer.get()))
    if (part) part->set_layer(layer::hidden);
  if (missionComplite) missionComplite->show_figure(kSeats[seat].figure_group, true);
  else world().log().warn("{}: \"{}\": `missionComplite` is not set; no figure shows", describe_location(),
                          kSeats[seat].figure_call);
}

}  // namespace game
