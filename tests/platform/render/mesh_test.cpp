/*
 * Builds primitive meshes by name and measures their vertices, then asks a world's mesh library
 * what a renderer should draw. The first half needs no world: the extents and centre are worked
 * out from the raw positions and compared with the requested size and offset. The second half adds
 * components to one object step by step, so the same query first yields nothing and then a box.
 */
#include <gtest/gtest.h>

#include "platform/core/bounds.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"

using namespace wy;

TEST(Meshes, EveryPrimitiveFillsItsSizeAroundItsOffset) {
  struct Case { const char* name; Vec3 size; Vec3 offset; Vec3 extent; };
  const Case cases[] = {
      {"box", {2, 1, 4}, {0, 0.5f, 0}, {2, 1, 4}},
      {"sphere", {1, 1, 1}, {}, {1, 1, 1}},
      {"cylinder", {0.6f, 0.3f, 0.6f}, {1, 0, 0}, {0.6f, 0.3f, 0.6f}},
      {"plane", {10, 1, 10}, {}, {10, 0, 10}},
      // Its caps stay round: a tall capsule is as wide as asked and as tall.
      {"capsule", {0.5f, 2, 0.5f}, {}, {0.5f, 2, 0.5f}},
  };
  for (const Case& c : cases) {
    Mesh m;
    ASSERT_TRUE(make_primitive(c.name, c.size, c.offset, m)) << c.name;
    ASSERT_EQ(m.positions.size(), m.normals.size()) << c.name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    Vec3 lo = m.positions[0], hi = m.positions[0];
    for (Vec3 p : m.positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << c.name;
    for (Vec3 n : m.normals) EXPECT_NEAR(n.length(), 1, 1e-3f) << c.name;
    EXPECT_TRUE(approx(hi - lo, c.extent, 1e-3f)) << c.name << " " << to_string(hi - lo);
    // The midpoint must land on the offset: a box 1 high with offset y 0.5 spans y 0 to 1, so its
    // centre is at 0.5.
    EXPECT_TRUE(approx((hi + lo) * 0.5f, c.offset, 1e-3f)) << c.name;
  }
  Mesh m;
  EXPECT_FALSE(make_primitive("blob", Vec3::one(), {}, m));
  // Names are matched by case, so "Box" is not "box".
  EXPECT_FALSE(is_primitive("Box"));
}

TEST(Meshes, ARendererWithoutAMeshDrawsTheBoxRoundItsObjectsVerticesOrNothing) {
  World w;
  auto& o = w.create_object("Part");
  auto& r = o.add_component<Renderer>();
  std::string error;
  EXPECT_EQ(w.get<MeshLibrary>().mesh_for(r, error), nullptr);
  // A renderer with nothing to draw is a normal state, so null comes back without an error text.
  EXPECT_TRUE(error.empty());
  o.add_component<MeshHolder>().vertices = {{0, 0, 0}, {1, 2, 0}, {0, 0, 4}};
  const Mesh* m = w.get<MeshLibrary>().mesh_for(r, error);
  ASSERT_NE(m, nullptr);
  Vec3 hi{-1e9f, -1e9f, -1e9f};
  for (Vec3 p : m->positions) hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  // The largest x, y and z come from different vertices, (1, 2, 0) and (0, 0, 4), so the box's far
  // corner is one that no vertex occupies.
  EXPECT_TRUE(approx(hi, {1, 2, 4}));
  EXPECT_EQ(w.get<MeshLibrary>().mesh_for(r, error), m) << "cached";
}
