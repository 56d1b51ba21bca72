#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/world.h"
#include "platform/nav/detail/sources.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace wy::detail {

namespace {

bool takes_part(const Collider& c, int layer_mask) {
  if (!c.is_active_and_enabled() || c.is_trigger()) return false;
  int layer = c.object().layer();
  if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layer_mask) >> layer) & 1u)) return false;
  const RigidBody* body = c.attached_body();
  return !body || body->is_kinematic();
}

// Convex hull of points in the xz plane (monotone chain), counter-clockwise seen from above.
std::vector<Vec3> footprint(std::vector<Vec3> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  auto turn = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Vec3> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// A box in world space from its centre, half size and orientation; faces wound outward.
void add_box(NavGeometry& g, Vec3 center, Vec3 half, Quat rot, bool solid) {
  std::array<Vec3, 8> v;
  for (int i = 0; i < 8; ++i)
    v[i] = center + rot * Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    Vec3 a = v[f[0]], b = v[f[1]], c = v[f[2]], d = v[f[3]];
    Vec3 mid = (a + b + c + d) * 0.25f;
    // Recast takes a triangle's normal as (b - a) x (c - a); flip when it points inward.
    bool outward = dot(cross(b - a, c - a), mid - center) >= 0;
    if (outward) { g.add_triangle(a, b, c); g.add_triangle(a, c, d); }
    else { g.add_triangle(a, c, b); g.add_triangle(a, d, c); }
  }
  if (!solid) return;
  // The marked prism reaches up to the lowest corner of the face that looks most upward, so
  // a tilted box (a ramp) keeps its walkable top.
  int up_axis = 0;
  float up_y = 0;
  for (int k = 0; k < 3; ++k) {
    Vec3 axis{k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f};
    float y = (rot * axis).y;
    if (std::abs(y) > std::abs(up_y)) { up_axis = k; up_y = y; }
  }
  SolidVolume s;
  s.footprint = footprint({v.begin(), v.end()});
  s.bottom = v[0].y;
  s.top = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 8; ++i) {
    s.bottom = std::min(s.bottom, v[i].y);
    bool on_top = (((i >> up_axis) & 1) != 0) == (up_y > 0);
    if (on_top) s.top = std::min(s.top, v[i].y);
  }
  g.solids.push_back(std::move(s));
}

// Shapes other than boxes enter as the box around them in their own frame: coarse, and
// enough for the ground's obstacles.
void add_collider(NavGeometry& g, const Collider& c) {
  ColliderShape s = c.shape();
  const SceneObject& o = c.object();
  Vec3 half{};
  Vec3 center = s.center;
  switch (s.kind) {
    case ShapeKind::box: half = s.half_extents; break;
    case ShapeKind::sphere: half = Vec3{s.radius, s.radius, s.radius}; break;
    case ShapeKind::capsule: {
      half = Vec3{s.radius, s.radius, s.radius};
      float along = std::max(s.height * 0.5f, s.radius);
      (s.axis == 0 ? half.x : s.axis == 2 ? half.z : half.y) = along;
      break;
    }
    case ShapeKind::convex: {
      if (s.points.empty()) return;
      Vec3 lo = s.points[0], hi = s.points[0];
      for (Vec3 p : s.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      center = (lo + hi) * 0.5f;
      half = (hi - lo) * 0.5f;
      break;
    }
    case ShapeKind::none: return;
  }
  add_box(g, o.position() + o.rotation() * center, half, o.rotation(), s.kind == ShapeKind::box);
}

}  // namespace

NavGeometry collect_geometry(World& world, int layer_mask) {
  NavGeometry g;
  for (Collider* c : world.find_components<Collider>())
    if (takes_part(*c, layer_mask)) add_collider(g, *c);
  return g;
}

}  // namespace wy::detail
