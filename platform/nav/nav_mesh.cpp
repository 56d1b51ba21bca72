/*
 * Holds one world's Detour mesh and answers point and path queries on it. Adding settings only
 * marks a build as pending; the network_receive stage or the first query runs it, whichever comes
 * first. rebuild() turns the settings and the world's colliders into a mesh and keeps the agent's
 * height and radius, which find_path() later uses as search distances. Without a mesh the queries
 * return not-found or empty results.
 */
#include "platform/nav/nav_mesh.h"

#include <algorithm>

#include "platform/nav/detail/mesh_builder.h"
#include "platform/nav/detail/sources.h"
#include "platform/nav/nav_settings.h"

namespace wy {

struct NavMesh::Impl {
  detail::BuiltMesh built;
  dtQueryFilter filter;
  float height = 2, radius = 0.5f;
};

namespace {
constexpr int kMaxPolys = 1024;
constexpr int kMaxCorners = 256;
struct F3 {
  float v[3];
  explicit F3(Vec3 p) : v{p.x, p.y, p.z} {}
};
// Scene data outside its range is named and replaced by the default, not built as given.
detail::NavConfig checked_config(const NavSettings& s, Log& log) {
  const NavSettings d;
  // The range test is written so that NaN fails it and takes the fallback too. An agent_slope of
  // 120, for example, is logged and becomes 45.
  auto pick = [&](const char* name, float v, float lo, float hi, float fallback) {
    if (v >= lo && v <= hi) return v;
    log.warn("NavSettings at {}: {} {} is outside [{}, {}]; using {}", s.describe_location(), name, v, lo, hi,
             fallback);
    return fallback;
  };
  return {pick("agent_radius", s.agent_radius, 0, 50, d.agent_radius),
          pick("agent_height", s.agent_height, 0.05f, 100, d.agent_height),
          pick("agent_climb", s.agent_climb, 0, 50, d.agent_climb),
          pick("agent_slope", s.agent_slope, 0, 90, d.agent_slope),
          pick("cell_size", s.cell_size, 0.01f, 10, d.cell_size),
          pick("cell_height", s.cell_height, 0.01f, 10, d.cell_height)};
}
}  // namespace

float NavPath::length() const {
  float d = 0;
  // Fewer than two corners give 0; corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
  for (size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
  return d;
}

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

void NavMesh::stage(Stage s) {
  if (s == Stage::network_receive) build_if_pending();
}

void NavMesh::add_settings(NavSettings& s) {
  if (!settings_.empty())
    world_.log().warn("NavSettings at {}: a second one in this world is ignored", s.describe_location());
  settings_.push_back(&s);
  // Later instances stay in the list without a build, ready to take over if the front one leaves.
  if (settings_.size() == 1) pending_ = true;
}

void NavMesh::remove_settings(NavSettings& s) {
  // Decided before the erase, which would put another entry at the front. Removing an ignored
  // instance leaves the mesh alone; removing the used one drops it and lets the next in line
  // build.
  bool was_used = !settings_.empty() && settings_.front() == &s;
  std::erase(settings_, &s);
  if (!was_used) return;
  impl_->built = {};
  stats_ = {};
  pending_ = !settings_.empty();
}

const NavSettings* NavMesh::settings() const { return settings_.empty() ? nullptr : settings_.front(); }

void NavMesh::build_if_pending() {
  if (pending_) rebuild();
}

bool NavMesh::available() {
  build_if_pending();
  return impl_->built.query != nullptr;
}

bool NavMesh::rebuild() {
  // Cleared before anything can fail, so a world without walkable ground warns once and not again
  // on each query.
  pending_ = false;
  impl_->built = {};
  stats_ = {};
  const NavSettings* s = settings();
  if (!s) return false;
  detail::NavConfig cfg = checked_config(*s, world_.log());
  detail::NavGeometry g = detail::collect_geometry(world_, s->layers);
  stats_.source_triangles = g.triangle_count();
  stats_.solid_boxes = static_cast<int>(g.solids.size());
  std::string error;
  impl_->built = detail::build_mesh(g, cfg, error);
  impl_->height = cfg.height;
  impl_->radius = cfg.radius;
  if (!impl_->built.query) {
    world_.log().warn("NavSettings at {}: no nav mesh: {}", s->describe_location(), error);
    return false;
  }
  stats_.polygons = impl_->built.polygons;
  return true;
}

NavPoint NavMesh::nearest_point(Vec3 point, float radius) {
  NavPoint out{false, point};
  if (!available() || !(radius > 0)) return out;
  const float ext[3] = {radius, radius, radius};
  dtPolyRef ref = 0;
  float p[3];
  // Detour reports success with a zero ref when no polygon lies in the box, so both are tested.
  if (dtStatusFailed(impl_->built.query->findNearestPoly(F3(point).v, ext, &impl_->filter, &ref, p)) || !ref)
    return out;
  return {true, {p[0], p[1], p[2]}};
}

NavPath NavMesh::find_path(Vec3 a, Vec3 b) {
  NavPath out;
  if (!available()) return out;
  dtNavMeshQuery& q = *impl_->built.query;
  // A start counts as on the mesh within the agent's radius sideways and its height up or down.
  const float start_ext[3] = {impl_->radius + 0.1f, impl_->height, impl_->radius + 0.1f};
  // Half extents: at height 2 the target may be up to 4 units off on each axis and still snap to
  // the mesh.
  const float end_ext[3] = {impl_->height * 2, impl_->height * 2, impl_->height * 2};
  dtPolyRef from = 0, to = 0;
  float sp[3], ep[3];
  if (dtStatusFailed(q.findNearestPoly(F3(a).v, start_ext, &impl_->filter, &from, sp)) || !from) return out;
  if (dtStatusFailed(q.findNearestPoly(F3(b).v, end_ext, &impl_->filter, &to, ep)) || !to) return out;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  if (dtStatusFailed(q.findPath(from, to, sp, ep, &impl_->filter, polys, &npolys, kMaxPolys)) || npolys == 0)
    return out;
  // findPath also succeeds with a partial corridor, so only its last polygon tells whether the
  // target was reached.
  out.complete = polys[npolys - 1] == to;
  if (!out.complete) {
    float reachable[3];
    if (dtStatusSucceed(q.closestPointOnPoly(polys[npolys - 1], ep, reachable, nullptr)))
      std::copy(reachable, reachable + 3, ep);
  }
  float corners[kMaxCorners * 3];
  int ncorners = 0;
  // Failure returns a fresh path because out.complete may already be true.
  if (dtStatusFailed(q.findStraightPath(sp, ep, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxCorners)))
    return {};
  for (int i = 0; i < ncorners; ++i) out.corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
  return out;
}

}  // namespace wy
