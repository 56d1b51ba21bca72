/*
 * Feeds the renderer broken meshes and Window::open() settings it cannot meet, and expects a
 * message in place of a crash. A bad mesh goes to the world's log while the other objects are
 * still drawn; a failed open returns null and fills in a one-line error. The SDL driver is chosen
 * by an environment variable that the whole process shares.
 */
#include <filesystem>
#include <fstream>

#include "platform/render/mesh.h"
#include "window_fixture.h"

using namespace wy;
using namespace wy::test;

using WindowErrors = WindowWorld;

TEST_F(WindowErrors, ABadMeshIsAnErrorNamingTheObjectAndTheFileOnceAndTheRestStillDraws) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("wy_mesh_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "meshes");
  // The face names vertex 7 in a file with two. The temporary stream closes at the end of the
  // statement, so the file is complete before a frame reads it.
  std::ofstream(dir / "meshes" / "broken.obj") << "v 0 0 0\nv 1 0 0\nf 1 2 7\n";
  w.get<MeshLibrary>().set_root(dir);
  add_shape("Blob", "blob", {}, Vec3::one(), {1, 1, 1, 1});
  auto& wheel = add_shape("Wheel", "meshes/broken.obj", {}, Vec3::one(), {1, 1, 1, 1});
  add_shape("Escape", "../outside.obj", {}, Vec3::one(), {1, 1, 1, 1});
  frame();
  // The second frame meets the same bad meshes again, which is what proves that the error is
  // logged once.
  frame();
  EXPECT_TRUE(w.log().contains("/Blob: Renderer.mesh: unknown primitive \"blob\""));
  EXPECT_TRUE(w.log().contains("/Wheel: Renderer.mesh: mesh file " + (dir / "meshes" / "broken.obj").string()));
  EXPECT_TRUE(w.log().contains("/Escape: Renderer.mesh: mesh file \"../outside.obj\" must be a path inside resources/"));
  size_t wheel_lines = 0;
  for (const auto& l : w.log().lines()) wheel_lines += l.text.find("/Wheel:") != std::string::npos;
  EXPECT_EQ(wheel_lines, 1u) << "once, not every frame";
  EXPECT_EQ(window->stats().renderers_drawn, 2) << "ground and box";

  std::ofstream(dir / "meshes" / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  wheel.get_component<Renderer>()->mesh = "meshes/tri.obj";
  frame();
  // A new mesh name makes the renderer try again: ground, box and wheel are drawn, while the other
  // two bad ones stay out.
  EXPECT_EQ(window->stats().renderers_drawn, 3);
  std::filesystem::remove_all(dir);
}

TEST(WindowOpen, AMissingFontIsAOneLineErrorNotACrash) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.font_file = "/nonexistent/Font.ttf";
  std::string error;
  EXPECT_EQ(Window::open(o, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/Font.ttf"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(WindowOpen, NoOpenGlContextIsAOneLineErrorNotACrash) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // a driver without OpenGL
  WindowOptions o;
  o.allow_offscreen = true;
  std::string error;
  EXPECT_EQ(Window::open(o, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // Put back for tests that run later in this process.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}
