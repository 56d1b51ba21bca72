// Queries: rays (tested exactly on boxes and spheres), sphere casts, sphere overlaps and
// collider taps.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/contact_listener.h"
#include "platform/physics/detail/bullet_world.h"

namespace wy {

using namespace detail;

// Decides whether a query may report a collider. A layer outside 0..31 is refused even with
// kAllLayers, which also keeps the shift in range. An explicit collide or ignore overrides the
// world's hit_triggers setting.
bool PhysicsWorld::Impl::accepts(const ColliderProxy& p, const QueryFilter& f) const {
  const int layer = p.layer();
  if (layer < 0 || layer > 31 || !((f.layer_mask >> layer) & 1u)) return false;
  if (p.trigger()) {
    bool hit = f.triggers == TriggerHits::collide ||
               (f.triggers == TriggerHits::use_settings && hit_triggers);
    if (!hit) return false;
  }
  if (f.ignore_body) {
    // ignores() passes over whole body entries only; this check also catches a collider that has
    // its own broadphase entry but moves with the ignored body.
    BodyProxy* b = body_for(p);
    if (b && b->body == f.ignore_body) return false;
  }
  return true;
}

// Prefers the pose Bullet holds over the object's own, so that exact tests agree with what the
// broadphase found. children and child_poses run in parallel, and a child's pose is relative to
// the body's simulation frame, hence the product. The object's pose is used when neither source
// applies.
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
  // The signed distance is negative inside. The small tolerance keeps a point on the surface, give
  // or take rounding, from counting as inside.
  return d < -1e-5f;
}

namespace {
// Bullet's iterative convex ray cast loses precision on large shapes (a ground box hundreds
// of metres wide); boxes and spheres get their exact intersection instead.
bool exact_ray(const ColliderProxy& p, const btTransform& t, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal) {
  // Slab test in the box's own frame: lo is the latest entry and hi the earliest exit, as
  // fractions of the segment. With half extents of 1 and a ray from x = -5 to 5, t0 is 0.4 and t1
  // is 0.6, so the hit is at 0.4 with normal -x.
  if (p.built.kind == ShapeKind::box) {
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    const btVector3 h = bt(p.built.half_extents);
    btScalar lo = 0, hi = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      // Parallel to this pair of faces: dividing would blow up, and the ray either lies between
      // them all the way or misses.
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -h[i] || a[i] > h[i]) return false;
        continue;
      }
      btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
      float s = -1;
      // Travelling towards negative, the ray enters through the positive face, so the order and
      // the normal's sign flip.
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1;
      }
      // lo starts at 0, so only a face ahead of the start sets axis. From inside, each t0 is 0 or
      // less and axis stays -1.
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
    // Solves A f² + 2B f + C = 0 for the point at fraction f. For radius 1 at the origin and a ray
    // from x = -5 to 5, A = 100, B = -50, C = 24 and disc = 100, so f = (50 - 10) / 100 = 0.4. The
    // smaller root is the near side; C below 0 means the start is inside.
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
  // Other shapes are not handled. Whenever the result is false, fraction and normal are left
  // untouched, which RayCallback relies on.
  return false;
}

// True when the filter asks a query to pass over this broadphase entry (the caller's own body).
bool ignores(const QueryFilter& filter, btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The user index must be checked before the cast: entries of kind_collider carry a ColliderProxy
  // in the same pointer.
  return filter.ignore_body && o->getUserIndex() == kind_body &&
         static_cast<const BodyProxy*>(o->getUserPointer())->body == filter.ignore_body;
}

// Gathers hits for one ray. In nearest mode hits holds at most one entry and the closest fraction
// shrinks; in all mode the fraction stays put, so that farther colliders are not cut off. The
// filter is kept by reference and must outlive the callback.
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
    // Returning the fraction unchanged treats the hit as absent, so colliders behind it can still
    // be found.
    if (!p || !impl.accepts(*p, filter)) return m_closestHitFraction;
    if (impl.contains_point(*p, from)) return m_closestHitFraction;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btScalar fraction = r.m_hitFraction;
    // Refines boxes and spheres that are children of a body, which arrive through Bullet's cast.
    // The result can be ignored because a false one keeps Bullet's fraction and normal.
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

