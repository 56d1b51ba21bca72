#include "platform/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/detail/bullet_world.h"

namespace wy {

using namespace detail;

// ---------------------------------------------------------------- small pieces

void PhysicsSettings::on_enable() { world().get<PhysicsWorld>().add_settings(*this); }

void PhysicsSettings::on_disable() {
  if (auto* pw = world().find<PhysicsWorld>()) pw->remove_settings(*this);
}

SceneObject* RaycastHit::object() const {
  Collider* c = collider.get();
  return c ? &c->object() : nullptr;
}

RigidBody* RaycastHit::body() const {
  Collider* c = collider.get();
  return c ? c->attached_body() : nullptr;
}

namespace detail {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
    return false;
  auto layer = [](btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex2();
  };
  return impl_.collide(layer(a), layer(b));
}

namespace {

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
  float d = dot(q, wq);
  float s = d < 0 ? -1.0f : 1.0f;
  return std::fabs(q.x - s * wq.x) > 1e-5f || std::fabs(q.y - s * wq.y) > 1e-5f ||
         std::fabs(q.z - s * wq.z) > 1e-5f || std::fabs(q.w - s * wq.w) > 1e-5f;
}

struct Waker : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* p) override {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject())
      o->activate(true);
    return true;
  }
};

// Drag as scene data gives it (per second, proportional) to Bullet's damping fraction.
float damping(float drag) {
  if (!std::isfinite(drag) || drag <= 0) return 0;
  return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------- impl: setup

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  matrix.fill(0xffffffffu);
  applied_matrix_source.fill(0xffffffffu);
  dyn.setGravity(bt(gravity));
  // Static colliders are moved by hand and their bounds updated then.
  dyn.setForceUpdateAllAabbs(false);
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& p : colliders) {
    if (p->standalone && p->in_world) dyn.removeCollisionObject(p->standalone.get());
    p->in_world = false;
    p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->rb && b->in_world) dyn.removeRigidBody(b->rb.get());
    b->in_world = false;
    b->body->proxy_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
}

btTransform PhysicsWorld::Impl::object_pose(const SceneObject& o) const {
  return bt_pose(o.position(), o.rotation());
}

btTransform PhysicsWorld::Impl::body_frame(const BodyProxy& b) const {
  btTransform t = object_pose(b.body->object());
  t.setOrigin(t * bt(b.config.com));
  return t;
}

btTransform PhysicsWorld::Impl::collider_frame(const ColliderProxy& p) const {
  btTransform t = object_pose(p.collider->object());
  t.setOrigin(t * bt(p.built.center));
  return t;
}

BodyProxy* PhysicsWorld::Impl::find_owner(const SceneObject& o) const {
  for (const SceneObject* x = &o; x; x = x->parent()) {
    auto it = body_of.find(x);
    if (it != body_of.end()) return it->second;
  }
  return nullptr;
}

