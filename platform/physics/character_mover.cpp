/*
 * Moves an upright capsule by sweeping it through the Bullet world. A move first pushes the
 * capsule out of anything it overlaps, then sweeps and slides along the displacement, and finally
 * writes the position back to the collision object and the scene object. The two callback structs
 * decide which contacts count, and MoveRun holds the start frame and limits for one move.
 * simple_move builds on move, adding a fall speed kept from call to call. The flags gathered on
 * the way decide whether the mover is grounded.
 */
#include "platform/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/detail/bullet_world.h"

namespace wy {

using namespace detail;

ColliderShape CharacterMover::shape() const {
  if (!std::isfinite(radius_) || !std::isfinite(height_) || radius_ <= 0 || height_ < 0) {
    warn_once("radius " + std::to_string(radius_) + " or height " + std::to_string(height_) +
              " is not a usable size; the mover takes no part");
    return {};
  }
  Vec3 sc = positive_scale();
  ColliderShape s;
  s.kind = ShapeKind::capsule;
  s.axis = 1;
  s.center = scale(center_, sc);
  s.radius = radius_ * std::max(sc.x, sc.z);
  s.height = std::max(height_ * sc.y, 2 * s.radius);
  return s;
}

namespace {

// What the mover runs into: solid colliders of colliding layers other than its own.
bool blocks(const PhysicsWorld::Impl& impl, const ColliderProxy& self, const ColliderProxy* p) {
  if (!p || p == &self || p->trigger()) return false;
  if (&p->collider->object() == &self.collider->object()) return false;
  return impl.collide(self.layer(), p->layer());
}

// Keeps the nearest blocking hit of a sweep. Returning m_closestHitFraction unchanged skips a hit
// without shortening the sweep. The two end points must differ, or motion cannot be normalized.
struct MoverSweep : btCollisionWorld::ClosestConvexResultCallback {
  MoverSweep(const PhysicsWorld::Impl& i, const ColliderProxy& s, const btVector3& a, const btVector3& b)
      : ClosestConvexResultCallback(a, b), impl(i), self(s), motion((b - a).normalized()) {}
  const PhysicsWorld::Impl& impl;
  const ColliderProxy& self;
  btVector3 motion;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self.standalone.get();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    // For a compound body Bullet puts the child index in m_triangleIndex, which proxy_of needs to
    // find the collider that was hit.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!blocks(impl, self, impl.proxy_of(r.m_hitCollisionObject, child))) return m_closestHitFraction;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the mover is already leaving do not hold it back.
    if (n.dot(motion) >= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
};

// Gathers one push that leads out of the blocking overlaps found by a contact test. Distances are
// negative while shapes overlap, so contacts at zero or more are skipped.
struct Penetrations : btCollisionWorld::ContactResultCallback {
  Penetrations(const PhysicsWorld::Impl& i, const ColliderProxy& s) : impl(i), self(s) {}
  const PhysicsWorld::Impl& impl;
  const ColliderProxy& self;
  btVector3 push{0, 0, 0};
  bool any = false;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self.standalone.get();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    float d = cp.getDistance();
    if (d >= 0) return 0;
    // Bullet may hand over the two objects in either order, and the push must point towards the
    // mover in both cases.
    const bool self_is_a = w0->getCollisionObject() == self.standalone.get();
    const ColliderProxy* other = impl.proxy_of_shape((self_is_a ? w1 : w0)->getCollisionShape());
    if (!blocks(impl, self, other)) return 0;
    // The normal points from B towards A.
    btVector3 n = self_is_a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    // Two floor contacts 0.03 and 0.05 deep then give a push of 0.05, not 0.08.
    btVector3 step = n * (-d);
    // Keep the largest push along each axis so several contacts do not add up twice.
    for (int i = 0; i < 3; ++i)
      if (std::fabs(step[i]) > std::fabs(push[i])) push[i] = step[i];
    any = true;
    return 0;
  }
};

// One move of a capsule through the world: its start frame, limits and the Bullet calls.
struct MoveRun {
  PhysicsWorld::Impl& impl;
  ColliderProxy& self;
  btTransform start;
  float cos_slope;
  float skin;

