/*
 * Turns the settings of each collider type into a ColliderShape in world units and tells the
 * physics world when a collider comes, goes or changes. The shape methods check their input first:
 * an unusable value gives kind none, and other values are scaled by the object and held above a
 * minimum size. They are const and change only the remembered warning text. Enabling registers the
 * collider, and a non-null proxy_ then marks it as known to the physics world.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace wy {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Bullet needs some thickness; flat boxes (a floor of height 0) keep a sliver.
constexpr float kMinExtent = 0.0005f;
}  // namespace

Collider::~Collider() = default;

// Only marks the world dirty; nothing is rebuilt here. Without a proxy there is nothing to update.
void Collider::touch() {
  if (proxy_) world().get<PhysicsWorld>().mark_dirty();
}

void Collider::on_enable() { world().get<PhysicsWorld>().add_collider(*this); }

// The physics world may already be gone: its teardown clears proxy_, and find can return null.
void Collider::on_disable() {
  if (!proxy_) return;
  if (auto* pw = world().find<PhysicsWorld>()) pw->remove_collider(*this);
}

// A disabled body does not end the search; an enabled one further up is used instead.
RigidBody* Collider::attached_body() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    for (RigidBody* b : o->get_components<RigidBody>())
      if (b->is_active_and_enabled()) return b;
  return nullptr;
}

void Collider::warn_once(const std::string& text) const {
  // Only the latest text is remembered, so two problems that take turns are logged each time they
  // change.
  if (text == last_warning_) return;
  last_warning_ = text;
  world().log().warn("{}: {}", describe_location(), text);
}

Vec3 Collider::positive_scale() const {
  Vec3 s = object().lossy_scale();
  if (!finite(s)) {
    warn_once("scale " + to_string(s) + " is not finite; using 1");
    return Vec3::one();
  }
  // Mirrored and flat objects still get a usable size: (-2,1,0) becomes (2,1,0.000001).
  s = abs3(s);
  return {std::max(s.x, 1e-6f), std::max(s.y, 1e-6f), std::max(s.z, 1e-6f)};
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  if (!finite(size_) || !finite(center_)) {
    warn_once("size " + to_string(size_) + " or center " + to_string(center_) +
              " is not finite; the collider takes no part");
    return s;
  }
  if (size_.x < 0 || size_.y < 0 || size_.z < 0)
    warn_once("size " + to_string(size_) + " has a negative side; using its magnitude");
  Vec3 sc = positive_scale();
  Vec3 h = scale(abs3(size_), sc) * 0.5f;
  s.kind = ShapeKind::box;
  s.center = scale(center_, sc);
  // A floor of size (10,0,10) at scale 1 gets half extents (5,0.0005,5).
  s.half_extents = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
  return s;
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  if (!std::isfinite(radius_) || radius_ < 0 || !finite(center_)) {
    warn_once("radius " + std::to_string(radius_) + " is not a usable size; the collider takes no part");
    return s;
  }
  Vec3 sc = positive_scale();
  s.kind = ShapeKind::sphere;
  s.center = scale(center_, sc);
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1,3,2) becomes 1.5.
  s.radius = std::max(radius_ * std::max({sc.x, sc.y, sc.z}), kMinExtent);
  return s;
}

namespace {
// The scale on the capsule's axis stretches its height, and the larger of the other two its
// radius. On axis x with scale (2,1,3), radius 0.5 and height 2 become 1.5 and 4.
ColliderShape capsule_shape(const Collider& c, float radius, float height, int axis, Vec3 center,
                            Vec3 sc) {
  ColliderShape s;
  s.kind = ShapeKind::capsule;
  s.axis = axis;
  float along = axis == 0 ? sc.x : axis == 1 ? sc.y : sc.z;
  float across = axis == 0 ? std::max(sc.y, sc.z) : axis == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
  s.center = scale(center, sc);
  s.radius = std::max(radius * across, kMinExtent);
  s.height = std::max(height * along, 2 * s.radius);
  (void)c;
  return s;
}
}  // namespace

ColliderShape CapsuleCollider::shape() const {
  if (!std::isfinite(radius_) || !std::isfinite(height_) || radius_ < 0 || height_ < 0 ||
      !finite(center_)) {
    warn_once("radius " + std::to_string(radius_) + " or height " + std::to_string(height_) +
              " is not a usable size; the collider takes no part");
    return {};
  }
  int axis = direction_;
  if (axis < 0 || axis > 2) {
    warn_once("direction " + std::to_string(direction_) + " is not 0, 1 or 2; using 1 (y)");
    axis = 1;
  }
  return capsule_shape(*this, radius_, height_, axis, center_, positive_scale());
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  if (vertices_.empty()) {
    warn_once("the mesh has no vertices; the collider takes no part");
    return s;
  }
  // One bad vertex rejects the whole mesh, since a hull through it would have no meaningful
  // bounds.
  for (const Vec3& v : vertices_)
    if (!finite(v)) {
      warn_once("vertex " + to_string(v) + " is not finite; the collider takes no part");
      return s;
    }
  if (!finite(center_)) {
    warn_once("center is not finite; the collider takes no part");
    return s;
  }
  Vec3 sc = positive_scale();
  s.kind = ShapeKind::convex;
  s.center = scale(center_, sc);
  s.points.reserve(vertices_.size());
  // The centre is not added to the points; collider_frame applies it when the shape is placed, and
  // adding it here would shift the hull twice.
  for (const Vec3& v : vertices_) s.points.push_back(scale(v, sc));
  return s;
}

}  // namespace wy
