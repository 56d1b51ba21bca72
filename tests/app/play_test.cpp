/*
 * Covers the windowed front end, from parsing a size to drawing frames, saving a screenshot and
 * turning the camera by mouse. Tests that need a window select SDL's offscreen driver through the
 * environment, which lasts for the whole process, so the test without a display must unset it
 * first. Temporary directories carry the process id to keep parallel test processes apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "app/play.h"
#include "platform/chat/chat_hub.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/net/inproc_relay.h"
#include "platform/render/window.h"

using namespace wy::app;

TEST(Play, SizesParseOnlyAsTwoSaneWholeNumbers) {
  int w = 0, h = 0;
  EXPECT_TRUE(parse_size("640x480", w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // "8x8" and "99999x10" are well formed but out of range, and "640x48o" ends in a letter instead
  // of a zero.
  for (const char* bad : {"", "640", "640x", "x480", "640x480x2", "8x8", "99999x10", "640 x480", "-640x480", "640x48o"})
    EXPECT_FALSE(parse_size(bad, w, h)) << bad;
}

TEST(Play, FramesWithAScreenshotWriteAPngOfTheLastFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto dir = std::filesystem::temp_directory_path() / ("wy_play_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PlayOptions o;
  o.run.scene = "World";
  o.run.project = WY_TEST_SOURCE_ROOT;
  o.run.data_dir = dir / "data";
  o.width = 160;
  o.height = 120;
  o.frames = 3;
  o.screenshot = dir / "shot.png";
  RunSummary s;
  std::string error;
  ASSERT_TRUE(play(o, s, error)) << error;
  EXPECT_EQ(s.frames, 3);
  std::ifstream in(o.screenshot, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG file starts with a non-ASCII byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

  // The same options without a frame count must be refused, as a screenshot needs a last frame.
  o.frames = 0;
  EXPECT_FALSE(play(o, s, error));
  EXPECT_EQ(error, "--screenshot needs --frames N");
  std::filesystem::remove_all(dir);
}

TEST(Play, WithoutADisplayAndWithoutAScreenshotItSaysSo) {
  // With a display present, play could open a real window and the expected error would not come.
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
  unsetenv("SDL_VIDEODRIVER");
  PlayOptions o;
  o.run.scene = "World";
  o.run.project = WY_TEST_SOURCE_ROOT;
  o.run.data_dir = std::filesystem::temp_directory_path() / ("wy_play_nd_" + std::to_string(::getpid()));
  RunSummary s;
  std::string error;
  EXPECT_FALSE(play(o, s, error));
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  std::filesystem::remove_all(o.run.data_dir);
}

// The game world in a real window: a mouse drag over the look panel (the right half of the
// screen) turns the player as a finger's drag does.
TEST(Play, AMouseDragOnTheLookPanelTurnsThePlayer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  PlayOptions o;
  o.run.scene = "World";
  o.run.project = WY_TEST_SOURCE_ROOT;
  o.run.data_dir = std::filesystem::temp_directory_path() / ("wy_play_look_" + std::to_string(::getpid()));
  wy::World world(runner_world_settings(o.run));
  wy::InProcessRelay relay;
  wy::ChatHub chat;
  RunSummary s;
  std::string error;
  ASSERT_TRUE(start_play_world(o, world, relay, chat, s, error)) << error;
  wy::WindowOptions wo;
  wo.width = 1920;
  wo.height = 1080;
  wo.vsync = false;
  auto window = wy::Window::open(wo, error);
  ASSERT_TRUE(window) << error;
  // Events are pumped before the step, so input pushed before a frame is handled within that same
  // frame.
  auto frame = [&] {
    window->pump_events(world);
    relay.pump();
    world.step();
  };
  for (int i = 0; i < 10; ++i) frame();
  wy::SceneObject* rig_obj = world.find_with_tag("CamRigFind");
  ASSERT_NE(rig_obj, nullptr);
  auto* rig = rig_obj->get_component<wy::CameraRig>();
  ASSERT_NE(rig, nullptr);
  const float yaw = rig->yaw;
  // One frame without input shows that the yaw is steady, so a later change comes from the drag.
  frame();
  ASSERT_FLOAT_EQ(rig->yaw, yaw) << "the look turns by itself";
  // SDL_Event is a union, so only the member that belongs to the type is filled. SDL copies the
  // event into its queue, so the local may go out of scope.
  auto push = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  // x = 1100 lies right of the middle of the 1920-pixel window, at 960, and so on the look panel.
  push(SDL_MOUSEBUTTONDOWN, 1100, 300);
  frame();
  for (int k = 1; k <= 6; ++k) {
    push(SDL_MOUSEMOTION, 1100 + 30 * k, 300);
    frame();
  }
  EXPECT_GT(std::abs(rig->yaw - yaw), 1.0f) << "the look did not turn";
  // The last move ended at 1100 + 30 * 6 = 1280, so releasing there adds no movement of its own.
  push(SDL_MOUSEBUTTONUP, 1280, 300);
  frame();
  frame();
  const float after = rig->yaw;
  frame();
  EXPECT_FLOAT_EQ(rig->yaw, after) << "the look goes on turning after the release";
  window.reset();
  std::filesystem::remove_all(o.run.data_dir);
}