BodyProxy* PhysicsWorld::Impl::body_for(const ColliderProxy& p) const {
  return p.owner ? p.owner : find_owner(p.collider->object());
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::make_shape(const ColliderShape& s) const {
  switch (s.kind) {
    case ShapeKind::none: return nullptr;
    case ShapeKind::box: {
      auto box = std::make_unique<btBoxShape>(bt(s.half_extents));
      float smallest = std::min({s.half_extents.x, s.half_extents.y, s.half_extents.z});
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ShapeKind::sphere: return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::capsule: {
      float cyl = std::max(s.height - 2 * s.radius, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
      return std::make_unique<btCapsuleShape>(s.radius, cyl);
    }
    case ShapeKind::convex: {
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vec3& v : s.points) hull->addPoint(bt(v), false);
      hull->recalcLocalAabb();
      if (s.points.size() > 64) hull->optimizeConvexHull();
      hull->setMargin(0.01f);
      return hull;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- impl: sync

void PhysicsWorld::Impl::sync_for_query() {
  if (structure_dirty || synced_frame != world.frame()) sync();
}

void PhysicsWorld::Impl::sync() {
  apply_settings();
  for (size_t i = 0; i < colliders.size(); ++i) sync_collider(*colliders[i]);
  for (size_t i = 0; i < bodies.size(); ++i) sync_body(*bodies[i]);
  synced_frame = world.frame();
  structure_dirty = false;
}

void PhysicsWorld::Impl::apply_settings() {
  PhysicsSettings* s = settings.empty() ? nullptr : settings.front();
  if (!s) return;
  if (!settings_applied || s->gravity != applied_gravity) {
    applied_gravity = s->gravity;
    Vec3 g = s->gravity;
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
      world.log().warn("{}: gravity {} is not finite; keeping {}", s->describe_location(),
                       to_string(g), to_string(gravity));
    } else {
      gravity = g;
      dyn.setGravity(bt(g));
      for (auto& b : bodies)
        if (b->rb && b->in_world && !b->config.follower && b->config.gravity) {
          b->rb->setGravity(bt(g));
          b->rb->activate(true);
        }
    }
  }
  if (!settings_applied || s->queries_hit_triggers != applied_hit_triggers) {
    applied_hit_triggers = s->queries_hit_triggers;
    hit_triggers = s->queries_hit_triggers;
  }
  if (!settings_applied || s->layer_collision_masks != applied_masks) {
    applied_masks = s->layer_collision_masks;
    if (applied_masks.size() > 32)
      world.log().warn("{}: layer_collision_masks has {} entries; only the first 32 layers exist",
                       s->describe_location(), applied_masks.size());
    for (size_t i = 0; i < 32; ++i)
      matrix[i] = i < applied_masks.size() ? static_cast<uint32_t>(applied_masks[i]) : 0xffffffffu;
    refresh_all_proxies();
  }
  settings_applied = true;
}

void PhysicsWorld::Impl::refresh_all_proxies() {
  for (auto& p : colliders)
    if (p->standalone && p->in_world) dyn.refreshBroadphaseProxy(p->standalone.get());
  for (auto& b : bodies)
    if (b->rb && b->in_world) {
      dyn.refreshBroadphaseProxy(b->rb.get());
      b->rb->activate(true);
    }
}

void PhysicsWorld::Impl::wake_region(const btVector3& lo, const btVector3& hi) {
  Waker w;
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - pad, hi + pad, w);
}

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
  std::erase(owner->children, &p);
  // Rebuilt at once so that the compound never names a collider that has gone.
  rebuild_body(*owner);
}

void PhysicsWorld::Impl::sync_collider(ColliderProxy& p) {
  Collider& c = *p.collider;
  ColliderShape s = c.shape();
  const bool trigger = c.is_trigger();
  BodyProxy* owner = nullptr;
  if (!trigger && !p.is_mover && s.kind != ShapeKind::none) owner = find_owner(c.object());
  const bool shape_changed = !p.shape || !(s == p.built);
  const bool placed = owner ? p.owner == owner : (p.owner == nullptr && p.standalone && p.in_world);
  if (shape_changed || trigger != p.built_trigger || !placed) {
    detach(p);
    remove_standalone(p);
    if (shape_changed) {
      p.built = s;
      p.shape = make_shape(s);
    }
    p.built_trigger = trigger;
    if (!p.shape) return;
    p.shape->setUserPointer(&p);
    if (owner) {
      p.owner = owner;
      auto at = std::lower_bound(owner->children.begin(), owner->children.end(), &p,
                                 [](ColliderProxy* a, ColliderProxy* b) { return a->seq < b->seq; });
      owner->children.insert(at, &p);
      owner->rebuild = true;
      return;
    }
    p.standalone = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p.standalone;
    o.setCollisionShape(p.shape.get());
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o.setUserPointer(&p);
    o.setUserIndex(kind_collider);
    o.setFriction(c.friction());
    o.setRestitution(c.restitution());
    btTransform t = collider_frame(p);
    o.setWorldTransform(t);
    p.world_layer = p.layer();
    o.setUserIndex2(p.world_layer);
    if (trigger) dyn.addCollisionObject(&o, group_trigger, 0);
    else dyn.addCollisionObject(&o, group_static, group_dynamic | group_kinematic);
    p.in_world = true;
    btVector3 lo, hi;
    p.shape->getAabb(t, lo, hi);
    wake_region(lo, hi);
    return;
  }
  if (!p.standalone || !p.in_world) return;
  btCollisionObject& o = *p.standalone;
  o.setFriction(c.friction());
  o.setRestitution(c.restitution());
  if (p.layer() != p.world_layer) {
    p.world_layer = p.layer();
    o.setUserIndex2(p.world_layer);
    dyn.refreshBroadphaseProxy(&o);
  }
  btTransform t = collider_frame(p);
  if (!(t == o.getWorldTransform())) {
    btVector3 lo, hi;
    p.shape->getAabb(o.getWorldTransform(), lo, hi);
    wake_region(lo, hi);
    o.setWorldTransform(t);
    dyn.updateSingleAabb(&o);
    p.shape->getAabb(t, lo, hi);
    wake_region(lo, hi);
  }
}

namespace {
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

void PhysicsWorld::Impl::configure_body(BodyProxy& b, const BodyConfig& cfg) {
  btRigidBody& rb = *b.rb;
  const bool was_follower = b.configured && b.config.follower;
  const bool re_add = !b.in_world || !b.configured || cfg.follower != b.config.follower;
  if (b.in_world && re_add) {
    dyn.removeRigidBody(&rb);
    b.in_world = false;
  }
  const bool com_changed = b.configured && !(cfg.com == b.config.com);
  b.config = cfg;
  b.configured = true;
  btCollisionShape* shape = rb.getCollisionShape();
  if (cfg.follower) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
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
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.children.empty()) {
      // No collider: inertia of a solid ball of half a metre.
      float i = 0.1f * cfg.mass;
      inertia = btVector3(i, i, i);
    } else {
      shape->calculateLocalInertia(cfg.mass, inertia);
    }
    rb.setMassProps(cfg.mass, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    const int k = cfg.constraints;
    rb.setLinearFactor(btVector3(k & freeze_position_x ? 0 : 1, k & freeze_position_y ? 0 : 1,
                                 k & freeze_position_z ? 0 : 1));
    rb.setAngularFactor(btVector3(k & freeze_rotation_x ? 0 : 1, k & freeze_rotation_y ? 0 : 1,
                                  k & freeze_rotation_z ? 0 : 1));
    rb.setDamping(damping(cfg.drag), damping(cfg.angular_drag));
    if (was_follower) {
      // Released from a hand or a seat: it starts at rest where it was held, unless code
      // gave it a velocity meanwhile (a car handed over at speed).
      rb.setLinearVelocity(bt(b.body->velocity_));
      rb.setAngularVelocity(bt(b.body->angular_velocity_));
    }
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    b.body->velocity_ = wy_vec(rb.getLinearVelocity());
    b.body->angular_velocity_ = wy_vec(rb.getAngularVelocity());
    b.synced_velocity = b.body->velocity_;
    b.synced_angular = b.body->angular_velocity_;
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
    if (cfg.continuous) {
      btVector3 lo, hi;
      shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = hi - lo;
      float d = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
      rb.setCcdMotionThreshold(d * 0.5f);
      rb.setCcdSweptSphereRadius(d * 0.2f);
    } else {
      rb.setCcdMotionThreshold(0);
      rb.setCcdSweptSphereRadius(0);
    }
    if (com_changed || was_follower) {
      btTransform f = body_frame(b);
      rb.setWorldTransform(f);
      rb.setInterpolationWorldTransform(f);
    }
    rb.updateInertiaTensor();
  }
  if (!b.children.empty()) {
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
  if (!cfg.follower) {
    if (cfg.gravity) {
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(bt(gravity));
    } else {
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0, 0, 0));
    }
  }
}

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
  btTransform frame = b.rb && b.configured && !cfg.follower ? b.rb->getWorldTransform() : body_frame(b);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  b.child_poses.clear();
  btTransform inv = frame.inverse();
  for (ColliderProxy* c : b.children) {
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
  if (!(std::isfinite(m) && m > 0) && !(m == b.warned_mass || (std::isnan(m) && std::isnan(b.warned_mass)))) {
    b.warned_mass = m;
    world.log().warn("{}: mass {} is not positive; simulated as 1", body.describe_location(), m);
  }
  BodyConfig cfg = config_of(body, world);
  if (b.rebuild || !b.rb) rebuild_body(b);
  else if (!(cfg == b.config)) configure_body(b, cfg);
  btRigidBody& rb = *b.rb;
  if (body.object().layer() != b.world_layer && b.in_world) {
    b.world_layer = body.object().layer();
    rb.setUserIndex2(b.world_layer);
    dyn.refreshBroadphaseProxy(&rb);
  }
  btTransform frame = body_frame(b);
  if (b.config.follower) {
    b.motion.target = frame;
    if (!(rb.getWorldTransform() == frame)) {
      rb.setWorldTransform(frame);
      dyn.updateSingleAabb(&rb);
    }
  } else {
    const Vec3 pos = body.object().position();
    const Quat rot = body.object().rotation();
    if (moved(pos, rot, b.written_pos, b.written_rot)) {
      // Game code placed the body: it continues from there.
      rb.setWorldTransform(frame);
      rb.setInterpolationWorldTransform(frame);
      rb.activate(true);
      dyn.updateSingleAabb(&rb);
      b.written_pos = pos;
      b.written_rot = rot;
    } else {
      frame = rb.getWorldTransform();
    }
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
  // Colliders that move relative to their body (an opening door) reshape the compound.
  if (b.compound && !b.children.empty()) {
    btTransform inv = frame.inverse();
    bool changed = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
      btTransform rel = inv * collider_frame(*b.children[i]);
      if (!near(rel, b.child_poses[i])) {
        b.child_poses[i] = rel;
        b.compound->updateChildTransform(static_cast<int>(i), rel, false);
        changed = true;
      }
    }
    if (changed) {
      b.compound->recalculateLocalAabb();
      if (b.in_world) dyn.updateSingleAabb(&rb);
      rb.activate(true);
    }
  }
}

void PhysicsWorld::Impl::write_back() {
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    if (!b.rb || !b.in_world || b.config.follower) continue;
    RigidBody& body = *b.body;
    const btTransform& t = b.rb->getWorldTransform();
    const btQuaternion q = t.getRotation();
    const btVector3 origin = t.getOrigin() - btMatrix3x3(q) * bt(b.config.com);
    SceneObject& o = body.object();
    o.set_position(wy_vec(origin));
    o.set_rotation(wy_quat(q));
    b.written_pos = o.position();
    b.written_rot = o.rotation();
    body.velocity_ = wy_vec(b.rb->getLinearVelocity());
    body.angular_velocity_ = wy_vec(b.rb->getAngularVelocity());
    b.synced_velocity = body.velocity_;
    b.synced_angular = body.angular_velocity_;
  }
}

