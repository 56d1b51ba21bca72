// The Bullet side of the physics world: setup, frames, shapes, settings and the way back
// from Bullet objects to our colliders.
#include "platform/physics/detail/bullet_world.h"

#include <algorithm>
#include <cmath>

namespace wy {

using namespace detail;

namespace detail {

namespace {
// A leaf of the moving set that a new fixed proxy overlaps: offered to the pair cache, whose
// filter decides, as the broadphase itself does.
struct NewFixedPairs : btDbvt::ICollide {
  NewFixedPairs(btDbvtBroadphase& b, btDbvtProxy* p) : bp(b), proxy(p) {}
  btDbvtBroadphase& bp;
  btDbvtProxy* proxy;
  // Puts the two proxies in address order before offering them, as Bullet's own tree collider
  // does, so a pair reaches the cache in the same order whichever side found it.
  void Process(const btDbvtNode* leaf) override {
    auto* a = static_cast<btDbvtProxy*>(leaf->data);
    auto* b = proxy;
    if (a == b) return;
    if (a > b) std::swap(a, b);
    bp.m_paircache->addOverlappingPair(a, b);
    ++bp.m_newpairs;
  }
};
}  // namespace

// A body goes through Bullet's normal path and is remembered in bodies. A proxy whose group has
// the static or trigger bit goes straight into the fixed tree, m_sets[1], without first passing
// through the moving tree and its ageing stages. Bullet would have found its overlaps on the
// normal path, so this one must look for them itself.
btBroadphaseProxy* StaticAwareBroadphase::createProxy(const btVector3& lo, const btVector3& hi, int shape_type,
                                                      void* user, int group, int mask, btDispatcher* dispatcher) {
  if (!(group & (group_static | group_trigger))) {
    btBroadphaseProxy* p = btDbvtBroadphase::createProxy(lo, hi, shape_type, user, group, mask, dispatcher);
    bodies.push_back(static_cast<btDbvtProxy*>(p));
    return p;
  }
  // Allocated with btAlignedAlloc because the base destroyProxy releases every proxy with
  // btAlignedFree.
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, user, group, mask);
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  proxy->m_uniqueId = ++m_gid;
  // STAGECOUNT marks a proxy as living in the fixed tree. The base class picks the tree and the
  // list to unlink from by this value, so it must agree with the insertions made here.
  proxy->stage = STAGECOUNT;
  proxy->leaf = m_sets[1].insert(box, proxy);
  // Linked in front of the fixed list, as the broadphase links its own.
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[STAGECOUNT];
  if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
  m_stageRoots[STAGECOUNT] = proxy;
  // Restarts Bullet's incremental rebalancing of the fixed tree, which runs only while this count
  // is above zero.
  m_fixedleft = m_sets[1].m_leaves;
  NewFixedPairs pairs(*this, proxy);
  // Tests the box against the moving tree only. Bodies at rest have been moved to the fixed tree
  // by Bullet, so the loop below finds those through bodies. Two fixed proxies are never offered
  // as a pair.
  m_sets[0].collideTV(m_sets[0].m_root, box, pairs);
  for (btDbvtProxy* b : bodies)
    if (b->stage == STAGECOUNT && Intersect(b->leaf->volume, box)) pairs.Process(b->leaf);
  return proxy;
}

// Drops the pointer from bodies before the base class frees the proxy, since createProxy walks
// that list. The last entry fills the gap, so the order of bodies is not kept. Fixed proxies are
// not in the list and pass straight on.
void StaticAwareBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto it = std::find(bodies.begin(), bodies.end(), proxy);
  if (it != bodies.end()) {
    *it = bodies.back();
    bodies.pop_back();
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// Both sides must accept each other's group before the layer matrix is asked. The layer travels in
// Bullet's second user index.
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
}  // namespace
}  // namespace detail

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  // All 32 bits set in each row: until settings say otherwise, every layer collides with every
  // other.
  matrix.fill(0xffffffffu);
  applied_matrix_source.fill(0xffffffffu);
  dyn.setGravity(bt(gravity));
  // Static colliders are moved by hand and their bounds updated then.
  dyn.setForceUpdateAllAabbs(false);
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
}

