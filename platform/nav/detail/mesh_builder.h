#pragma once
// Recast and Detour behind the module: triangles in, a queryable mesh out.
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/math.h"

namespace wy::detail {

struct NavConfig {
  float radius, height, climb, slope, cell_size, cell_height;
};

// A box whose inside is not ground: its footprint (convex, xz) and the height range to clear:
// from its bottom to the lowest point of its top face.
struct SolidVolume {
  std::vector<Vec3> footprint;
  float bottom = 0, top = 0;
};

struct NavGeometry {
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;     // each wound with its normal pointing out of the solid
  std::vector<SolidVolume> solids;
  void add_triangle(Vec3 a, Vec3 b, Vec3 c);
  int triangle_count() const { return static_cast<int>(tris.size() / 3); }
};

struct MeshDeleter { void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); } };
struct QueryDeleter { void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); } };

struct BuiltMesh {
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  int polygons = 0;
};

// Empty mesh and a reason in `error` when the geometry gives no walkable ground.
BuiltMesh build_mesh(const NavGeometry& geometry, const NavConfig& config, std::string& error);

}  // namespace wy::detail
