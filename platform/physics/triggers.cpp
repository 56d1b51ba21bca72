// Trigger contacts: found by explicit tests after each step, delivered as enter, stay and
// exit to the components of both sides that listen.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/physics/contact_listener.h"
#include "platform/physics/detail/bullet_world.h"

namespace wy {

using namespace detail;

bool PhysicsWorld::Impl::pair_collides(const ColliderProxy& a, const ColliderProxy& b) const {
  if (&a.collider->object() == &b.collider->object()) return false;
  BodyProxy* ba = body_for(a);
  if (ba && ba == body_for(b)) return false;
  return collide(a.layer(), b.layer());
}

namespace {
// Bullet's contact test of two general convex shapes runs GJK and then EPA for the depth; a
// trigger only asks whether they touch, which GJK answers alone: the shapes' cores within
// the sum of their margins, or overlapping. Pairs with a sphere keep Bullet's own exact tests.
// Nullopt when GJK cannot tell (Bullet decides then).
// Separating-axis test of two boxes given by half extents and poses.
bool boxes_overlap(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb) {
  const btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());
  const btVector3 t = ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin());
  btScalar ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
        ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j])
      return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      const btScalar rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  return true;
}

// Two boxes as GJK sees them (cores rounded by their margins): apart when even the full boxes
// are, touching when the cores already overlap; only the band between needs GJK.
std::optional<bool> boxes_touch(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
  const btVector3 ca = a.getHalfExtentsWithoutMargin(), cb = b.getHalfExtentsWithoutMargin();
  const btVector3 ma(a.getMargin(), a.getMargin(), a.getMargin()), mb(b.getMargin(), b.getMargin(), b.getMargin());
  if (!boxes_overlap(ca + ma, ta, cb + mb, tb)) return false;
  if (boxes_overlap(ca, ta, cb, tb)) return true;
  return std::nullopt;
}

std::optional<bool> convex_touch(const ColliderProxy& a, const btCollisionObject& oa, const ColliderProxy& b,
                                 const btCollisionObject& ob) {
  if (!a.shape || !b.shape || !a.shape->isConvex() || !b.shape->isConvex()) return std::nullopt;
  if (a.built.kind == ShapeKind::sphere || b.built.kind == ShapeKind::sphere) return std::nullopt;
  auto* sa = static_cast<const btConvexShape*>(a.shape.get());
  auto* sb = static_cast<const btConvexShape*>(b.shape.get());
  const btTransform& ta = oa.getWorldTransform();
  const btTransform& tb = ob.getWorldTransform();
  if (a.built.kind == ShapeKind::box && b.built.kind == ShapeKind::box)
    if (auto quick = boxes_touch(*static_cast<const btBoxShape*>(sa), ta, *static_cast<const btBoxShape*>(sb), tb))
      return quick;
  btGjkEpaSolver2::sResults r;
  if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, ta.getOrigin() - tb.getOrigin(), r))
    return r.distance <= sa->getMargin() + sb->getMargin();
  if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  return std::nullopt;
}

// Whether a component of the object takes trigger contacts (enabled or not).
bool listens(const SceneObject* o) {
  if (o)
    for (auto& c : o->components())
      if (hook_cast<TriggerListener>(*c)) return true;
  return false;
}

// Whether anything hears the contacts of this collider: its object or its body's object.
bool heard(const PhysicsWorld::Impl& impl, const ColliderProxy& p) {
  if (listens(&p.collider->object())) return true;
  const BodyProxy* b = impl.body_for(p);
  return b && listens(&b->body->object());
}

struct TriggerContacts : btCollisionWorld::ContactResultCallback {
  TriggerContacts(const PhysicsWorld::Impl& i, ColliderProxy& s)
      : impl(i), self(s), own_body(i.body_for(s)), self_heard(heard(i, s)) {}
  const PhysicsWorld::Impl& impl;
  ColliderProxy& self;
  const BodyProxy* own_body;
  // A pair nobody on either side hears is not tracked at all (a player's body parts against
  // each other and the ground); a listener added later to an object already inside hears
  // enter on the next step.
  bool self_heard;
  mutable std::vector<ColliderProxy*> found;
  // Pairs the delivery would discard (its own object or body, layers that do not collide)
  // never reach the narrow phase: a player's triggers sit inside its own capsule body.
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o == self.standalone.get()) return false;
    if (o->getUserIndex() == kind_collider) {
      auto* other = static_cast<ColliderProxy*>(o->getUserPointer());
      // Two triggers are tested once, by the earlier one (which leads the pair anyway).
      if (other->trigger() && other->seq < self.seq) return false;
      if (!impl.pair_collides(self, *other)) return false;
      if (!self_heard && !heard(impl, *other)) return false;
      const std::optional<bool> touch = convex_touch(self, *self.standalone, *other, *o);
      if (!touch) return true;
      if (*touch && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
      return false;
    }
    if (o->getUserIndex() != kind_body) return true;
    auto* body = static_cast<const BodyProxy*>(o->getUserPointer());
    if (body == own_body) return false;
    if (!self_heard && !listens(&body->body->object()) &&
        std::none_of(body->children.begin(), body->children.end(),
                     [](const ColliderProxy* c) { return listens(&c->collider->object()); }))
      return false;
    for (const ColliderProxy* c : body->children)
      if (&c->collider->object() != &self.collider->object() && impl.collide(self.layer(), c->layer())) return true;
    return false;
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
  // The collider's own object hears it, and the object of the body it moves with (the
  // registered one, as attached_body() finds it, without walking components).
  std::array<SceneObject*, 2> targets{&side.object(), nullptr};
  const BodyProxy* owner = side.proxy_ ? body_for(*side.proxy_) : nullptr;
  RigidBody* rb = side.proxy_ ? (owner ? owner->body : nullptr) : side.attached_body();
  if (rb && &rb->object() != &side.object()) targets[1] = &rb->object();
  // Most objects have no listener: they cost a look at each component's type.
  auto listens = [](const SceneObject* t) {
    if (t)
      for (auto& c : t->components())
        if (hook_cast<TriggerListener>(*c)) return true;
    return false;
  };
  if (!listens(targets[0]) && !listens(targets[1])) return;
  static constexpr const char* hooks[] = {"on_trigger_enter", "on_trigger_stay", "on_trigger_exit"};
  Ref<Collider> self_ref(&side), other_ref(&other);
  for (SceneObject* t : targets) {
    if (!listens(t)) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : t->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      // A collider that left the simulation in an earlier callback hears nothing more.
      Collider* s = self_ref.get();
      Collider* o = other_ref.get();
      if (!s || !o || !s->in_simulation() || !o->in_simulation()) return;
      if (!c || !c->is_active_and_enabled()) continue;
      auto* listener = hook_cast<TriggerListener>(*c);
      if (!listener) continue;
      world.guard(c, hooks[kind], [&] {
        if (kind == 0) listener->on_trigger_enter(*o);
        else if (kind == 1) listener->on_trigger_stay(*o);
        else listener->on_trigger_exit(*o);
      });
    }
  }
}

}  // namespace wy
