#pragma once
// The walkable ground of one world, built from its static colliders when a NavSettings is
// live. Reached as world.get<NavMesh>().
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace wy {

class NavSettings;

struct NavPoint {
  bool found = false;
  Vec3 point{};  // the query point itself when nothing was found
};

struct NavPath {
  std::vector<Vec3> corners;  // start first; empty when there is no path
  bool complete = false;      // false: it ends at the reachable point nearest the target
  bool empty() const { return corners.empty(); }
  float length() const;
};

struct NavBuildStats {
  int polygons = 0;
  int source_triangles = 0;
  int solid_boxes = 0;
};

class NavMesh : public Service {
 public:
  explicit NavMesh(World& world);
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  // Builds a pending mesh before the frame's first ticks.
  void stage(Stage s) override;

  // Whether the world has a built, non-empty mesh (a pending build runs first).
  bool available();
  // Builds now from the current colliders; false (logged) without settings or walkable ground.
  bool rebuild();
  const NavBuildStats& stats() const { return stats_; }

  // The mesh point nearest `point` within `radius` on every axis.
  NavPoint nearest_point(Vec3 point, float radius);
  // Corners from a to b along the mesh. No path when a is not on the mesh (within the
  // agent's height) or b is nowhere near it.
  NavPath find_path(Vec3 a, Vec3 b);

  // Registration, used by NavSettings.
  void add_settings(NavSettings& s);
  void remove_settings(NavSettings& s);
  const NavSettings* settings() const;

  struct Impl;

 private:
  void build_if_pending();
  World& world_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavSettings*> settings_;
  bool pending_ = false;
  NavBuildStats stats_;
};

}  // namespace wy