// ---------------------------------------------------------------- impl: step and triggers

void PhysicsWorld::Impl::step(float dt) {
  sync();
  dyn.stepSimulation(dt, 0, dt);
  ++steps;
  write_back();
  // Trigger zones and movers riding on bodies that just moved.
  for (auto& p : colliders) {
    if (!p->standalone || !p->in_world || !(p->trigger() || p->is_mover)) continue;
    btTransform t = collider_frame(*p);
    if (!(t == p->standalone->getWorldTransform())) {
      p->standalone->setWorldTransform(t);
      dyn.updateSingleAabb(p->standalone.get());
    }
  }
  synced_frame = world.frame();
  update_triggers();
}

ColliderProxy* PhysicsWorld::Impl::proxy_of_shape(const btCollisionShape* s) const {
  if (!s || s->isCompound()) return nullptr;
  return static_cast<ColliderProxy*>(s->getUserPointer());
}

ColliderProxy* PhysicsWorld::Impl::proxy_of(const btCollisionObject* o, int child) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kind_collider) return static_cast<ColliderProxy*>(o->getUserPointer());
  if (o->getUserIndex() != kind_body) return nullptr;
  const btCollisionShape* s = o->getCollisionShape();
  if (!s || !s->isCompound()) return nullptr;
  auto* c = static_cast<const btCompoundShape*>(s);
  if (child < 0 || child >= c->getNumChildShapes()) return nullptr;
  return proxy_of_shape(c->getChildShape(child));
}

