// The hold and release poses every claim and drop receiver applies, and the tap ray both
// components cast.
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "player/held_items.h"

namespace game {

namespace {
std::string_view held_tag(held::Item which) { return which == held::Item::camera ? held::kCameraHeld : held::kLightHeld; }
std::string_view free_tag(held::Item which) { return which == held::Item::camera ? held::kCameraFree : held::kLightFree; }
}  // namespace

void hold_pose(wy::SceneObject& item, wy::SceneObject& hold_point, held::Item which, wy::IkRig* rig) {
  item.set_parent(&hold_point, true);
  item.set_pose(hold_point.position(), hold_point.rotation());
  item.set_local_euler_angles({0, held::kHeldYaw, 0});
  if (auto* body = item.get_component<wy::RigidBody>()) {
    body->set_constraints(wy::freeze_all);
    body->set_use_gravity(false);
    body->set_kinematic(true);
    // Dropped again, it falls from rest, not at the speed of its last fall.
    body->set_velocity({});
    body->set_angular_velocity({});
  }
  if (auto* box = item.get_component<wy::BoxCollider>()) box->set_trigger(true);
  item.set_tag(std::string(held_tag(which)));
  if (rig) rig->set_weight(1);
}

void release_pose(wy::SceneObject& item, held::Item which, wy::IkRig* rig) {
  if (auto* body = item.get_component<wy::RigidBody>()) {
    body->set_kinematic(false);
    body->set_constraints(wy::constraints_none);
    body->set_use_gravity(true);
  }
  if (auto* box = item.get_component<wy::BoxCollider>()) box->set_trigger(false);
  item.set_parent(nullptr, true);  // it falls from where it was held
  item.set_tag(std::string(free_tag(which)));
  if (rig) rig->set_weight(0);
}

wy::SceneObject* tapped_object(wy::World& w, float length) {
  const auto& touches = w.get<wy::Input>().touches();
  if (touches.empty() || touches.front().phase != wy::TouchPhase::began) return nullptr;
  wy::Camera* cam = wy::main_camera(w);
  if (!cam) return nullptr;
  const wy::Vec2 at = touches.front().position;
  const auto hit = w.get<wy::PhysicsWorld>().raycast(cam->screen_point_to_ray({at.x, at.y, 0}), length);
  return hit ? hit->object() : nullptr;
}

}  // namespace game
