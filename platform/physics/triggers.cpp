// Trigger contacts: found by explicit tests after each step, delivered as enter, stay and
// exit to the components of both sides that listen.
#include <algorithm>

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
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
  TriggerContacts(const PhysicsWorld::Impl& i, ColliderProxy& s) : impl(i), self(s), own_body(i.body_for(s)) {}
  const PhysicsWorld::Impl& impl;
  ColliderProxy& self;
  const BodyProxy* own_body;
  std::vector<ColliderProxy*> found;
  // Pairs the delivery would discard (its own object or body, layers that do not collide)
  // never reach the narrow phase: a player's triggers sit inside its own capsule body.
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o == self.standalone.get()) return false;
    if (o->getUserIndex() == kind_collider)
      return impl.pair_collides(self, *static_cast<const ColliderProxy*>(o->getUserPointer()));
    if (o->getUserIndex() != kind_body) return true;
    auto* body = static_cast<const BodyProxy*>(o->getUserPointer());
    if (body == own_body) return false;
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
  // The collider's own object hears it, and the object of the body it moves with.
  std::vector<SceneObject*> targets{&side.object()};
  // The registered body it moves with (as attached_body() finds it, without walking components).
  const BodyProxy* owner = side.proxy_ ? body_for(*side.proxy_) : nullptr;
  RigidBody* rb = side.proxy_ ? (owner ? owner->body : nullptr) : side.attached_body();
  if (rb && &rb->object() != &side.object()) targets.push_back(&rb->object());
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