bool PhysicsWorld::Impl::pair_collides(const ColliderProxy& a, const ColliderProxy& b) const {
  if (&a.collider->object() == &b.collider->object()) return false;
  BodyProxy* ba = body_for(a);
  if (ba && ba == body_for(b)) return false;
  return collide(a.layer(), b.layer());
}

namespace {
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
  TriggerContacts(const PhysicsWorld::Impl& i, ColliderProxy& s) : impl(i), self(s) {}
  const PhysicsWorld::Impl& impl;
  ColliderProxy& self;
  std::vector<ColliderProxy*> found;
  bool needsCollision(btBroadphaseProxy* p) const override {
    return p->m_clientObject != self.standalone.get();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    ColliderProxy* a = impl.proxy_of_shape(w0->getCollisionShape());
    ColliderProxy* b = impl.proxy_of_shape(w1->getCollisionShape());
    ColliderProxy* other = a == &self ? b : a;
    if (other && other != &self && std::find(found.begin(), found.end(), other) == found.end())
      found.push_back(other);
    return 0;
  }
};
}  // namespace

void PhysicsWorld::Impl::update_triggers() {
  std::map<std::pair<uint64_t, uint64_t>, TriggerPair> now;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& p = *colliders[i];
    if (!p.standalone || !p.in_world || !p.trigger()) continue;
    TriggerContacts cb(*this, p);
    dyn.contactTest(p.standalone.get(), cb);
    for (ColliderProxy* o : cb.found) {
      if (!pair_collides(p, *o)) continue;
      auto key = std::minmax(p.seq, o->seq);
      // Registration order is sequence order, so with two triggers the lower one leads.
      now.emplace(key, TriggerPair{Ref<Collider>(p.collider), Ref<Collider>(o->collider)});
    }
  }
  struct Event { TriggerPair pair; int kind; };
  std::vector<Event> events;
  for (auto& [key, pair] : now) events.push_back({pair, pairs.count(key) ? 1 : 0});
  for (auto& [key, pair] : pairs)
    if (!now.count(key)) events.push_back({pair, 2});
  pairs = std::move(now);
  for (Event& e : events) {
    Collider* a = e.pair.a.get();
    Collider* b = e.pair.b.get();
    if (!a || !b) continue;
    deliver(*a, *b, e.kind);
    if (!(a = e.pair.a.get()) || !(b = e.pair.b.get())) continue;
    deliver(*b, *a, e.kind);
  }
}

