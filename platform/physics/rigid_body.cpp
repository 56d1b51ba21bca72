/*
 * Connects the rigid body component to its Bullet body, reached through proxy_. Velocity setters
 * and pushes ask movable for a body that may be pushed, wake it, then copy the resulting
 * velocities into the component and the proxy's synced fields. Velocity reads use those copies, so
 * a change made to the Bullet body here must refresh both.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/world.h"
#include "platform/physics/detail/bullet_world.h"

namespace wy {

using detail::bt;
using detail::wy_vec;

RigidBody::~RigidBody() = default;

void RigidBody::on_enable() { world().get<PhysicsWorld>().add_body(*this); }

// Without a proxy there is nothing to remove, and removal is also skipped when the world has no
// PhysicsWorld.
void RigidBody::on_disable() {
  if (!proxy_) return;
  if (auto* pw = world().find<PhysicsWorld>()) pw->remove_body(*this);
}

// All six axis bits must be set: 14 | 112 is 126, while 36 & 126 stays 36 and does not qualify.
bool RigidBody::follows_transform() const {
  return is_kinematic_ || (constraints_ & freeze_all) == freeze_all;
}

void RigidBody::set_use_gravity(bool on) { use_gravity_ = on; }
void RigidBody::set_kinematic(bool on) { is_kinematic_ = on; }
void RigidBody::set_constraints(int bits) { constraints_ = bits; }

Vec3 RigidBody::world_center_of_mass() const { return object().transform_point(center_of_mass_); }

namespace {
// Bodies that are not simulated right now (or follow their transform) take no pushes.
btRigidBody* movable(detail::BodyProxy* p) {
  if (!p) return nullptr;
  // A body enabled this frame is built on first use, so an early push is not lost.
  if (!p->rb || !p->in_world) p->impl->sync_for_query();
  // Tested again because the sync may still leave no body in the world; callers treat null as "do
  // not push".
  if (!p->rb || !p->in_world || p->config.follower) return nullptr;
  return p->rb.get();
}
}  // namespace

void RigidBody::set_velocity(Vec3 v) {
  // Stored before the lookup, so the request stays in the component even when no body can be
  // pushed.
  velocity_ = v;
  if (btRigidBody* rb = movable(proxy_)) {
    // Frozen axes keep their speed at zero, whatever is asked.
    rb->setLinearVelocity(bt(v) * rb->getLinearFactor());
    rb->activate(true);
    // Read back to pick up the axis factors: asking for (1, 2, 3) with y frozen leaves (1, 0, 3).
    velocity_ = wy_vec(rb->getLinearVelocity());
    proxy_->synced_velocity = velocity_;
  }
}

void RigidBody::set_angular_velocity(Vec3 w) {
  angular_velocity_ = w;
  if (btRigidBody* rb = movable(proxy_)) {
    rb->setAngularVelocity(bt(w) * rb->getAngularFactor());
    rb->activate(true);
    angular_velocity_ = wy_vec(rb->getAngularVelocity());
    proxy_->synced_angular = angular_velocity_;
  }
}

Vec3 RigidBody::point_velocity(Vec3 world_point) const {
  // Spin acts about the centre of mass, not the object's origin: (0, 2, 0) at offset (1, 0, 0)
  // adds (0, 0, -2).
  return velocity_ + cross(angular_velocity_, world_point - world_center_of_mass());
}

namespace {
// The body's velocities are mirrored into the component so reflection reads them; keep
// the mirror in step after an immediate change.
void mirror(RigidBody& b, detail::BodyProxy& p, btRigidBody& rb, Vec3& vel, Vec3& ang) {
  (void)b;
  vel = wy_vec(rb.getLinearVelocity());
  ang = wy_vec(rb.getAngularVelocity());
  p.synced_velocity = vel;
  p.synced_angular = ang;
}
}  // namespace

void RigidBody::add_force(Vec3 f, ForceMode mode) {
  btRigidBody* rb = movable(proxy_);
  if (!rb) return;
  // Mass comes from the simulation, which has already sanitised the scene value.
  float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
  // Bullet divides by mass, so the mass-independent modes multiply by it first: at mass 2, an
  // acceleration of 3 becomes a force of 6. Forces wait for the step; impulses change velocity at
  // once.
  switch (mode) {
    case ForceMode::force: rb->applyCentralForce(bt(f)); break;
    case ForceMode::acceleration: rb->applyCentralForce(bt(f * m)); break;
    case ForceMode::impulse: rb->applyCentralImpulse(bt(f)); break;
    case ForceMode::velocity_change: rb->applyCentralImpulse(bt(f * m)); break;
  }
  rb->activate(true);
  mirror(*this, *proxy_, *rb, velocity_, angular_velocity_);
}

void RigidBody::add_relative_force(Vec3 f, ForceMode mode) {
  add_force(object().transform_direction(f), mode);
}

void RigidBody::add_force_at_position(Vec3 f, Vec3 point, ForceMode mode) {
  btRigidBody* rb = movable(proxy_);
  if (!rb) return;
  float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
  // The lever arm runs from the centre of mass in world axes, so an off-centre push also turns the
  // body.
  btVector3 rel = bt(point) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::force: rb->applyForce(bt(f), rel); break;
    case ForceMode::acceleration: rb->applyForce(bt(f * m), rel); break;
    case ForceMode::impulse: rb->applyImpulse(bt(f), rel); break;
    case ForceMode::velocity_change: rb->applyImpulse(bt(f * m), rel); break;
  }
  rb->activate(true);
  mirror(*this, *proxy_, *rb, velocity_, angular_velocity_);
}

void RigidBody::add_torque(Vec3 t, ForceMode mode) {
  btRigidBody* rb = movable(proxy_);
  if (!rb) return;
  switch (mode) {
    case ForceMode::force: rb->applyTorque(bt(t)); break;
    case ForceMode::impulse: rb->applyTorqueImpulse(bt(t)); break;
    case ForceMode::acceleration:
    case ForceMode::velocity_change: {
      // Mass-independent: scale by the inertia so the result is an angular acceleration.
      btVector3 inv = rb->getInvInertiaDiagLocal();
      btMatrix3x3 basis = rb->getWorldTransform().getBasis();
      // The inertia diagonal holds only in the body's own axes, hence the turn into them and back.
      // Dividing by the inverse multiplies by the inertia; an axis with zero inverse gets no
      // torque instead of a division by zero.
      btVector3 local = basis.transpose() * bt(t);
      btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                       inv.z() > 0 ? local.z() / inv.z() : 0);
      btVector3 world = basis * scaled;
      if (mode == ForceMode::acceleration) rb->applyTorque(world);
      else rb->applyTorqueImpulse(world);
      break;
    }
  }
  rb->activate(true);
  mirror(*this, *proxy_, *rb, velocity_, angular_velocity_);
}

void RigidBody::add_relative_torque(Vec3 t, ForceMode mode) {
  add_torque(object().transform_direction(t), mode);
}

bool RigidBody::is_sleeping() const {
  return proxy_ && proxy_->rb && proxy_->rb->getActivationState() == ISLAND_SLEEPING;
}

// Bypasses movable, so it does not build a pending body and does not exclude one that follows its
// transform.
void RigidBody::wake_up() {
  if (proxy_ && proxy_->rb) proxy_->rb->activate(true);
}

}  // namespace wy