  btConvexShape* capsule() const { return static_cast<btConvexShape*>(self.shape.get()); }
  btTransform at(const btVector3& p) const {
    btTransform t = start;
    t.setOrigin(p);
    return t;
  }
  // The world does not refresh the bounds of inactive objects by itself, so they are updated with
  // the transform.
  void place(const btVector3& p) {
    self.standalone->setWorldTransform(at(p));
    impl.dyn.updateSingleAabb(self.standalone.get());
  }
  // Steps out of anything the mover was pushed into since the last move.
  void depenetrate(btVector3& pos) {
    // A push out of one collider can lead into another, so this tests again after each push, at
    // most four times.
    for (int i = 0; i < 4; ++i) {
      place(pos);
      Penetrations pen(impl, self);
      impl.dyn.contactTest(self.standalone.get(), pen);
      if (!pen.any) break;
      pos += pen.push;
    }
  }
  // Sweeps along the displacement, sliding along what it hits; returns the flags met.
  int slide(btVector3& pos, btVector3 remaining) {
    int flags = 0;
    const btVector3 original = remaining;
    // Five rounds bound the work in corners; a remainder shorter than about 1e-6 counts as done.
    for (int iter = 0; iter < 5 && remaining.length2() > 1e-12f; ++iter) {
      MoverSweep sweep(impl, self, pos, pos + remaining);
      impl.dyn.convexSweepTest(capsule(), at(pos), at(pos + remaining), sweep, 0);
      if (!sweep.hasHit()) {
        pos += remaining;
        break;
      }
      const float len = remaining.length();
      const btVector3 dir = remaining / len;
      // Stops a skin short of the hit: a move of 1 hitting at fraction 0.5 with skin 0.02 travels
      // 0.48. If the surface is nearer than the skin, the capsule stays put rather than backing
      // off.
      const float travel = std::max(0.0f, sweep.m_closestHitFraction * len - skin);
      pos += dir * travel;
      btVector3 n = sweep.m_hitNormalWorld.normalized();
      // The normal's y is the cosine of the surface's slope. With a limit of 45 degrees, 0.707 or
      // more counts as ground.
      if (n.y() >= cos_slope) flags |= move_below;
      else if (n.y() <= -0.7f) flags |= move_above;
      else flags |= move_sides;
      remaining = dir * (len - travel);
      // Takes out the part that points into the surface: (1,-1,0) left over on a flat floor
      // becomes (1,0,0).
      remaining -= n * remaining.dot(n);
      // Never slide back against the requested motion.
      if (remaining.dot(original) < 0) break;
    }
    return flags;
  }
  // Whether ground within the slope limit lies just below.
  bool ground_below(const btVector3& pos) {
    // Reaches two skins down because slide leaves a gap of about one skin above the ground.
    const btVector3 down = pos - btVector3(0, 2 * skin, 0);
    MoverSweep probe(impl, self, pos, down);
    impl.dyn.convexSweepTest(capsule(), at(pos), at(down), probe, 0);
    return probe.hasHit() && probe.m_hitNormalWorld.normalized().y() >= cos_slope;
  }
};

}  // namespace

int CharacterMover::move(Vec3 displacement) {
  flags_ = move_none;
  if (!is_active_and_enabled() || !proxy()) return flags_;
  if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) {
    warn_once("move by " + to_string(displacement) + " is not finite; ignored");
    return flags_;
  }
  auto& impl = world().get<PhysicsWorld>().impl();
  impl.sync_for_query();
  ColliderProxy& self = *proxy();
  // With no collision object to sweep, the displacement is applied as it is and no flags are set.
  if (!self.standalone || !self.in_world || !self.shape) {
    object().translate(displacement);
    return flags_;
  }
  // The capsule's centre in world space; the object follows it.
  MoveRun run{impl, self, impl.collider_frame(self),
              std::cos(std::clamp(slope_limit_, 0.0f, 90.0f) * kDeg2Rad), std::clamp(skin_width_, 0.001f, 0.1f)};
  btVector3 pos = run.start.getOrigin();
  // The sweep works on the capsule's centre. This offset turns the result back into the object's
  // position at the end.
  const btVector3 offset = pos - detail::bt(object().position());
  run.depenetrate(pos);
  flags_ |= run.slide(pos, detail::bt(displacement));
  // slide only changes pos, so the collision object is moved here for later queries to meet it in
  // the new place.
  run.place(pos);
  // A mover resting on the ground with no downward motion still stands on it.
  if (!(flags_ & move_below) && displacement.y <= 0 && run.ground_below(pos)) flags_ |= move_below;
  object().set_position(detail::wy_vec(pos - offset));
  self.pose_pos = detail::wy_vec(pos);
  grounded_ = (flags_ & move_below) != 0;
  return flags_;
}

// The y of speed is ignored; height comes from the fall speed alone. With gravity -10 and a frame
// of 0.02, the first step adds -0.2 to the speed and moves down 0.004. That small drop presses a
// standing mover to the ground on every call.
int CharacterMover::simple_move(Vec3 speed) {
  const float dt = world().dt();
  // Covers a landing made by a direct call to move since the last frame, which leaves fall_speed_
  // as it was.
  if (grounded_ && fall_speed_ < 0) fall_speed_ = 0;
  fall_speed_ += world().get<PhysicsWorld>().gravity().y * dt;
  int f = move(Vec3{speed.x * dt, fall_speed_ * dt, speed.z * dt});
  if (grounded_) fall_speed_ = 0;
  return f;
}

}  // namespace wy