void PhysicsWorld::Impl::deliver(Collider& side, Collider& other, int kind) {
  // The collider's own object hears it, and the object of the body it moves with.
  std::vector<SceneObject*> targets{&side.object()};
  if (RigidBody* rb = side.attached_body())
    if (&rb->object() != &side.object()) targets.push_back(&rb->object());
  static constexpr const char* hooks[] = {"on_trigger_enter", "on_trigger_stay", "on_trigger_exit"};
  Ref<Collider> self_ref(&side), other_ref(&other);
  for (SceneObject* t : targets) {
    std::vector<Ref<Component>> comps;
    for (auto& c : t->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      // A collider that left the simulation in an earlier callback hears nothing more.
      Collider* s = self_ref.get();
      Collider* o = other_ref.get();
      if (!s || !o || !s->in_simulation() || !o->in_simulation()) return;
      if (!c || !c->is_active_and_enabled()) continue;
      world.guard(c, hooks[kind], [&] {
        if (kind == 0) c->on_trigger_enter(*o);
        else if (kind == 1) c->on_trigger_stay(*o);
        else c->on_trigger_exit(*o);
      });
    }
  }
}

// ---------------------------------------------------------------- impl: queries

bool PhysicsWorld::Impl::accepts(const ColliderProxy& p, const QueryFilter& f) const {
  const int layer = p.layer();
  if (layer < 0 || layer > 31 || !((f.layer_mask >> layer) & 1u)) return false;
  if (p.trigger()) {
    bool hit = f.triggers == TriggerHits::collide ||
               (f.triggers == TriggerHits::use_settings && hit_triggers);
    if (!hit) return false;
  }
  if (f.ignore_body) {
    BodyProxy* b = body_for(p);
    if (b && b->body == f.ignore_body) return false;
  }
  return true;
}

btTransform PhysicsWorld::Impl::world_transform_of(const ColliderProxy& p) const {
  if (p.standalone) return p.standalone->getWorldTransform();
  if (p.owner && p.owner->rb) {
    for (size_t i = 0; i < p.owner->children.size(); ++i)
      if (p.owner->children[i] == &p) return p.owner->rb->getWorldTransform() * p.owner->child_poses[i];
  }
  return collider_frame(p);
}

bool PhysicsWorld::Impl::contains_point(const ColliderProxy& p, const btVector3& point) const {
  if (!p.shape || !p.shape->isConvex()) return false;
  btGjkEpaSolver2::sResults res;
  btScalar d = btGjkEpaSolver2::SignedDistance(point, 0, static_cast<btConvexShape*>(p.shape.get()),
                                               world_transform_of(p), res);
  return d < -1e-5f;
}

