#pragma once
// Colliders: the shapes that bodies, rays, trigger zones and the character mover meet. A
// collider moves with the nearest rigid body on its object or above it; without one it stays
// where its transform puts it. Only enabled colliders on active objects take part.
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy {

class RigidBody;
class PhysicsWorld;
namespace detail { struct ColliderProxy; }

enum class ShapeKind { none, box, sphere, capsule, convex };

// A collider's shape in world units (its object's scale applied), in the object's frame.
struct ColliderShape {
  ShapeKind kind = ShapeKind::none;
  Vec3 center{};
  Vec3 half_extents{};       // box
  float radius = 0;          // sphere, capsule
  float height = 0;          // capsule, end to end
  int axis = 1;              // capsule: 0 x, 1 y, 2 z
  std::vector<Vec3> points;  // convex
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
  WY_COMPONENT(Collider)
 public:
  static void describe(TypeBuilder<Collider>& t) { describe_base(t); }
  ~Collider() override;

  bool is_trigger() const { return is_trigger_; }
  void set_trigger(bool on) { is_trigger_ = on; touch(); }
  Vec3 center() const { return center_; }
  void set_center(Vec3 c) { center_ = c; touch(); }
  float friction() const { return friction_; }
  void set_friction(float f) { friction_ = f; touch(); }
  float restitution() const { return restitution_; }
  void set_restitution(float r) { restitution_ = r; touch(); }

  // The live body this collider moves with: on its own object or the nearest above it.
  RigidBody* attached_body() const;
  // Whether the physics world currently simulates this collider.
  bool in_simulation() const { return proxy_ != nullptr; }
  // The shape as the simulation builds it. An invalid shape logs what and where and
  // reports kind none; the collider then takes no part.
  virtual ColliderShape shape() const { return {}; }
  // The world-axis box around the shape where its object stands now; valid from the moment
  // the collider is added. Zero-sized at the object's position when the shape is unusable.
  Bounds world_bounds() const;

  void on_enable() override;
  void on_disable() override;

 protected:
  template <class T> static void describe_base(TypeBuilder<T>& t) {
    t.field("is_trigger", static_cast<bool T::*>(&Collider::is_trigger_));
    t.field("center", static_cast<Vec3 T::*>(&Collider::center_));
    t.field("friction", static_cast<float T::*>(&Collider::friction_));
    t.field("restitution", static_cast<float T::*>(&Collider::restitution_));
  }
  // Scale of the object as a positive vector; logs and clamps degenerate values.
  Vec3 positive_scale() const;
  // One warning per distinct problem text, so a bad value does not flood the log each step.
  void warn_once(const std::string& text) const;
  detail::ColliderProxy* proxy() const { return proxy_; }
  // Queries made later in this frame see a change made through a setter.
  void touch();

  bool is_trigger_ = false;
  Vec3 center_{};
  float friction_ = 0.6f;
  float restitution_ = 0.0f;

 private:
  friend class PhysicsWorld;
  friend struct detail::ColliderProxy;
  detail::ColliderProxy* proxy_ = nullptr;
  mutable std::string last_warning_;
};

class BoxCollider : public Collider {
  WY_COMPONENT(BoxCollider)
 public:
  static void describe(TypeBuilder<BoxCollider>& t) {
    describe_base(t);
    t.field("size", &BoxCollider::size_);
  }
  Vec3 size() const { return size_; }
  void set_size(Vec3 s) { size_ = s; touch(); }
  ColliderShape shape() const override;

 private:
  Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
  WY_COMPONENT(SphereCollider)
 public:
  static void describe(TypeBuilder<SphereCollider>& t) {
    describe_base(t);
    t.field("radius", &SphereCollider::radius_);
  }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; touch(); }
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  WY_COMPONENT(CapsuleCollider)
 public:
  static void describe(TypeBuilder<CapsuleCollider>& t) {
    describe_base(t);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
  }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; touch(); }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; touch(); }
  int direction() const { return direction_; }
  void set_direction(int axis) { direction_ = axis; touch(); }
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A mesh given by its vertices (scene data, or code at run time). The simulation uses its
// convex hull whether or not `convex` is set; the flag is kept for callers that ask.
class MeshCollider : public Collider {
  WY_COMPONENT(MeshCollider)
 public:
  static void describe(TypeBuilder<MeshCollider>& t) {
    describe_base(t);
    t.field("vertices", &MeshCollider::vertices_);
    t.field("convex", &MeshCollider::convex_);
  }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  void set_vertices(std::vector<Vec3> v) { vertices_ = std::move(v); touch(); }
  bool convex() const { return convex_; }
  void set_convex(bool on) { convex_ = on; }
  ColliderShape shape() const override;

 private:
  std::vector<Vec3> vertices_;
  bool convex_ = false;
};

}  // namespace wy
