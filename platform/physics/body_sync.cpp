// Bringing Bullet up to date with the scene: colliders placed standalone or in their body's
// compound, bodies configured from their components, poses written back after each step.
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_world.h"

namespace wy {

using namespace detail;

namespace {

// Decides whether a child pose may stay as it is. The position tolerance grows with the distance
// from the origin, as float precision falls: 99 units out it is 1e-5 * 100 = 0.001. The basis rows
// are compared with the unscaled eps.
bool near(const btTransform& a, const btTransform& b, float eps = 1e-5f) {
  const btVector3 d = a.getOrigin() - b.getOrigin();
  const float scale = 1.0f + a.getOrigin().length();
  if (d.length() > eps * scale) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length() > eps) return false;
  return true;
}

bool moved(Vec3 p, Quat q, Vec3 wp, Quat wq) {
  const float scale = 1.0f + p.length();
  if ((p - wp).length() > 1e-5f * scale) return true;
  // q and -q are the same rotation, so a negative dot product flips the sign of wq before the
  // components are compared.
  float d = dot(q, wq);
  float s = d < 0 ? -1.0f : 1.0f;
  return std::fabs(q.x - s * wq.x) > 1e-5f || std::fabs(q.y - s * wq.y) > 1e-5f ||
         std::fabs(q.z - s * wq.z) > 1e-5f || std::fabs(q.w - s * wq.w) > 1e-5f;
}

// Drag as scene data gives it (per second, proportional) to Bullet's damping fraction.
float damping(float drag) {
  if (!std::isfinite(drag) || drag <= 0) return 0;
  // Bullet scales a velocity by (1 - d)^dt, which with this d becomes e^(-drag * dt): drag 1
  // leaves about 0.37 of the speed after one second.
  return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}


// Gathers the component's settings into the value that sync_body() compares with the one last
// applied. A mass or centre of mass that cannot be simulated is replaced here, so the code that
// configures the body need not check them again.
BodyConfig config_of(RigidBody& b, World& w) {
  BodyConfig c;
  c.mass = b.mass();
  if (!std::isfinite(c.mass) || c.mass <= 0) {
    // Logged by the caller once per value change; a usable mass keeps the body simulated.
    c.mass = 1.0f;
  }
  c.follower = b.follows_transform();
  c.constraints = b.constraints();
  c.gravity = b.use_gravity();
  c.drag = b.drag();
  c.angular_drag = b.angular_drag();
  Vec3 com = b.center_of_mass();
  c.com = std::isfinite(com.x) && std::isfinite(com.y) && std::isfinite(com.z) ? com : Vec3{};
  c.continuous = b.collision_detection() == CollisionDetection::continuous;
  (void)w;
  return c;
}

}  // namespace

// Queries made within one frame share a sync, unless something marked the structure dirty in
// between.
void PhysicsWorld::Impl::sync_for_query() {
  if (structure_dirty || synced_frame != world.frame()) sync();
}

// Colliders go first because they pick the body they belong to and mark it for a rebuild; the pass
// over the bodies then rebuilds with the child lists settled. step() passes false to leave moved
// triggers for later.
void PhysicsWorld::Impl::sync(bool place_triggers) {
  apply_settings();
  // A collider whose object did not move since it was last written is skipped; anything
  // else that changes one (a setter, a body or collider coming or going) marks the
  // structure dirty and every collider is looked at.
  const bool all = structure_dirty;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& p = *colliders[i];
    const uint64_t stamp = p.collider->object().transform_stamp();
    if (!all && stamp == p.synced_stamp) continue;
    // Before a step a moved trigger waits: it is placed after the step, where its bodies went.
    if (!all && !place_triggers && p.trigger() && p.standalone && p.in_world) continue;
    sync_collider(p);
    p.synced_stamp = stamp;
  }
  wake_pending();
  for (size_t i = 0; i < bodies.size(); ++i) sync_body(*bodies[i]);
  wake_pending();
  synced_frame = world.frame();
  structure_dirty = false;
}

