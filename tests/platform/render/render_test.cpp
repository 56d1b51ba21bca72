/*
 * Checks the rendering state that game code reads and changes: materials, the quality level, mesh
 * bounds and the cursor. Materials and quality settings live in a world and are fetched from it,
 * while the mesh holder and cursor state are used standing alone. Change counters tell a real
 * change from a repeated request.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/cursor.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"

using namespace wy;

TEST(Rendering, RendererMaterialsArePerObjectInstancesUnlessShared) {
  World w;
  w.get<Materials>().get("CarPaint")->set_color({1, 0, 0, 1});
  Renderer& r1 = w.create_object("body").add_component<Renderer>();
  Renderer& r2 = w.create_object("door").add_component<Renderer>();
  r1.materialNames = {"CarPaint", "Glass"};
  r2.materialNames = {"CarPaint"};
  ASSERT_EQ(r1.materials().size(), 2u);
  EXPECT_EQ(r1.materials()[0]->name(), "CarPaint (Instance)");
  EXPECT_EQ(r1.materials()[0]->color(), (Color{1, 0, 0, 1}));  // starts as its source
  r1.materials()[0]->set_color({0, 0, 1, 1});
  EXPECT_EQ(r2.material()->color(), (Color{1, 0, 0, 1}));  // other objects keep theirs
  EXPECT_EQ(r1.materials()[0]->color(), (Color{0, 0, 1, 1}));  // the instance persists

  // The flag takes effect on the next material() call, even though this renderer has already
  // handed out an instance. From here on, writes reach the library's own CarPaint.
  r2.useSharedMaterials = true;
  EXPECT_EQ(r2.material()->name(), "CarPaint");
  r2.material()->set_emission({0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(w.get<Materials>().find("CarPaint")->emission(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(Rendering, QualityLevelCurrentIsANoOpAndUnknownIsRefused) {
  World w;
  QualitySettings& q = w.get<QualitySettings>();
  q.set_level(2);
  // A new world already stands at level 2, so asking for it counts as no change.
  EXPECT_EQ(q.level_changes(), 0);
  q.set_level(0);
  q.set_level(0);
  EXPECT_EQ(q.level(), 0);
  EXPECT_EQ(q.level_changes(), 1);
  q.set_level(3);
  // The refused level leaves the earlier 0 in place and is only logged.
  EXPECT_EQ(q.level(), 0);
  EXPECT_TRUE(w.log().contains("quality level 3"));
}

namespace wy {
namespace {

TEST(Rendering, AMeshHoldersBoundsBoxItsVertices) {
  MeshHolder m;
  // With no vertices the bounds have zero size.
  EXPECT_TRUE(approx(m.bounds().size(), Vec3{}));
  m.vertices = {{-1, 2, 0.5f}, {3, -2, 0}, {0, 0, -4}};
  const Bounds b = m.bounds();
  EXPECT_TRUE(approx(b.min, Vec3{-1, -2, -4}));
  EXPECT_TRUE(approx(b.max, Vec3{3, 2, 0.5f}));
  // The centre is halfway between the corners: z is (-4 + 0.5) / 2 = -1.75.
  EXPECT_TRUE(approx(b.centre(), Vec3{1, 0, -1.75f}));
}

TEST(Cursor, AnImageWithItsHotSpotIsSoftwareDrawnAndAnEmptyNameIsTheSystemCursor) {
  CursorState c;
  EXPECT_TRUE(c.is_system());
  c.set("TuneCursor", {0, 0});
  EXPECT_EQ(c.image(), "TuneCursor");
  EXPECT_TRUE(c.software());
  c.set("TuneCursor", {0, 0});  // the same look again is no change
  EXPECT_EQ(c.changes(), 1);
  // An empty name selects the system cursor even when a hot spot is passed with it.
  c.set({}, {3, 3});
  EXPECT_TRUE(c.is_system());
  EXPECT_FALSE(c.software());
  c.set_system();
  // The three are the image, the empty name and set_system(), which counts here although the
  // cursor was already the system one.
  EXPECT_EQ(c.changes(), 3);
}

}  // namespace
}  // namespace wy
