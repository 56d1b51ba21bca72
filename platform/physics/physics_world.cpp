/*
 * Connects components to the Impl that holds the Bullet world, and carries the layer matrix,
 * gravity and step calls through to it. Registering a collider or body creates a proxy owned by
 * Impl and leaves a raw pointer to it in the component's proxy_, which also marks it as
 * registered. No Bullet object is made at that point: structure_dirty is raised and a later sync
 * does the work. Removal must therefore undo the links between proxies, and take out what Bullet
 * holds, before the proxy is freed.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/detail/bullet_world.h"

namespace wy {

using namespace detail;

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

// The tap handler captures this, so the destructor clears it in case the router outlives the
// service.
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

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->collide(a, b); }

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    world_.log().warn("physics: layer pair ({}, {}) is outside 0..31", a, b);
    return;
  }
  // Both directions are written because collide() needs both bits: allowing layers 1 and 3 sets
  // bit 3 of row 1 and bit 1 of row 3.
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
      // Forced, since a body asleep under the old gravity would otherwise stay at rest.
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
  // Unhooking comes first, and the contact pairs are matched by seq while the proxy still exists;
  // erasing it from colliders frees it and leaves p dangling.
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
  // A refused body keeps a null proxy_, so its own remove_body returns early and cannot unregister
  // the first one.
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
    // The box is read before the body leaves, so that whatever rested against it can be woken at
    // the next sync rather than sleep on in mid-air.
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
  // Listed even after the warning, so it is still there if the earlier one is removed.
  impl_->settings.push_back(&s);
  impl_->settings_applied = false;
  impl_->structure_dirty = true;
}

void PhysicsWorld::remove_settings(PhysicsSettings& s) {
  std::erase(impl_->settings, &s);
  impl_->settings_applied = false;
}

}  // namespace wy