// Takes the collider's own object out of the Bullet world and wakes the region it filled, so that
// bodies resting on it can fall. The box has to be read and the object removed before the reset,
// since the world holds a raw pointer to it.
void PhysicsWorld::Impl::remove_standalone(ColliderProxy& p) {
  if (p.standalone && p.in_world) {
    btVector3 lo, hi;
    p.standalone->getCollisionShape()->getAabb(p.standalone->getWorldTransform(), lo, hi);
    dyn.removeCollisionObject(p.standalone.get());
    wake_region(lo, hi);
  }
  p.in_world = false;
  p.standalone.reset();
}

void PhysicsWorld::Impl::detach(ColliderProxy& p) {
  BodyProxy* owner = p.owner;
  p.owner = nullptr;
  if (!owner) return;
  // The child leaves the list before the rebuild, which would otherwise put it into the new
  // compound again.
  std::erase(owner->children, &p);
  // Rebuilt at once so that the compound never names a collider that has gone.
  rebuild_body(*owner);
}

// Settles where a collider lives: in the compound of the body that owns it, or as a standalone
// static object when it is a trigger, a mover or has no owner. If its shape, trigger flag or place
// differs from what was built, it leaves the old place and enters the new one; otherwise a
// standalone collider just has its pose and material refreshed.
void PhysicsWorld::Impl::sync_collider(ColliderProxy& p) {
  Collider& c = *p.collider;
  ColliderShape s = c.shape();
  const bool trigger = c.is_trigger();
  BodyProxy* owner = nullptr;
  if (!trigger && !p.is_mover && s.kind != ShapeKind::none) owner = find_owner(c.object());
  // A missing shape counts as changed, so a collider that could not be built is tried again when
  // it is next looked at.
  const bool shape_changed = !p.shape || !(s == p.built);
  const bool placed = owner ? p.owner == owner : (p.owner == nullptr && p.standalone && p.in_world);
  if (shape_changed || trigger != p.built_trigger || !placed) {
    // Both old places are left before `p.shape` is replaced, because the compound and the
    // standalone object refer to the shape by raw pointer.
    detach(p);
    remove_standalone(p);
    if (shape_changed) {
      p.built = s;
      p.shape = make_shape(s);
    }
    p.built_trigger = trigger;
    if (!p.shape) return;
    p.shape->setUserPointer(&p);
    if (owner) join_body(p, *owner);
    else add_standalone(p);
    return;
  }
  if (p.standalone && p.in_world) update_standalone(p);
}

// Keeps the children sorted by `seq`, so their order, and with it the first child that supplies
// the body's friction, does not depend on who joined first. The rebuild is left to sync_body(), so
// several colliders joining in one sync cost one rebuild.
void PhysicsWorld::Impl::join_body(ColliderProxy& p, BodyProxy& owner) {
  p.owner = &owner;
  auto at = std::lower_bound(owner.children.begin(), owner.children.end(), &p,
                             [](ColliderProxy* a, ColliderProxy* b) { return a->seq < b->seq; });
  owner.children.insert(at, &p);
  owner.rebuild = true;
}