namespace {
// Bullet's iterative convex ray cast loses precision on large shapes (a ground box hundreds
// of metres wide); boxes and spheres get their exact intersection instead.
bool exact_ray(const ColliderProxy& p, const btTransform& t, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal) {
  if (p.built.kind == ShapeKind::box) {
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    const btVector3 h = bt(p.built.half_extents);
    btScalar lo = 0, hi = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -h[i] || a[i] > h[i]) return false;
        continue;
      }
      btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
      float s = -1;
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1;
      }
      if (t0 > lo) {
        lo = t0;
        axis = i;
        sign = s;
      }
      hi = std::min(hi, t1);
      if (lo > hi) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = lo;
    normal = t.getBasis() * n;
    return true;
  }
  if (p.built.kind == ShapeKind::sphere) {
    const btVector3 c = t.getOrigin(), d = to - from, m = from - c;
    const btScalar r = p.built.radius;
    const btScalar A = d.dot(d), B = m.dot(d), C = m.dot(m) - r * r;
    if (A < 1e-12f || C < 0) return false;
    const btScalar disc = B * B - A * C;
    if (disc < 0) return false;
    const btScalar f = (-B - std::sqrt(disc)) / A;
    if (f < 0 || f > 1) return false;
    fraction = f;
    normal = (from + d * f - c).normalized();
    return true;
  }
  return false;
}

// True when the filter asks a query to pass over this broadphase entry (the caller's own body).
bool ignores(const QueryFilter& filter, btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return filter.ignore_body && o->getUserIndex() == kind_body &&
         static_cast<const BodyProxy*>(o->getUserPointer())->body == filter.ignore_body;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorld::Impl& i, const QueryFilter& f, btVector3 a, btVector3 b, bool every)
      : impl(i), filter(f), from(a), to(b), all(every) {}
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  btVector3 from, to;
  bool all;
  struct Hit { ColliderProxy* p; float fraction; btVector3 normal; };
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return !ignores(filter, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = impl.proxy_of(r.m_collisionObject, child);
    if (!p || !impl.accepts(*p, filter)) return m_closestHitFraction;
    if (impl.contains_point(*p, from)) return m_closestHitFraction;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btScalar fraction = r.m_hitFraction;
    exact_ray(*p, impl.world_transform_of(*p), from, to, fraction, n);
    if (all) {
      hits.push_back({p, static_cast<float>(fraction), n});
      return m_closestHitFraction;
    }
    if (fraction <= m_closestHitFraction) {
      m_closestHitFraction = fraction;
      m_collisionObject = r.m_collisionObject;
      hits.assign(1, {p, static_cast<float>(fraction), n});
    }
    return m_closestHitFraction;
  }
};

bool finite3(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Rays without a limit still need an end point.
constexpr float kFarthest = 100000.0f;
}  // namespace

std::vector<RaycastHit> PhysicsWorld::Impl::ray(Vec3 origin, Vec3 direction, float max_distance,
                                                const QueryFilter& f, bool all) {
  std::vector<RaycastHit> out;
  if (!(max_distance > 0) || !finite3(origin) || !finite3(direction)) return out;
  float len = direction.length();
  if (len < 1e-8f) return out;
  Vec3 dir = direction / len;
  float dist = std::min(max_distance, kFarthest);
  sync_for_query();
  btVector3 from = bt(origin), to = bt(origin + dir * dist);
  RayCallback cb(*this, f, from, to, all);
  // Our own broadphase walk, so boxes and spheres are tested exactly even when Bullet's
  // iterative cast would miss them (very large grounds).
  struct Walk : btBroadphaseRayCallback {
    Walk(PhysicsWorld::Impl& i, RayCallback& c, const btVector3& a, const btVector3& b) : impl(i), cb(c), from(a), to(b) {
      btVector3 d = (b - a).normalized();
      for (int k = 0; k < 3; ++k) {
        m_rayDirectionInverse[k] = d[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[k];
        m_signs[k] = m_rayDirectionInverse[k] < 0;
      }
      m_lambda_max = d.dot(b - a);
    }
    PhysicsWorld::Impl& impl;
    RayCallback& cb;
    btVector3 from, to;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
      if (o->getUserIndex() == kind_collider) {
        auto* p = static_cast<ColliderProxy*>(o->getUserPointer());
        btScalar fraction = 1;
        btVector3 n;
        if ((p->built.kind == ShapeKind::box || p->built.kind == ShapeKind::sphere)) {
          if (exact_ray(*p, o->getWorldTransform(), from, to, fraction, n)) {
            btCollisionWorld::LocalRayResult r(o, nullptr, n, fraction);
            cb.addSingleResult(r, true);
          }
          return true;
        }
      }
      btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
      a.setOrigin(from);
      b.setOrigin(to);
      btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb);
      return true;
    }
  } walk(*this, cb, from, to);
  broadphase.rayTest(from, to, walk);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RayCallback::Hit& a, const RayCallback::Hit& b) { return a.fraction < b.fraction; });
  for (auto& h : cb.hits) {
    RaycastHit hit;
    hit.collider = Ref<Collider>(h.p->collider);
    hit.distance = h.fraction * dist;
    hit.point = origin + dir * hit.distance;
    btVector3 n = h.normal.length2() > 0 ? h.normal.normalized() : btVector3(0, 0, 0);
    hit.normal = wy_vec(n);
    out.push_back(hit);
  }
  return out;
}

