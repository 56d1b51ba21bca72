/*
 * Builds a small world of solid boxes for the navigation tests and offers shortcuts to its mesh
 * and its log. The ground's top lies at y 0 and the box rises from there to y 3, blocking the
 * straight way between its two sides. Settings are optional, because a world without them gets no
 * nav mesh and some tests need that.
 */
#pragma once
// The navigation yard: 50 x 50 ground with a 10 x 20 x 3 box in the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace wy::test {

inline SceneObject& nav_box(World& w, std::string name, Vec3 pos, Vec3 size) {
  SceneObject& o = w.create_object(std::move(name));
  o.set_position(pos);
  o.add_component<BoxCollider>().set_size(size);
  return o;
}

struct NavYard {
  World w{[] { WorldSettings s; s.name = "nav"; return s; }()};
  NavSettings* settings = nullptr;
  explicit NavYard(bool with_settings = true) {
    nav_box(w, "ground", {0, -0.5f, 0}, {50, 1, 50});
    nav_box(w, "box", {0, 1.5f, 0}, {10, 3, 20});
    if (with_settings) settings = &w.create_object("nav").add_component<NavSettings>();
  }
  NavMesh& mesh() { return w.get<NavMesh>(); }
  float radius() const { return settings ? settings->agent_radius : 0.5f; }
  // The height limit stays just below the roof at 3, so a point on top of the box counts as
  // outside.
  static bool inside_box(Vec3 p) {
    return std::abs(p.x) < 5 && std::abs(p.z) < 10 && p.y > -0.01f && p.y < 2.95f;
  }
  // Counts matching lines rather than looking for one, so a test can catch a warning that repeats.
  int warnings(const std::string& text) const {
    int n = 0;
    for (const LogLine& l : const_cast<World&>(w).log().lines())
      if (l.level == LogLevel::warning && l.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace wy::test
