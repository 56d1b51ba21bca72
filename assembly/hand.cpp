// Taking, carrying and dropping loose parts: the pick handlers and claim receivers, the drop
// handlers and drop receivers, one routine each, driven by the part, claim and drop tables.
#include "assembly/loose_parts.h"
#include "assembly/mission_complite.h"
#include "assembly/partners.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace game {

using wy::SceneObject;

void MissionComplite::pick(Part p) {
  const PartRow& row = part_row(p);
  SceneObject* obj = part(p);
  if (!obj) return;  // not found yet: nothing is sent, no flag changes
  const auto* view = obj->get_component<wy::NetworkView>();
  if (!view || !view->networked() || !PV) {
    world().log().warn("{}: {} cannot take {}: {}", describe_location(), row.picks()[0].handler, obj->path(),
                       PV ? "the part has no network view" : "the player has no network view");
    return;
  }
  // Runs our own claim receiver at once: the part is in the hand when this returns.
  PV->rpc(claim_row(row.claim).name, wy::RpcTarget::all, view->id());
  carried_flag(p) = true;
  for (std::string_view cleared : row.clears())
    if (bool* f = flag(cleared)) *f = false;
  if (buttonWheels) buttonWheels->object().set_active(true);
}

void MissionComplite::claim(ClaimCall call, int view_id) {
  const ClaimCallRow& rule = claim_row(call);
  // Only one of the world's loose parts, through the claim call of its own row, goes into a
  // hand: anything else (another player, the car, a part of another claim) is refused.
  const std::optional<Part> known = world().get<LooseParts>().part_of_view(view_id);
  if (!known || part_row(*known).claim != call) {
    world().log().warn("{}: \"{}\" with view {} refused: not a loose part taken by that call",
                       describe_location(), rule.name, view_id);
    return;
  }
  wy::NetworkView* view = world().get<wy::Network>().find_view(view_id);
  if (!view) return;
  SceneObject& obj = view->object();
  hold(*known, call, obj);
  part_event(obj);
}

void MissionComplite::hold(Part p, ClaimCall call, SceneObject& obj) {
  const ClaimCallRow& rule = claim_row(call);
  // Taken from another player's hand: that hand is free again on every client.
  if (MissionComplite* holder = other_holder(obj)) holder->let_go(p);
  wy::ObjectRef* anchor_field = object_field(rule.anchor);
  SceneObject* anchor = anchor_field ? anchor_field->get() : nullptr;
  if (!anchor) {
    world().log().warn("{}: \"{}\": the anchor {} is not set", describe_location(), rule.name, rule.anchor);
    return;
  }
  if (rule.activates) obj.set_active(true);
  obj.set_parent(anchor, true);
  obj.set_pose(anchor->position(), anchor->rotation());
  auto* body = obj.get_component<wy::RigidBody>();
  if (body) {
    body->set_constraints(wy::freeze_all);
    body->set_use_gravity(false);
  }
  if (rule.collider == ClaimCollider::mesh_disabled) {
    if (auto* c = obj.get_component<wy::MeshCollider>()) c->set_enabled(false);
  } else if (rule.collider == ClaimCollider::box_disabled) {
    if (auto* c = obj.get_component<wy::BoxCollider>()) c->set_enabled(false);
  }
  obj.set_local_euler_angles({0, 180, 0});
  if (rule.interpolation_none && body) body->set_interpolation(wy::Interpolation::none);
  ruka = false;
  // Told at once: a drop arriving in the same frame would leave the car relay nothing to see.
  if (p == Part::Benz)
    if (wy::Component* relay = car_relay()) relay->call_method(kCanisterTakenMethod, PV ? PV->owner_actor() : 0);
  if (p == Part::Barrel)
    if (wy::Component* gauge = wy::find_component_named(world(), kOilGaugeType))
      gauge->call_method(kBarrelTakenMethod, PV ? PV->owner_actor() : 0);
}

