/*
 * Makes lights trail a camera and lets objects be picked up by key or by tap. The three light
 * followers share follow_step: two run it from their own tick, the third when the call sent by its
 * owner arrives. WeaponPick works in a fixed order each tick: a raycast updates canGrab and wp,
 * then the keys act on them through PickUp and Drop. Those two switch physics settings on the
 * component's own object as well as on the item held in currentWeapon.
 */
#include "player/held_extras.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "shared/held_items.h"

namespace game {

// For example, from (2, 0, 0) to (0, 4, 0) at t 0.5 the length is 3 and the direction lies at 45
// degrees, giving about (2.12, 2.12, 0).
wy::Vec3 slerp_vector(wy::Vec3 a, wy::Vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = a.length(), lb = b.length();
  const float len = la + (lb - la) * t;
  // A vector near the origin has no usable direction, so a straight blend is returned before the
  // divisions below.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const wy::Vec3 da = a / la, db = b / lb;
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
  // NaN.
  const float d = std::clamp(wy::dot(da, db), -1.0f, 1.0f);
  const float theta = std::acos(d);
  // Nearly equal directions would make the sine used as divisor below almost zero; a straight
  // blend, normalized again, is just as close at this angle.
  if (theta < 1e-4f) return (da + (db - da) * t).normalized() * len;
  wy::Vec3 axis_b = db;
  float sin_theta = std::sin(theta);
  if (sin_theta < 1e-4f) {
    // Opposite directions: any great circle will do; take one through a perpendicular.
    wy::Vec3 perp = wy::cross(da, std::abs(da.x) < 0.9f ? wy::Vec3{1, 0, 0} : wy::Vec3{0, 1, 0}).normalized();
    // The first half swings from da to perp, the second from perp to db. At t 0.5 both formulas
    // yield perp, so the halves join without a jump.
    const wy::Vec3 dir = t < 0.5f ? da * std::cos(t * 3.14159265f) + perp * std::sin(t * 3.14159265f)
                                  : db * std::cos((1 - t) * 3.14159265f) + perp * std::sin((1 - t) * 3.14159265f);
    return dir.normalized() * len;
  }
  const wy::Vec3 dir = da * (std::sin((1 - t) * theta) / sin_theta) + axis_b * (std::sin(t * theta) / sin_theta);
  return dir.normalized() * len;
}

// The fraction applies per call and is not scaled by frame time, so calling more often makes the
// light catch up faster. At 0 the light stays where it is, at 1 it lands on the camera.
void follow_step(wy::SceneObject& light, const wy::SceneObject& cam, float t) {
  light.set_position(slerp_vector(light.position(), cam.position(), t));
  light.set_rotation(wy::slerp(light.rotation(), cam.rotation(), t));
}

// ---- light followers

void cameratarget::describe(wy::TypeBuilder<cameratarget>& t) {
  t.field("lightT", &cameratarget::lightT);
  t.field("camT", &cameratarget::camT);
  t.field("t", &cameratarget::t);
}

void cameratarget::on_tick() {
  if (lightT && camT) follow_step(*lightT.get(), *camT.get(), t);
}

void lighttransform::describe(wy::TypeBuilder<lighttransform>& t) {
  t.field("lightC", &lighttransform::lightC);
  t.field("lightT", &lighttransform::lightT);
  t.field("camT", &lighttransform::camT);
  t.field("t", &lighttransform::t);
}

void lighttransform::on_first_tick() {
  // The result replaces whatever the fields held; if the object is not found, lightT becomes null
  // and on_tick does nothing.
  wy::SceneObject* spot = world().find(held::kFollowerSpot);
  lightC = spot ? spot->get_component<wy::Light>() : nullptr;
  lightT = spot;
}

void lighttransform::on_tick() {
  if (lightT && camT) follow_step(*lightT.get(), *camT.get(), t);
}

void lighttransform1::describe(wy::TypeBuilder<lighttransform1>& t) {
  t.field("lightC", &lighttransform1::lightC);
  t.field("lightT", &lighttransform1::lightT);
  t.field("camT", &lighttransform1::camT);
  t.field("t", &lighttransform1::t);
  t.field("flashlight", &lighttransform1::flashlight);
  t.receiver(std::string(held::kLightCall), &lighttransform1::Light);
}

// The view may sit on a parent object. Nothing is moved here: the owner's own light also follows
// through the call, like the copies on other clients.
void lighttransform1::on_tick() {
  auto* v = object().get_component_in_parent<wy::NetworkView>(true);
  if (v && v->is_mine()) v->rpc(held::kLightCall, wy::RpcTarget::all);
}

void lighttransform1::Light() {
  if (wy::Light* l = lightC.get()) l->intensity = held::kFollowerIntensity;
  if (lightT && camT) follow_step(*lightT.get(), *camT.get(), t);
  if (wy::SceneObject* f = flashlight.get()) f->set_active(true);
}

// ---- desktop pick-ups

void WeaponPick::describe(wy::TypeBuilder<WeaponPick>& t) {
  using W = WeaponPick;
  t.field("equipPosition", &W::equipPosition);
  t.field("distance", &W::distance);
  t.field("currentWeapon", &W::currentWeapon);
  t.field("wp", &W::wp);
  t.field("realPosition", &W::realPosition);
  t.field("realRotation", &W::realRotation);
  t.field("rig", &W::rig);
  t.field("camera", &W::camera);
  t.field("PV", &W::PV);
  t.field("canGrab", &W::canGrab);
  t.field("button", &W::button);
  t.field("buttonoff", &W::buttonoff);
  t.method("LaunchProjectile", &W::LaunchProjectile);
}

void WeaponPick::on_first_tick() {
  for (wy::ObjectRef* o : {&button, &buttonoff})
    if (wy::SceneObject* s = o->get()) s->set_active(false);
  // The string matches the name registered in describe, so both must be renamed together. Until
  // the delayed call runs, rig and equipPosition keep the values they were given.
  invoke("LaunchProjectile", 1);
}

void WeaponPick::LaunchProjectile() {
  wy::SceneObject* r = world().find(held::kCameraRigObject);
  rig = r ? r->get_component<wy::IkRig>() : nullptr;
  equipPosition = world().find(held::kDestinationObject);
}

void WeaponPick::on_tick() {
  if (!PV || !PV->is_mine()) return;
  // Must come first: it hides the grab button and refreshes canGrab, and the block below shows the
  // button again only while grabbing is possible.
  CheckWeapons();
  const wy::Input& in = world().get<wy::Input>();
  if (canGrab) {
    if (wy::SceneObject* b = button.get()) b->set_active(true);
    if (in.key_down(wy::KeyCode::e)) {
      // Releasing the old item first restores its collider and body; PickUp then overwrites
      // currentWeapon, and the old item could no longer be reached through it.
      if (currentWeapon) Drop();
      PickUp();
    }
  }
  if (currentWeapon) {
    if (wy::SceneObject* b = buttonoff.get()) b->set_active(true);
    if (in.key_down(wy::KeyCode::g)) Drop();
  }
}

void WeaponPick::CheckWeapons() {
  if (wy::Camera* cam = wy::main_camera(world())) {
    const wy::SceneObject& c = cam->object();
    const auto hit = world().get<wy::PhysicsWorld>().raycast(c.position(), c.forward(), distance);
    if (!hit) {
      // wp keeps its last object on a miss; canGrab alone decides whether the E key does anything.
      canGrab = false;
    } else if (wy::SceneObject* o = hit->object(); o && o->tag() == held::kCameraFree) {
      canGrab = true;
      wp = o;
    }
  }
  if (wy::SceneObject* b = button.get()) b->set_active(false);
}

void WeaponPick::PickUp() {
  wy::SceneObject* at = equipPosition.get();
  if (at) object().set_pose(at->position(), at->rotation());
  if (auto* body = object().get_component<wy::RigidBody>()) {
    // Together with gravity switched off this keeps the object from sinking while held. Drop
    // clears all constraints and turns gravity on again.
    body->set_constraints(wy::freeze_position_y | wy::freeze_rotation_y);
    body->set_use_gravity(false);
  }
  if (wy::SceneObject* b = buttonoff.get()) b->set_active(true);
  if (wy::SceneObject* c = camera.get()) c->set_tag(std::string(held::kCameraOffTag));
  currentWeapon = wp;
  wy::SceneObject* w = currentWeapon.get();
  // The changes to the component's own object above stand even when there is no item to take.
  if (!w) return;
  if (at) w->set_position(at->position());
  w->set_local_euler_angles({0, 0, 0});
  // A kinematic body ignores forces, and a trigger box no longer pushes other bodies away, so the
  // held item does not disturb its surroundings. Drop reverses both.
  if (auto* body = w->get_component<wy::RigidBody>()) body->set_kinematic(true);
  if (auto* box = w->get_component<wy::BoxCollider>()) box->set_trigger(true);
}

void WeaponPick::Drop() {
  if (auto* body = object().get_component<wy::RigidBody>()) {
    body->set_constraints(wy::constraints_none);
    body->set_use_gravity(true);
  }
  if (wy::SceneObject* b = buttonoff.get()) b->set_active(false);
  // Puts on the tag that CheckWeapons accepts, so the object can be grabbed again.
  if (wy::SceneObject* c = camera.get()) c->set_tag(std::string(held::kCameraFree));
  if (wy::SceneObject* w = currentWeapon.get()) {
    w->set_parent(nullptr, true);
    if (auto* box = w->get_component<wy::BoxCollider>()) box->set_trigger(false);
    if (auto* body = w->get_component<wy::RigidBody>()) body->set_kinematic(false);
  }
  // Cleared last because the steps above reach the item through it; on_tick reads null as empty
  // hands.
  currentWeapon = nullptr;
}

void WeaponPick::on_stream(wy::NetStream& s) {
  if (s.is_writing()) {
    s.write(object().position());
    s.write(object().rotation());
    return;
  }
  // Read and kept; the object does not move with them.
  wy::Vec3 p;
  wy::Quat q;
  // Both values must arrive before either field changes, so a short stream leaves the last
  // complete pose in place.
  if (!s.read(p) || !s.read(q)) return;
  realPosition = p;
  realRotation = q;
}

void pickup::describe(wy::TypeBuilder<pickup>& t) { t.field("theDest", &pickup::theDest); }

// Gravity goes off first so that a body does not fall away from its new place. The position comes
// from theDest, while the parent is found separately by name, so the two may be different objects.
void pickup::on_tap() {
  if (auto* body = object().get_component<wy::RigidBody>()) body->set_use_gravity(false);
  if (wy::SceneObject* d = theDest.get()) object().set_position(d->position());
  object().set_parent(world().find(held::kDestinationObject), true);
}

}  // namespace game