// Our own broadphase walk, so boxes and spheres are tested exactly even when Bullet's
// iterative cast would miss them (very large grounds).
struct RayWalk : btBroadphaseRayCallback {
  // Fills the fields Bullet's tree walk reads: inverse direction, signs and ray length. A zero
  // component gets a huge inverse instead of a division by zero. The two points must differ, as
  // their difference is normalised.
  RayWalk(RayCallback& c, const btVector3& a, const btVector3& b) : cb(c), from(a), to(b) {
    btVector3 d = (b - a).normalized();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = d[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = d.dot(b - a);
  }
  RayCallback& cb;
  btVector3 from, to;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
    if (o->getUserIndex() == kind_collider) {
      auto* p = static_cast<ColliderProxy*>(o->getUserPointer());
      btScalar fraction = 1;
      btVector3 n;
      // For a standalone box or sphere the exact test is final: a miss returns without trying
      // Bullet's cast. Bodies and other shapes go on to rayTestSingle, which reports through the
      // same callback.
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
};

// Rays without a limit still need an end point.
constexpr float kFarthest = 100000.0f;
}  // namespace

std::vector<RaycastHit> PhysicsWorld::Impl::ray(Vec3 origin, Vec3 direction, float max_distance,
                                                const QueryFilter& f, bool all) {
  std::vector<RaycastHit> out;
  // Written as a negated comparison so that a NaN distance is rejected too.
  if (!(max_distance > 0) || !finite3(origin) || !finite3(direction)) return out;
  float len = direction.length();
  if (len < 1e-8f) return out;
  Vec3 dir = direction / len;
  // Hit fractions are relative to this length, so it must be finite: a fraction of 0.4 over 50
  // units gives a distance of 20. A finite limit beyond kFarthest is also cut to it.
  float dist = std::min(max_distance, kFarthest);
  sync_for_query();
  btVector3 from = bt(origin), to = bt(origin + dir * dist);
  RayCallback cb(*this, f, from, to, all);
  RayWalk walk(cb, from, to);
  broadphase.rayTest(from, to, walk);
  // Hits come in tree order, not by distance; the stable sort keeps that order for equal
  // fractions.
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
  // The components are copied as references first because on_tap may add or remove some. Each is
  // resolved just before its call, so one that is gone or disabled by then is skipped.
  for (auto& c : o->components()) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->is_active_and_enabled())
      if (auto* listener = hook_cast<TapListener>(*c))
        world.guard(c, "on_tap", [&] { listener->on_tap(); });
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
  // With a unit direction and the segment's length as the limit, nothing past end is reported.
  return raycast(start, d / len, len, layer_mask, triggers);
}

namespace {
// Keeps the collider beside Bullet's own closest result, which names only the collision object and
// so cannot tell which child of a body was hit.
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
    // Set together with the base class's fraction, point and normal, so that all of them describe
    // the same hit.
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
    // Bullet may also report points that are near but still apart; a positive distance is such a
    // gap.
    if (cp.getDistance() > 0) return 0;
    // The probe may be on either side of the contact, so both shapes are looked up. One collider
    // can yield several contact points, hence the search before adding.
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
  // This is how far the sphere's centre travels, not the distance to the contact point: radius 1
  // cast straight down from 10 above a floor gives 9.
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
  // The probe is never added to the world; it lives only for this contact test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(bt_pose(center, Quat{}));
  OverlapCallback cb(*impl_, filter);
  impl_->dyn.contactTest(&probe, cb);
  // Contacts arrive in broadphase order, so sorting by seq restores registration order.
  std::sort(cb.found.begin(), cb.found.end(), [](ColliderProxy* a, ColliderProxy* b) { return a->seq < b->seq; });
  for (ColliderProxy* p : cb.found) out.push_back(p->collider);
  return out;
}

}  // namespace wy