void PhysicsWorld::Impl::add_standalone(ColliderProxy& p) {
  const Collider& c = *p.collider;
  const bool trigger = p.built_trigger;
  p.standalone = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.standalone;
  o.setCollisionShape(p.shape.get());
  o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                      (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // Asleep, so a resting body and the ground it lies on are a pair of sleepers that the
  // narrow phase skips; a body that wakes still meets it.
  o.setActivationState(ISLAND_SLEEPING);
  o.setUserPointer(&p);
  o.setUserIndex(kind_collider);
  o.setFriction(c.friction());
  o.setRestitution(c.restitution());
  btTransform t = collider_frame(p);
  o.setWorldTransform(t);
  p.world_layer = p.layer();
  o.setUserIndex2(p.world_layer);
  // A trigger's mask is empty, so it asks for no collision pairs; a solid collider asks for bodies
  // but not for other static objects.
  if (trigger) dyn.addCollisionObject(&o, group_trigger, 0);
  else dyn.addCollisionObject(&o, group_static, group_dynamic | group_kinematic);
  p.in_world = true;
  btVector3 lo, hi;
  p.shape->getAabb(t, lo, hi);
  wake_region(lo, hi);
}

void PhysicsWorld::Impl::update_standalone(ColliderProxy& p) {
  const Collider& c = *p.collider;
  btCollisionObject& o = *p.standalone;
  o.setFriction(c.friction());
  o.setRestitution(c.restitution());
  if (p.layer() != p.world_layer) {
    p.world_layer = p.layer();
    o.setUserIndex2(p.world_layer);
    // Bullet drops the pairs found under the old layer and looks for them afresh.
    dyn.refreshBroadphaseProxy(&o);
  }
  btTransform t = collider_frame(p);
  if (t == o.getWorldTransform()) return;
  // Bodies near a moved solid collider wake; a trigger pushes nothing.
  btVector3 lo, hi;
  // The place it leaves and the place it reaches both wake: bodies resting on it lose their
  // support, and bodies it moves into must react.
  if (!p.trigger()) {
    p.shape->getAabb(o.getWorldTransform(), lo, hi);
    wake_region(lo, hi);
  }
  o.setWorldTransform(t);
  dyn.updateSingleAabb(&o);
  if (!p.trigger()) {
    p.shape->getAabb(t, lo, hi);
    wake_region(lo, hi);
  }
}

// Applies a config to a Bullet body that already has its shape. A body that is new, out of the
// world, or switching between following and being simulated is added at the end, because its
// collision group is chosen when it is added.
void PhysicsWorld::Impl::configure_body(BodyProxy& b, const BodyConfig& cfg) {
  btRigidBody& rb = *b.rb;
  // Read before `b.config` is overwritten; the helpers below take the new settings from `b`.
  const bool was_follower = b.configured && b.config.follower;
  const bool re_add = !b.in_world || !b.configured || cfg.follower != b.config.follower;
  if (b.in_world && re_add) {
    dyn.removeRigidBody(&rb);
    b.in_world = false;
  }
  const bool com_changed = b.configured && !(cfg.com == b.config.com);
  b.config = cfg;
  b.configured = true;
  if (cfg.follower) {
    make_follower(b, was_follower);
  } else {
    set_mass_and_freedom(b);
    start_moving(b, was_follower);
    set_continuous(b);
    // Bullet's frame has its origin at the centre of mass, so a new centre shifts the frame even
    // when the object stays where it is.
    if (com_changed || was_follower) {
      btTransform f = body_frame(b);
      rb.setWorldTransform(f);
      rb.setInterpolationWorldTransform(f);
    }
    // Comes after the mass and the pose, since the world inertia is made from the local inertia
    // and the rotation.
    rb.updateInertiaTensor();
  }
  if (!b.children.empty()) {
    // A Bullet body has a single friction and restitution, so the first child's values stand for
    // the whole compound.
    rb.setFriction(b.children.front()->collider->friction());
    rb.setRestitution(b.children.front()->collider->restitution());
  }
  if (re_add) {
    b.world_layer = b.body->object().layer();
    rb.setUserIndex2(b.world_layer);
    if (cfg.follower) dyn.addRigidBody(&rb, group_kinematic, group_dynamic);
    else dyn.addRigidBody(&rb, group_dynamic, group_dynamic | group_static | group_kinematic);
    b.in_world = true;
  }
  // Must follow addRigidBody(), which can put the world's gravity on a simulated body and would
  // overwrite what is set here.
  if (!cfg.follower) apply_body_gravity(b);
}

void PhysicsWorld::Impl::make_follower(BodyProxy& b, bool was_follower) {
  btRigidBody& rb = *b.rb;
  rb.setMassProps(0, btVector3(0, 0, 0));
  // Has to come after setMassProps(), which marks a body of zero mass as static; a follower must
  // be kinematic instead.
  rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                       ~btCollisionObject::CF_STATIC_OBJECT);
  // Bullet does not take the pose of a kinematic body that sleeps, so a follower is kept from
  // falling asleep.
  rb.forceActivationState(DISABLE_DEACTIVATION);
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // Cleared just on the change to following: a velocity that code sets while the body follows is
  // kept for start_moving() to use on release.
  if (!was_follower) {
    b.body->velocity_ = {};
    b.body->angular_velocity_ = {};
    b.synced_velocity = {};
    b.synced_angular = {};
  }
  btTransform f = body_frame(b);
  b.motion.target = f;
  rb.setWorldTransform(f);
  rb.setInterpolationWorldTransform(f);
}

