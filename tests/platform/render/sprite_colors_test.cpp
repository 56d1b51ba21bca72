/*
 * Loads a JSON table of sprite tints from a temporary file and looks names up in it. A good load
 * comes first, then a run of bad files against the same table, which must keep its earlier
 * colours.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/sprite_colors.h"

using namespace wy;

TEST(SpriteColors, AFileNamesColoursAndABadOneIsRefusedWholeNamingTheEntry) {
  // The process id keeps test runs going on at the same time off each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("wy_sprites_" + std::to_string(::getpid()) + ".json");
  SpriteColors s;
  std::string error;
  EXPECT_TRUE(s.load(file, error)) << "a missing file is no error";
  EXPECT_EQ(s.tint("button"), (Color{1, 1, 1, 1}));

  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load.
  std::ofstream(file) << R"({"button": [0.5, 0.25, 0, 0.8], "jump": [1, 0, 0]})";
  ASSERT_TRUE(s.load(file, error)) << error;
  EXPECT_EQ(s.tint("button"), (Color{0.5f, 0.25f, 0, 0.8f}));
  // Three numbers are enough: alpha then defaults to 1.
  EXPECT_EQ(s.tint("jump"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(s.tint("unlisted"), (Color{1, 1, 1, 1}));

  struct Bad { const char* text; const char* names; };
  for (const Bad& b : {Bad{R"({"button": [2, 0, 0]})", "\"button\""}, Bad{R"({"x": "red"})", "\"x\""},
                       Bad{R"({"x": [1, 1]})", "\"x\""}, Bad{"[1, 2]", "expected an object"}, Bad{"{", "expected an object"}}) {
    std::ofstream(file) << b.text;
    // Cleared so that the message checked below can only come from this load.
    error.clear();
    EXPECT_FALSE(s.load(file, error)) << b.text;
    EXPECT_NE(error.find(b.names), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(s.tint("button"), (Color{0.5f, 0.25f, 0, 0.8f})) << "the table stays as it was";
  }
  std::filesystem::remove(file);
}
