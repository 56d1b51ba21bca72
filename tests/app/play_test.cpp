#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/play.h"

using namespace wy::app;

TEST(Play, SizesParseOnlyAsTwoSaneWholeNumbers) {
  int w = 0, h = 0;
  EXPECT_TRUE(parse_size("640x480", w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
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
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

  o.frames = 0;
  EXPECT_FALSE(play(o, s, error));
  EXPECT_EQ(error, "--screenshot needs --frames N");
  std::filesystem::remove_all(dir);
}

TEST(Play, WithoutADisplayAndWithoutAScreenshotItSaysSo) {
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
