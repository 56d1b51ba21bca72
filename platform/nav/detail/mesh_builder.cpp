/*
 * Turns collider triangles into a Detour navigation mesh and a query object for it. The triangles
 * are rasterized into a voxel grid by Recast, filtered, cleared inside solid boxes, shrunk by the
 * agent's radius, and traced into polygons, which Detour then packs into a single tile. Each stage
 * reads the result of the one before, so their order is fixed. A failure at any stage ends the
 * build with an empty mesh and a reason in the error string.
 */
#include "platform/nav/detail/mesh_builder.h"

#include <Recast.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wy::detail {

// Vertices are not shared between triangles: with 18 floats stored, base is 6 and the new indices
// are 6, 7, 8. The order of a, b, c is kept because it sets the normal, and the slope test depends
// on that.
void NavGeometry::add_triangle(Vec3 a, Vec3 b, Vec3 c) {
  int base = static_cast<int>(verts.size() / 3);
  for (Vec3 v : {a, b, c}) verts.insert(verts.end(), {v.x, v.y, v.z});
  tris.insert(tris.end(), {base, base + 1, base + 2});
}

namespace {

// Limit on width times height, 16,777,216 cells; 64-bit so that the product can be compared
// without overflow.
constexpr int64_t kMaxCells = 4096 * 4096;

// Frees a Recast object with its matching function on every return path, including the early
// failures. Copying is deleted because two owners would free the same pointer twice.
template <class T, void (*Free)(T*)> struct Owned {
  T* p;
  explicit Owned(T* q) : p(q) {}
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
};
using Heightfield = Owned<rcHeightfield, rcFreeHeightField>;
using Compact = Owned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using Contours = Owned<rcContourSet, rcFreeContourSet>;
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;
using DetailMesh = Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Recast wants agent sizes in whole cells. Height and radius round up and climb rounds down, so
// rounding never lets the agent through a tighter gap or up a higher step: with cells of 0.2, a
// radius of 0.5 becomes 3 cells and a climb of 0.5 becomes 2.
rcConfig make_config(const NavGeometry& g, const NavConfig& c) {
  rcConfig cfg{};
  cfg.cs = c.cell_size;
  cfg.ch = c.cell_height;
  cfg.walkableSlopeAngle = c.slope;
  cfg.walkableHeight = static_cast<int>(std::ceil(c.height / c.cell_height));
  cfg.walkableClimb = static_cast<int>(std::floor(c.climb / c.cell_height));
  cfg.walkableRadius = static_cast<int>(std::ceil(c.radius / c.cell_size));
  cfg.maxEdgeLen = static_cast<int>(12.0f / c.cell_size);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so their size in the world shrinks with cell_size.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = c.cell_size * 6;
  cfg.detailSampleMaxError = c.cell_height;
  // The grid size is derived from the bounds, so the bounds must come first.
  rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// The inside of a solid box is no floor: without this a closed box's bottom becomes an
// unreachable island that nearest-point queries snap into. Its top stays walkable.
void mark_solids(rcContext& ctx, const NavGeometry& g, const rcConfig& cfg, rcCompactHeightfield& chf) {
  for (const SolidVolume& s : g.solids) {
    std::vector<float> poly;
    for (Vec3 v : s.footprint) poly.insert(poly.end(), {v.x, v.y, v.z});
    // Stopping two cells below the top keeps the top surface walkable. With ch 0.2, a box from 0
    // to 2 is cleared from -0.2 to 1.6; a box no more than two cells high is skipped.
    float hmax = s.top - 2 * cfg.ch;
    if (hmax <= s.bottom) continue;
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(s.footprint.size()), s.bottom - cfg.ch,
                         hmax, RC_NULL_AREA, chf);
  }
}

bool build_polys(rcContext& ctx, const NavGeometry& g, rcConfig& cfg, rcPolyMesh& pmesh,
                 rcPolyMeshDetail& dmesh) {
  Heightfield hf(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  int nv = static_cast<int>(g.verts.size() / 3), nt = g.triangle_count();
  // Zero is Recast's null area. The next call marks only triangles within the slope limit, so
  // steep or downward-facing ones stay unwalkable.
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *hf, cfg.walkableClimb))
    return false;
  // This filter can make low obstacles walkable again, so it runs before the two that remove
  // ledges and spans without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  Compact chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
  // Must precede erosion, so that the agent's radius is also kept clear around the solids.
  mark_solids(ctx, g, cfg, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  // The region builder grows its regions from this distance field.
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  Contours cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, pmesh)) return false;
  return rcBuildPolyMeshDetail(&ctx, pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh);
}

}  // namespace

BuiltMesh build_mesh(const NavGeometry& g, const NavConfig& c, std::string& error) {
  BuiltMesh out;
  if (g.tris.empty()) { error = "no colliders to walk on"; return out; }
  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  rcConfig cfg = make_config(g, c);
  // A fine grid over a wide scene would take more memory than a phone has.
  if (static_cast<int64_t>(cfg.width) * cfg.height > kMaxCells) {
    error = "a grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
            " cells is too large: raise cell_size";
    return out;
  }
  PolyMesh pmesh(rcAllocPolyMesh());
  DetailMesh dmesh(rcAllocPolyMeshDetail());
  if (!build_polys(ctx, g, cfg, *pmesh, *dmesh)) { error = "the ground could not be built"; return out; }
  if (pmesh->npolys == 0) { error = "no walkable ground"; return out; }
  // Detour indexes vertices with 16 bits and reserves 0xffff, so a larger mesh is refused here
  // with its own message.
  if (pmesh->nverts >= 0xffff) { error = "the ground has too many vertices"; return out; }
  // Detour's query filter passes a polygon only if its flags share a bit with the filter's include
  // mask, so a polygon left at 0 is never found.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts; p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys; p.polyAreas = pmesh->areas; p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys; p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes; p.detailVerts = dmesh->verts; p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris; p.detailTriCount = dmesh->ntris;
  // These are in world units, unlike the cell counts of the same names in cfg.
  p.walkableHeight = c.height; p.walkableRadius = c.radius; p.walkableClimb = c.climb;
  rcVcopy(p.bmin, pmesh->bmin); rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs; p.ch = cfg.ch; p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // The parameters only point into pmesh and dmesh, which must live until this call has packed
  // them into its own buffer.
  if (!dtCreateNavMeshData(&p, &data, &size)) { error = "the mesh data could not be made"; return out; }
  out.mesh.reset(dtAllocNavMesh());
  // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds; after a failure it is
  // still ours to free.
  if (dtStatusFailed(out.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    out.mesh.reset();
    error = "the mesh could not be opened";
    return out;
  }
  out.query.reset(dtAllocNavMeshQuery());
  // The query holds a plain pointer to the mesh, so the two travel together in the result. 4096
  // caps the nodes one search may use.
  if (dtStatusFailed(out.query->init(out.mesh.get(), 4096))) { out = {}; error = "no query"; return out; }
  out.polygons = pmesh->npolys;
  return out;
}

}  // namespace wy::detail