void PhysicsWorld::Impl::tap(const Ray& r) {
  auto hits = ray(r.origin, r.direction, kUnlimited, QueryFilter{}, false);
  if (hits.empty()) return;
  SceneObject* o = hits.front().object();
  if (!o) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : o->components()) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->is_active_and_enabled())
      world.guard(c, "on_tap", [&] { c->on_tap(); });
}

// ---------------------------------------------------------------- public face

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
  world.get<TapRouter>().handler = [this](const Ray& r) { impl_->tap(r); };
}

PhysicsWorld::~PhysicsWorld() {
  if (auto* t = world_.find<TapRouter>()) t->handler = nullptr;
}

void PhysicsWorld::stage(Stage s) {
  if (s != Stage::physics_step) return;
  impl_->step(static_cast<float>(world_.clock().physics_step()));
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                uint32_t layer_mask, TriggerHits triggers) {
  return raycast(origin, direction, max_distance, QueryFilter{layer_mask, triggers, nullptr});
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float max_distance,
                                                uint32_t layer_mask, TriggerHits triggers) {
  return raycast(ray.origin, ray.direction, max_distance, layer_mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                const QueryFilter& filter) {
  auto hits = impl_->ray(origin, direction, max_distance, filter, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  const QueryFilter& filter) {
  return impl_->ray(origin, direction, max_distance, filter, true);
}

std::optional<RaycastHit> PhysicsWorld::line_cast(Vec3 start, Vec3 end, uint32_t layer_mask,
                                                  TriggerHits triggers) {
  Vec3 d = end - start;
  float len = d.length();
  if (len < 1e-8f) return std::nullopt;
  return raycast(start, d / len, len, layer_mask, triggers);
}

namespace {
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& i, const QueryFilter& f, const btVector3& a, const btVector3& b)
      : ClosestConvexResultCallback(a, b), impl(i), filter(f) {}
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  ColliderProxy* best = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return !ignores(filter, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = impl.proxy_of(r.m_hitCollisionObject, child);
    // Colliders the sphere starts in are not reported, as with rays.
    if (!p || !impl.accepts(*p, filter) || r.m_hitFraction <= 0) return m_closestHitFraction;
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    best = p;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld::Impl& i, const QueryFilter& f) : impl(i), filter(f) {}
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  std::vector<ColliderProxy*> found;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    for (auto* w : {w0, w1}) {
      ColliderProxy* p = impl.proxy_of_shape(w->getCollisionShape());
      if (p && impl.accepts(*p, filter) && std::find(found.begin(), found.end(), p) == found.end())
        found.push_back(p);
    }
    return 0;
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                                    float max_distance, const QueryFilter& filter) {
  if (!(max_distance > 0) || !(radius > 0) || !finite3(origin) || !finite3(direction)) return std::nullopt;
  float len = direction.length();
  if (len < 1e-8f) return std::nullopt;
  Vec3 dir = direction / len;
  float dist = std::min(max_distance, kFarthest);
  impl_->sync_for_query();
  btSphereShape sphere(radius);
  btTransform a = bt_pose(origin, Quat{}), b = bt_pose(origin + dir * dist, Quat{});
  SweepCallback cb(*impl_, filter, a.getOrigin(), b.getOrigin());
  impl_->dyn.convexSweepTest(&sphere, a, b, cb, 0);
  if (!cb.hasHit() || !cb.best) return std::nullopt;
  RaycastHit hit;
  hit.collider = Ref<Collider>(cb.best->collider);
  hit.distance = cb.m_closestHitFraction * dist;
  hit.point = wy_vec(cb.m_hitPointWorld);
  hit.normal = wy_vec(cb.m_hitNormalWorld.normalized());
  return hit;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, const QueryFilter& filter) {
  std::vector<Collider*> out;
  if (!(radius > 0) || !finite3(center)) return out;
  impl_->sync_for_query();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(bt_pose(center, Quat{}));
  OverlapCallback cb(*impl_, filter);
  impl_->dyn.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](ColliderProxy* a, ColliderProxy* b) { return a->seq < b->seq; });
  for (ColliderProxy* p : cb.found) out.push_back(p->collider);
  return out;
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->collide(a, b); }

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    world_.log().warn("physics: layer pair ({}, {}) is outside 0..31", a, b);
    return;
  }
  auto set = [&](int x, int y) {
    if (ignore) impl_->matrix[x] &= ~(1u << y);
    else impl_->matrix[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  impl_->refresh_all_proxies();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::set_gravity(Vec3 g) {
  if (!finite3(g)) {
    world_.log().warn("physics: gravity {} is not finite; ignored", to_string(g));
    return;
  }
  impl_->gravity = g;
  impl_->dyn.setGravity(bt(g));
  for (auto& b : impl_->bodies)
    if (b->rb && b->in_world && !b->config.follower && b->config.gravity) {
      b->rb->setGravity(bt(g));
      b->rb->activate(true);
    }
}

bool PhysicsWorld::queries_hit_triggers() const { return impl_->hit_triggers; }

void PhysicsWorld::sync_transforms() { impl_->sync(); }
void PhysicsWorld::mark_dirty() { impl_->structure_dirty = true; }

size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }
size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
uint64_t PhysicsWorld::steps() const { return impl_->steps; }

void PhysicsWorld::add_collider(Collider& c) {
  if (c.proxy_) return;
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  p->seq = impl_->next_seq++;
  p->is_mover = dynamic_cast<CharacterMover*>(&c) != nullptr;
  c.proxy_ = p.get();
  impl_->colliders.push_back(std::move(p));
  impl_->structure_dirty = true;
}

void PhysicsWorld::remove_collider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  impl_->detach(*p);
  impl_->remove_standalone(*p);
  // Leaving the simulation ends its contacts silently.
  std::erase_if(impl_->pairs, [&](const auto& kv) { return kv.first.first == p->seq || kv.first.second == p->seq; });
  c.proxy_ = nullptr;
  std::erase_if(impl_->colliders, [&](const auto& u) { return u.get() == p; });
  impl_->structure_dirty = true;
}