// Takes the Bullet objects out of the world before their proxies are freed. Clearing proxy_ lets a
// collider outlive this world: its on_disable and touch do nothing on null.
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

// Bullet keeps a body's origin at its centre of mass, so the frame is the object's pose moved
// there. The offset turns with the object: at (5,0,0) unrotated, a com of (0,1,0) gives (5,1,0).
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

// Starts at the object itself and climbs, so the nearest registered body wins; null when there is
// none up to the root.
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
      // Keeps the margin below a thin box's own size: a smallest half extent of 0.1 gives 0.02,
      // while 0.5 gives the full 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ShapeKind::sphere: return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::capsule: {
      // Bullet counts only the cylinder between the caps. Height 2 with radius 0.5 leaves 1; a
      // height below the diameter leaves 0, which is a sphere.
      float cyl = std::max(s.height - 2 * s.radius, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
      return std::make_unique<btCapsuleShape>(s.radius, cyl);
    }
    case ShapeKind::convex: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update for each point; recalcLocalAabb then does it once
      // for all of them.
      for (const Vec3& v : s.points) hull->addPoint(bt(v), false);
      hull->recalcLocalAabb();
      if (s.points.size() > 64) hull->optimizeConvexHull();
      hull->setMargin(0.01f);
      return hull;
    }
  }
  return nullptr;
}

// Only the first settings object counts, and without one the current values stay. Each value is
// compared with the one last applied, so an unchanged setting wakes no bodies and rebuilds no
// pairs.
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
      // Bullet's world setter hands the new gravity only to bodies that are awake. Sleeping ones
      // get it here and are woken to react to it.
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
    // Layers without an entry collide with everything: with 3 masks given, rows 3 to 31 have all
    // bits set.
    for (size_t i = 0; i < 32; ++i)
      matrix[i] = i < applied_masks.size() ? static_cast<uint32_t>(applied_masks[i]) : 0xffffffffu;
    refresh_all_proxies();
  }
  settings_applied = true;
}

// The layer filter runs when a pair is formed, so a changed matrix does not touch existing pairs.
// Refreshing recreates each proxy and its pairs. Bodies are woken because what they rest on may no
// longer hold them.
void PhysicsWorld::Impl::refresh_all_proxies() {
  for (auto& p : colliders)
    if (p->standalone && p->in_world) dyn.refreshBroadphaseProxy(p->standalone.get());
  for (auto& b : bodies)
    if (b->rb && b->in_world) {
      dyn.refreshBroadphaseProxy(b->rb.get());
      b->rb->activate(true);
    }
}

// Only notes the box; wake_pending does the waking. The padding catches bodies that merely touch
// the region.
void PhysicsWorld::Impl::wake_region(const btVector3& lo, const btVector3& hi) {
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  pending_wakes.emplace_back(lo - pad, hi + pad);
}

void PhysicsWorld::Impl::wake_pending() {
  if (pending_wakes.empty()) return;
  for (auto& b : bodies) {
    btRigidBody* rb = b->rb.get();
    if (!rb || !b->in_world || rb->isStaticOrKinematicObject() || !rb->getBroadphaseHandle()) continue;
    const btBroadphaseProxy& h = *rb->getBroadphaseHandle();
    for (const auto& [lo, hi] : pending_wakes)
      if (TestAabbAgainstAabb2(h.m_aabbMin, h.m_aabbMax, lo, hi)) {
        rb->activate(true);
        break;
      }
  }
  pending_wakes.clear();
}

ColliderProxy* PhysicsWorld::Impl::proxy_of_shape(const btCollisionShape* s) const {
  if (!s || s->isCompound()) return nullptr;
  return static_cast<ColliderProxy*>(s->getUserPointer());
}

// A standalone collider is its own Bullet object and ignores child. For a body, child must be a
// valid index into its compound shape; -1 or an index out of range gives null.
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

}  // namespace wy
