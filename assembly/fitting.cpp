// Fitting a carried part at its fit point: the fit handlers and fit receivers, one routine
// each, driven by the fit table.
#include "assembly/mission_complite.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "shared/tags.h"

namespace game {

using wy::SceneObject;

void MissionComplite::fit(const FitRow& row) {
  if (PV) PV->rpc(row.fit_call, wy::RpcTarget::all);
  if (button)
    if (wy::Image* img = button->target_image()) img->set_enabled(false);
  if (buttonWheels) {
    buttonWheels->object().set_active(false);
    buttonWheels->remove_listener(*this, row.drop_handler);
  }
}

void MissionComplite::fitted(const FitRow& row) {
  SceneObject* obj = part(row.part);
  if (!obj) return;
  auto* body = obj->get_component<wy::RigidBody>();
  switch (row.collider) {
    case FitCollider::none: break;
    case FitCollider::box_solid:
      if (auto* c = obj->get_component<wy::BoxCollider>()) c->set_trigger(false);
      break;
    case FitCollider::mesh_solid:
      if (auto* c = obj->get_component<wy::MeshCollider>()) c->set_trigger(false);
      break;
    case FitCollider::mesh_on:
      if (auto* c = obj->get_component<wy::MeshCollider>()) c->set_enabled(true);
      break;
  }
  if (body) {
    body->set_kinematic(false);
    body->set_use_gravity(true);
    body->set_constraints(wy::constraints_none);
  }
  obj->set_parent(nullptr, true);
  carried_flag(row.part) = false;
  // The fit event is consumed by the relays bound to this client's own player, so it is raised
  // only there; a copy of another player would keep it set for ever.
  if (is_local_player()) {
    fit_event(row.part) = true;
    if (row.sets_work_barrel) WorkBarrelActive = true;
  }
  ruka = true;

  switch (row.end) {
    case EndState::parked:
      obj->set_position({0, 0, 0});
      break;
    case EndState::car:
    case EndState::car_untagged:
    case EndState::engine: {
      SceneObject* host = row.end == EndState::engine ? part(Part::engine) : car();
      if (host) obj->set_parent(host, true);
      else world().log().warn("{}: \"{}\": {} is not found; the part is hidden where it is", describe_location(),
                              row.fit_call, row.end == EndState::engine ? "the engine assembly" : "the car");
      obj->set_active(false);
      if (row.end != EndState::car) obj->set_tag(std::string(tag::Untagged));
      break;
    }
    case EndState::hidden:
      obj->set_active(false);
      break;
    case EndState::in_place:
      break;
  }
  part_event(*obj);
}

}  // namespace game