void PhysicsWorld::add_body(RigidBody& b) {
  if (b.proxy_) return;
  const SceneObject* o = &b.object();
  if (impl_->body_of.count(o)) {
    world_.log().warn("{}: the object already has a rigid body; this one is ignored", b.describe_location());
    return;
  }
  auto p = std::make_unique<BodyProxy>();
  p->impl = impl_.get();
  p->body = &b;
  p->seq = impl_->next_seq++;
  b.proxy_ = p.get();
  impl_->body_of[o] = p.get();
  impl_->bodies.push_back(std::move(p));
  impl_->structure_dirty = true;
}

void PhysicsWorld::remove_body(RigidBody& b) {
  BodyProxy* p = b.proxy_;
  if (!p) return;
  if (p->rb && p->in_world) {
    btVector3 lo, hi;
    p->rb->getAabb(lo, hi);
    impl_->dyn.removeRigidBody(p->rb.get());
    p->in_world = false;
    impl_->wake_region(lo, hi);
  }
  // Its colliders find their new place (standalone, or a body above) on the next sync.
  for (ColliderProxy* c : p->children) c->owner = nullptr;
  p->children.clear();
  impl_->body_of.erase(&b.object());
  b.proxy_ = nullptr;
  std::erase_if(impl_->bodies, [&](const auto& u) { return u.get() == p; });
  impl_->structure_dirty = true;
}

void PhysicsWorld::add_settings(PhysicsSettings& s) {
  if (!impl_->settings.empty())
    world_.log().warn("{}: another PhysicsSettings is live; this one is ignored", s.describe_location());
  impl_->settings.push_back(&s);
  impl_->settings_applied = false;
  impl_->structure_dirty = true;
}

void PhysicsWorld::remove_settings(PhysicsSettings& s) {
  std::erase(impl_->settings, &s);
  impl_->settings_applied = false;
}

}  // namespace wy
