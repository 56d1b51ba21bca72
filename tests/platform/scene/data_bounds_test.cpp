/*
 * Feeds scene, build list and project readers data beyond their limits: nesting depth, number
 * range, file size and paths that leave the scene folder. The first tests parse strings directly
 * through two small wrappers that turn a result into its error text. The others write a project to
 * a temporary directory and open it through the scene manager. In both, the message must name the
 * offending file or field.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/core/data_file.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_reader.h"
#include "tests/platform/scene/probe.h"
#include "tests/platform/scene/temp_dir.h"

namespace wy {
namespace {

// Gives balanced brackets, so the text is valid JSON and only its depth can be at fault.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Returns the error's text, or an empty string when the scene was read. The context knows just the
// layer "Default" and no templates.
std::string scene_error(const std::string& text) {
  test::register_probe_types();
  SceneReader::Context c;
  c.layer = [](std::string_view n) { return n == "Default" ? 0 : -1; };
  c.has_template = [](std::string_view) { return false; };
  auto r = SceneReader::read("scenes/t.json", text, c);
  return std::holds_alternative<SceneError>(r) ? std::get<SceneError>(r).text() : "";
}

std::string build_list_error(const std::string& text) {
  auto r = BuildList::parse(text, "scenes/build-list.json", "scenes");
  return std::holds_alternative<SceneError>(r) ? std::get<SceneError>(r).text() : "";
}

TEST(DataBounds, NestingIsRefusedPastTheLimitByEveryReader) {
  struct Reader { std::string (*read)(const std::string&); const char* head; const char* file; };
  // Levels of the whole document: the outer object is one.
  for (const Reader& r : {Reader{&scene_error, R"({"objects": [], "x": )", "scenes/t.json"},
                          Reader{&build_list_error, R"({"scenes": [], "x": )", "scenes/build-list.json"}}) {
    // The outer object is level 1, so 127 arrays inside it reach exactly 128. Only the word
    // "nested" is ruled out, as another complaint would not concern the limit.
    std::string at_limit = r.read(r.head + nested(max_data_nesting - 1) + "}");
    EXPECT_EQ(at_limit.find("nested"), std::string::npos) << at_limit;
    std::string past = r.read(r.head + nested(max_data_nesting) + "}");
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the column open.
    EXPECT_EQ(past.rfind(std::string(r.file) + ": nested deeper than 128 levels at line 1, column", 0), 0u) << past;
  }
}

TEST(DataBounds, FiftyMegabytesOfBracketsStopAtTheLimit) {
  // Without the limit the parser builds every level before it finds the text unfinished.
  std::string e = scene_error(std::string(50'000'000, '['));
  // The first 128 brackets are allowed; the one at column 129 is refused, and the rest is not
  // parsed.
  EXPECT_EQ(e, "scenes/t.json: nested deeper than 128 levels at line 1, column 129");
}

TEST(DataBounds, NumbersBeyondFloatAreReportedAsSuch) {
  struct Case { const char* fields; const char* message; };
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the field's reader
  // reports it by name. 1e400 overflows even a double, so the parser fails first and no field is
  // named.
  for (const Case& c : {Case{R"({"speed": 1e39})", "field \"speed\": number 1e+39 is out of float range"},
                        Case{R"({"offset": [0, -1e39, 0]})", "field \"offset\": element 1: number -1e+39 is out of float range"},
                        Case{R"({"speed": 1e400})", "scenes/t.json: number overflow parsing '1e400'"}}) {
    std::string text = std::string(R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Probe", "fields": )") +
                       c.fields + "}]}]}";
    std::string e = scene_error(text);
    EXPECT_NE(e.find(c.message), std::string::npos) << e;
  }
}

class ProjectFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_probe_types();
    dir.write("scenes/build-list.json", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}]})");
    dir.write("scenes/a.json", R"({"objects": [{"id": 1, "name": "Here"}]})");
  }
  // A sparse file one byte over the limit: nothing of it may be read.
  void oversize(const std::string& rel) {
    dir.write(rel, "");
    std::filesystem::resize_file(dir / rel, max_data_file_bytes + 1);
  }
  test::TempDir dir;
  World world;
  SceneManager& scenes() { return world.get<SceneManager>(); }
};

TEST_F(ProjectFiles, FilesOverTheSizeLimitAreRefusedNamingTheFile) {
  oversize("scenes/a.json");
  // Opening succeeds because a scene's contents are read only when it is loaded.
  ASSERT_TRUE(scenes().open_project(dir.path())) << scenes().last_error();
  EXPECT_FALSE(scenes().load_now(0));
  EXPECT_NE(scenes().last_error().find("a.json: is larger than 64 MiB"), std::string::npos) << scenes().last_error();

  oversize("resources/Big.json");
  // Resource files are read while the project opens, so here the opening itself fails.
  EXPECT_FALSE(scenes().open_project(dir.path()));
  EXPECT_NE(scenes().last_error().find("Big.json: is larger than 64 MiB"), std::string::npos) << scenes().last_error();

  oversize("scenes/build-list.json");
  EXPECT_FALSE(scenes().open_project(dir.path()));
  // Big.json is still too large, yet the build list is the one named: it is read first.
  EXPECT_NE(scenes().last_error().find("build-list.json: is larger than 64 MiB"), std::string::npos);
}

TEST_F(ProjectFiles, ALinkOutOfTheSceneFolderIsRefusedLikeDotDot) {
  dir.write("elsewhere/secret.json", R"({"objects": [{"id": 1, "name": "Secret"}]})");
  dir.write("scenes/real/b.json", R"({"objects": [{"id": 1, "name": "Linked"}]})");
  // A relative link target is resolved from the link's own folder, so this leads from scenes/ to
  // the elsewhere folder beside it.
  ASSERT_EQ(::symlink("../elsewhere/secret.json", (dir / "scenes/out.json").c_str()), 0);
  ASSERT_EQ(::symlink("real/b.json", (dir / "scenes/in.json").c_str()), 0);
  ASSERT_EQ(::symlink("../elsewhere", (dir / "scenes/away").c_str()), 0);

  // One path is itself a link and the other passes through a linked folder. Neither contains "..",
  // so a check of the text alone would let both through.
  for (const char* file : {"out.json", "away/secret.json"}) {
    dir.write("scenes/build-list.json", std::string(R"({"scenes": [{"index": 0, "name": "A", "file": ")") + file + "\"}]}");
    EXPECT_FALSE(scenes().open_project(dir.path())) << file;
    EXPECT_NE(scenes().last_error().find("outside the scene folder"), std::string::npos) << scenes().last_error();
  }
  // A link that stays inside is an ordinary scene file.
  dir.write("scenes/build-list.json", R"({"scenes": [{"index": 0, "name": "A", "file": "in.json"}]})");
  ASSERT_TRUE(scenes().open_project(dir.path())) << scenes().last_error();
  ASSERT_TRUE(scenes().load_now(0)) << scenes().last_error();
  EXPECT_NE(world.find("Linked"), nullptr);
}

}  // namespace
}  // namespace wy