void PhysicsWorld::Impl::set_mass_and_freedom(BodyProxy& b) {
  btRigidBody& rb = *b.rb;
  const BodyConfig& cfg = b.config;
  btVector3 inertia(0, 0, 0);
  if (b.children.empty()) {
    // No collider: inertia of a solid ball of half a metre.
    float i = 0.1f * cfg.mass;
    // 2/5 * m * r^2 with r = 0.5 is 0.1 * m, so a mass of 10 gives 1 about each axis.
    inertia = btVector3(i, i, i);
  } else {
    rb.getCollisionShape()->calculateLocalInertia(cfg.mass, inertia);
  }
  rb.setMassProps(cfg.mass, inertia);
  // A body released from following still has the kinematic flag, and Bullet would not simulate it.
  rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                  btCollisionObject::CF_STATIC_OBJECT));
  const int k = cfg.constraints;
  // A factor of 0 takes the axis out of the motion: freezing y alone gives (1, 0, 1).
  rb.setLinearFactor(btVector3(k & freeze_position_x ? 0 : 1, k & freeze_position_y ? 0 : 1,
                               k & freeze_position_z ? 0 : 1));
  rb.setAngularFactor(btVector3(k & freeze_rotation_x ? 0 : 1, k & freeze_rotation_y ? 0 : 1,
                                k & freeze_rotation_z ? 0 : 1));
  rb.setDamping(damping(cfg.drag), damping(cfg.angular_drag));
}

void PhysicsWorld::Impl::start_moving(BodyProxy& b, bool was_follower) {
  btRigidBody& rb = *b.rb;
  if (was_follower) {
    // Released from a hand or a seat: it starts at rest where it was held, unless code
    // gave it a velocity meanwhile (a car handed over at speed).
    rb.setLinearVelocity(bt(b.body->velocity_));
    rb.setAngularVelocity(bt(b.body->angular_velocity_));
  }
  // The factors hold back later forces but not speed the body already has, so motion along a
  // frozen axis is removed by hand.
  rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
  rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  // The clipped values are recorded on both sides, or take_velocities() would mistake the
  // difference for a velocity set by code.
  b.body->velocity_ = wy_vec(rb.getLinearVelocity());
  b.body->angular_velocity_ = wy_vec(rb.getAngularVelocity());
  b.synced_velocity = b.body->velocity_;
  b.synced_angular = b.body->angular_velocity_;
  // activate() cannot leave DISABLE_DEACTIVATION, so a former follower has to be forced out of it
  // or it would never sleep again.
  if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
  rb.activate(true);
}

void PhysicsWorld::Impl::set_continuous(BodyProxy& b) {
  btRigidBody& rb = *b.rb;
  if (!b.config.continuous) {
    // A threshold of 0 switches Bullet's swept test off.
    rb.setCcdMotionThreshold(0);
    rb.setCcdSweptSphereRadius(0);
    return;
  }
  btVector3 lo, hi;
  rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 ext = hi - lo;
  // The thinnest side decides: a local box of 1 x 0.2 x 2 gives d = 0.2, so the body is swept once
  // it moves more than 0.1 in a step, with a sphere of radius 0.04. The floor of 0.01 keeps a flat
  // shape from reaching the threshold 0 that means off.
  float d = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
  rb.setCcdMotionThreshold(d * 0.5f);
  rb.setCcdSweptSphereRadius(d * 0.2f);
}

