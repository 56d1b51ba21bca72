// A collider's world box, from the shape the simulation would build and the object's pose.
#include <algorithm>

#include "platform/physics/collider.h"

namespace wy {

namespace {
// Takes both corners from the first point, so the zero-initialised box never pulls the result
// towards the world origin.
struct Grow {
  Bounds b;
  bool empty = true;
  void add(Vec3 p) {
    if (empty) {
      b.min = b.max = p;
      empty = false;
      return;
    }
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  void add_ball(Vec3 c, float r) {
    add(c - Vec3{r, r, r});
    add(c + Vec3{r, r, r});
  }
};
}  // namespace

Bounds Collider::world_bounds() const {
  const ColliderShape s = shape();
  const SceneObject& o = object();
  const Vec3 at = o.position();
  const Quat rot = o.rotation();
  auto world = [&](Vec3 local) { return at + rot * local; };
  Grow g;
  switch (s.kind) {
    case ShapeKind::box:
      // The bits of i pick the signs: i = 5 (binary 101) gives the corner +x, -y, +z. Once
      // rotated, a different corner may be outermost on each world axis, so all eight are added.
      for (int i = 0; i < 8; ++i) {
        const Vec3 h = s.half_extents;
        g.add(world(s.center + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}));
      }
      break;
    case ShapeKind::sphere: g.add_ball(world(s.center), s.radius); break;
    case ShapeKind::capsule: {
      // Distance from the centre to each end ball: height 4 and radius 1 give 1. A height below
      // twice the radius gives 0, and both balls coincide.
      const float half = std::max(0.0f, s.height * 0.5f - s.radius);
      Vec3 axis{};
      (s.axis == 0 ? axis.x : s.axis == 1 ? axis.y : axis.z) = half;
      g.add_ball(world(s.center + axis), s.radius);
      g.add_ball(world(s.center - axis), s.radius);
      break;
    }
    case ShapeKind::convex:
      for (const Vec3& p : s.points) g.add(world(s.center + p));
      break;
    case ShapeKind::none: break;
  }
  // No shape, or a convex one without points, gives a zero-size box at the object's position.
  if (g.empty) g.add(at);
  return g.b;
}

}  // namespace wy