void MissionComplite::drop(Part p) {
  const PartRow& row = part_row(p);
  if (buttonWheels) {
    buttonWheels->remove_listener(*this, row.drop_handler);
    if (drop_variant_row(row.drop).handler_hides_image_only) {
      if (wy::Image* img = buttonWheels->target_image()) img->set_enabled(false);
    } else {
      buttonWheels->object().set_active(false);
    }
  }
  if (PV) PV->rpc(row.drop_call, wy::RpcTarget::all);
}

void MissionComplite::drop_received(Part p) {
  SceneObject* obj = part(p);
  if (!obj) return;
  // A drop lets go of this player's own hand only: a part another player's claim took
  // meanwhile (the two calls crossed on the wire) stays in that hand on every client.
  if (other_holder(*obj)) let_go(p);
  else release(p, *obj, {});
  part_event(*obj);
}

MissionComplite* MissionComplite::holder_of(const SceneObject& obj) {
  for (const SceneObject* o = obj.parent(); o; o = o->parent())
    if (auto* m = o->get_component<MissionComplite>()) return m;
  return nullptr;
}

MissionComplite* MissionComplite::other_holder(const SceneObject& obj) const {
  MissionComplite* m = holder_of(obj);
  return m == this ? nullptr : m;
}

void MissionComplite::let_go(Part p) {
  carried_flag(p) = false;
  ruka = true;
  if (is_local_player() && buttonWheels) buttonWheels->object().set_active(false);
}

void MissionComplite::release(Part p, SceneObject& obj, ReleaseOptions options) {
  const DropVariantRow& v = drop_variant_row(part_row(p).drop);
  if (options.guard && v.ignored_while_fitted && fit_event(p)) return;
  auto* body = obj.get_component<wy::RigidBody>();
  auto* mesh = obj.get_component<wy::MeshCollider>();
  auto* box = obj.get_component<wy::BoxCollider>();
  if (v.activate_first) obj.set_active(true);
  if (v.interpolate_first && body) body->set_interpolation(wy::Interpolation::interpolate);
  if (v.enable == DropCollider::mesh && mesh) mesh->set_enabled(true);
  if (v.enable == DropCollider::box && box) box->set_enabled(true);
  if (body) body->set_kinematic(false);
  if (v.solid == DropSolid::mesh_in_body_step && mesh) mesh->set_trigger(false);
  if (v.solid == DropSolid::box_in_body_step && box) box->set_trigger(false);
  if (body) {
    body->set_use_gravity(true);
    body->set_constraints(wy::constraints_none);
  }
  obj.set_parent(nullptr, true);  // it falls from where it was held
  carried_flag(p) = false;
  if (v.solid == DropSolid::mesh_after_flag && mesh) mesh->set_trigger(false);
  if (v.clears_fit_event) fit_event(p) = false;
  // The drop button is this client's own: only its own player's drop hides it.
  if (options.hud && is_local_player() && buttonWheels) buttonWheels->object().set_active(false);
  ruka = true;
}

void MissionComplite::release_hanging_parts() {
  LooseParts& parts = world().get<LooseParts>();
  for (SceneObject* anchor : {headtarget.get(), ZadTrigger3.get()}) {
    if (!anchor) continue;
    const auto children = anchor->children();
    for (SceneObject* child : children)
      if (const std::optional<Part> p = parts.part_of(*child)) release(*p, *child, {.hud = false, .guard = false});
  }
}

void MissionComplite::on_player_left(const wy::NetPlayer& who) {
  // The leaver's player object goes right after this notice, and with it whatever hangs from
  // its anchors: the parts are let go first so they stay in the world to be taken again.
  if (!PV || PV->creator_actor() != who.actor) return;
  release_hanging_parts();
  // No leaving call will come from him: his rear place opens again and his figures go.
  for (Seat s : {Seat::rear1, Seat::rear2})
    if (seat_flags[static_cast<std::size_t>(s)]) set_seat_flag(s, false);
  for (std::size_t g = 0; g < figures_shown_.size(); ++g)
    if (figures_shown_[g]) show_figure(static_cast<int>(g + 1), false);
}

}  // namespace game