void PhysicsWorld::Impl::apply_body_gravity(BodyProxy& b) {
  btRigidBody& rb = *b.rb;
  if (b.config.gravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(bt(gravity));
  } else {
    // Without the flag Bullet would give the body the world's gravity again when it is next added.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

// Builds a new compound from the current children and hands it to the Bullet body, which is
// created on the first call. A body already in the world is taken out and its region woken;
// configure_body() adds it again because `in_world` is then false.
void PhysicsWorld::Impl::rebuild_body(BodyProxy& b) {
  BodyConfig cfg = config_of(*b.body, world);
  if (b.rb && b.in_world) {
    btVector3 lo, hi;
    b.rb->getAabb(lo, hi);
    dyn.removeRigidBody(b.rb.get());
    b.in_world = false;
    wake_region(lo, hi);
  }
  if (!b.configured) b.config.com = cfg.com;
  // A simulated body keeps the pose Bullet has for it, so a rebuild alone does not shift it; a new
  // body or a follower starts from its object.
  btTransform frame = b.rb && b.configured && !cfg.follower ? b.rb->getWorldTransform() : body_frame(b);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  b.child_poses.clear();
  btTransform inv = frame.inverse();
  for (ColliderProxy* c : b.children) {
    // Child poses are relative to the body: with the body at x = 10 and the collider at x = 12,
    // both unrotated, this is 2 along x. Entry i of `child_poses`, of `children` and of the
    // compound must stay the same collider, as sync_children() relies on the index.
    btTransform rel = inv * collider_frame(*c);
    compound->addChildShape(rel, c->shape.get());
    b.child_poses.push_back(rel);
  }
  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                               : static_cast<btCollisionShape*>(compound.get());
  if (!b.rb) {
    b.motion.target = frame;
    btRigidBody::btRigidBodyConstructionInfo ci(cfg.mass, &b.motion, shape);
    b.rb = std::make_unique<btRigidBody>(ci);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(kind_body);
    b.rb->setSleepingThresholds(0.1f, 0.15f);
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    b.rb->setLinearVelocity(bt(b.body->velocity_));
    b.rb->setAngularVelocity(bt(b.body->angular_velocity_));
    b.synced_velocity = b.body->velocity_;
    b.synced_angular = b.body->angular_velocity_;
    // Noted as already written, so that take_placement() does not take the starting pose for a
    // move made by game code.
    b.written_pos = b.body->object().position();
    b.written_rot = b.body->object().rotation();
  } else {
    b.rb->setCollisionShape(shape);
  }
  // The old compound goes only now: the body no longer refers to it.
  b.compound = std::move(compound);
  configure_body(b, cfg);
  b.rebuild = false;
}

void PhysicsWorld::Impl::sync_body(BodyProxy& b) {
  RigidBody& body = *b.body;
  const float m = body.mass();
  // NaN never equals itself, so without the isnan() pair a NaN mass would be logged at every sync.
  if (!(std::isfinite(m) && m > 0) && !(m == b.warned_mass || (std::isnan(m) && std::isnan(b.warned_mass)))) {
    b.warned_mass = m;
    world.log().warn("{}: mass {} is not positive; simulated as 1", body.describe_location(), m);
  }
  BodyConfig cfg = config_of(body, world);
  bool reconfigured = true;
  if (b.rebuild || !b.rb) rebuild_body(b);
  else if (!(cfg == b.config)) configure_body(b, cfg);
  else reconfigured = false;
  btRigidBody& rb = *b.rb;
  // A body that was just added again has the current layer already, so it is not refreshed twice.
  if (body.object().layer() != b.world_layer && b.in_world) {
    b.world_layer = body.object().layer();
    rb.setUserIndex2(b.world_layer);
    dyn.refreshBroadphaseProxy(&rb);
  }
  // Neither the body nor a collider of it moved since the last sync or write-back: its pose
  // and its compound stand; only velocities set by code are taken.
  const uint64_t stamp = pose_stamp_of(b);
  // A body that was reconfigured goes on even with an old stamp, because its frame or compound may
  // have changed without any transform moving.
  if (!reconfigured && stamp == b.pose_stamp) {
    if (!b.config.follower) take_velocities(b);
    return;
  }
  b.pose_stamp = stamp;
  btTransform frame = body_frame(b);
  if (b.config.follower) {
    b.motion.target = frame;
    if (!(rb.getWorldTransform() == frame)) {
      // The interpolation transform stays at the old pose, and in the step Bullet derives the
      // follower's speed from the difference, so that it pushes what it meets: 0.1 units in a step
      // of 0.02 s count as 5 units per second.
      rb.setWorldTransform(frame);
      dyn.updateSingleAabb(&rb);
    }
  } else {
    // Becomes Bullet's own pose when the object was not moved by code, so the children are
    // compared with the frame the body really has.
    frame = take_placement(b, frame);
    take_velocities(b);
  }
  sync_children(b, frame);
}

// Returns the frame the body continues from. The object is compared with the pose last written to
// it, not with Bullet's transform, so the body's own motion and small rounding differences are not
// taken for a placement.
btTransform PhysicsWorld::Impl::take_placement(BodyProxy& b, const btTransform& frame) {
  btRigidBody& rb = *b.rb;
  const Vec3 pos = b.body->object().position();
  const Quat rot = b.body->object().rotation();
  if (!moved(pos, rot, b.written_pos, b.written_rot)) return rb.getWorldTransform();
  // Game code placed the body: it continues from there.
  rb.setWorldTransform(frame);
  rb.setInterpolationWorldTransform(frame);
  rb.activate(true);
  dyn.updateSingleAabb(&rb);
  b.written_pos = pos;
  b.written_rot = rot;
  return frame;
}

// A component velocity that differs from the last synced one was set by code and goes to Bullet,
// and what Bullet then holds is read back. With y frozen, (3, 4, 0) becomes (3, 0, 0) on both
// sides.
void PhysicsWorld::Impl::take_velocities(BodyProxy& b) {
  btRigidBody& rb = *b.rb;
  RigidBody& body = *b.body;
  if (!(body.velocity_ == b.synced_velocity)) {
    rb.setLinearVelocity(bt(body.velocity_) * rb.getLinearFactor());
    rb.activate(true);
    body.velocity_ = wy_vec(rb.getLinearVelocity());
    b.synced_velocity = body.velocity_;
  }
  if (!(body.angular_velocity_ == b.synced_angular)) {
    rb.setAngularVelocity(bt(body.angular_velocity_) * rb.getAngularFactor());
    rb.activate(true);
    body.angular_velocity_ = wy_vec(rb.getAngularVelocity());
    b.synced_angular = body.angular_velocity_;
  }
}

void PhysicsWorld::Impl::sync_children(BodyProxy& b, const btTransform& frame) {
  // Colliders that move relative to their body (an opening door) reshape the compound.
  if (!b.compound || b.children.empty()) return;
  btTransform inv = frame.inverse();
  bool changed = false;
  for (size_t i = 0; i < b.children.size(); ++i) {
    btTransform rel = inv * collider_frame(*b.children[i]);
    if (!near(rel, b.child_poses[i])) {
      b.child_poses[i] = rel;
      // Passing false puts off the compound's box until the loop is done; it is then recalculated
      // once.
      b.compound->updateChildTransform(static_cast<int>(i), rel, false);
      changed = true;
    }
  }
  if (changed) {
    b.compound->recalculateLocalAabb();
    if (b.in_world) dyn.updateSingleAabb(b.rb.get());
    b.rb->activate(true);
  }
}

// The newest stamp among the body and its children stands for them together: 5, 9 and 7 give 9.
// This relies on later changes having larger stamps.
uint64_t PhysicsWorld::Impl::pose_stamp_of(const BodyProxy& b) const {
  uint64_t s = b.body->object().transform_stamp();
  for (const ColliderProxy* c : b.children) s = std::max(s, c->collider->object().transform_stamp());
  return s;
}

void PhysicsWorld::Impl::write_back() {
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    if (!b.rb || !b.in_world || b.config.follower) continue;
    // A body asleep since the last write-back has not moved (asleep, Bullet holds it still).
    const bool active = b.rb->isActive();
    // A body that has just fallen asleep still gets one last write, because `was_active` holds the
    // state from the previous write-back.
    if (!active && !b.was_active) continue;
    b.was_active = active;
    RigidBody& body = *b.body;
    const btTransform& t = b.rb->getWorldTransform();
    const btQuaternion q = t.getRotation();
    // Takes the rotated centre of mass off to get from Bullet's origin to the object's. A centre
    // of (0, 1, 0) turned a quarter about z is (-1, 0, 0), so a Bullet origin at (5, 0, 0) puts
    // the object at (6, 0, 0).
    const btVector3 origin = t.getOrigin() - btMatrix3x3(q) * bt(b.config.com);
    SceneObject& o = body.object();
    o.set_position(wy_vec(origin));
    o.set_rotation(wy_quat(q));
    // Stores what the object reports instead of what was passed in, since that is what
    // take_placement() compares with later.
    b.written_pos = o.position();
    b.written_rot = o.rotation();
    body.velocity_ = wy_vec(b.rb->getLinearVelocity());
    body.angular_velocity_ = wy_vec(b.rb->getAngularVelocity());
    b.synced_velocity = body.velocity_;
    b.synced_angular = body.angular_velocity_;
    // Bullet and the transforms agree again: nothing of this body needs writing next sync.
    b.pose_stamp = pose_stamp_of(b);
    // The children's stamps are read after the object has moved, so the ride along with their body
    // does not count as a change at the next sync().
    for (ColliderProxy* c : b.children) c->synced_stamp = c->collider->object().transform_stamp();
  }
}

// Runs in a fixed order: scene changes go into Bullet, the simulation advances, poses come back to
// the objects, the colliders that ride on them follow, and the triggers are updated last, when
// things are in their new places.
void PhysicsWorld::Impl::step(float dt) {
  sync(false);
  // With 0 substeps Bullet takes dt as one step of that length instead of cutting it into fixed
  // ones.
  dyn.stepSimulation(dt, 0, dt);
  ++steps;
  write_back();
  // Trigger zones and movers riding on bodies that just moved.
  for (auto& p : colliders) {
    if (!p->standalone || !p->in_world || !(p->trigger() || p->is_mover)) continue;
    const uint64_t stamp = p->collider->object().transform_stamp();
    // A trigger that sync(false) left waiting kept its old stamp, so it is caught here.
    if (stamp == p->synced_stamp) continue;
    p->synced_stamp = stamp;
    if (p->layer() != p->world_layer) {
      p->world_layer = p->layer();
      p->standalone->setUserIndex2(p->world_layer);
      dyn.refreshBroadphaseProxy(p->standalone.get());
    }
    btTransform t = collider_frame(*p);
    if (!(t == p->standalone->getWorldTransform())) {
      p->standalone->setWorldTransform(t);
      dyn.updateSingleAabb(p->standalone.get());
    }
  }
  // Counts as this frame's sync, so a query after the step does not start another unless the
  // structure is dirty.
  synced_frame = world.frame();
  update_triggers();
}

}  // namespace wy
