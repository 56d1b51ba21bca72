/*
 * Checks the runner at three depths: loading scenes through SceneManager, calling
 * app::run_headless in-process, and starting the built executable from a shell. The executable
 * tests go through run(), which gives back an exit code and the captured output, so a refusal is
 * judged by its message as well as its code. Projects come either from the source tree, through
 * source_dir(), or from small JSON files written into a temporary directory. Wherever a test names
 * a data directory, it is a temporary one too.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "app/runner.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/temp_dir.h"

namespace wy {
namespace {

// WY_SOURCE_DIR wins over the path compiled in, so the same binary can be pointed at another
// source tree without rebuilding.
std::filesystem::path source_dir() {
  const char* s = std::getenv("WY_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::path(WY_TEST_SOURCE_ROOT);
}

TEST(ProjectScenes, EverySceneOfTheBuildListLoads) {
  app::register_all_types();
  World w;
  auto& scenes = w.get<SceneManager>();
  ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
  for (int index = 0; index <= 4; ++index) EXPECT_TRUE(scenes.build_list()->by_index(index)) << index;
  EXPECT_TRUE(scenes.build_list()->by_name("Menu"));
  EXPECT_TRUE(scenes.build_list()->by_name("SchoolSceneMenu"));
  // All scenes load into the one world, so each load after the first meets whatever the earlier
  // ones left. The error is read in the same statement, before the next load can replace it.
  for (const auto& e : scenes.build_list()->scenes()) EXPECT_TRUE(scenes.load_now(e.index)) << e.file << ": " << scenes.last_error();
  EXPECT_EQ(w.layer_from_name("PlayerChar"), 12);
  EXPECT_EQ(w.layer_from_name("PlayerChar2"), 13);
  EXPECT_EQ(w.layer_from_name("DIEPLAYER"), 16);
  EXPECT_EQ(w.layer_name(2), "RaySkip");
}

TEST(Runner, RunsTheGameWorldForTheFramesAsked) {
  test::TempDir data;
  app::RunOptions o;
  o.scene = "2";
  o.frames = 30;
  o.dt = 0.1;
  o.project = source_dir();
  o.data_dir = data.path();
  app::RunSummary s;
  std::string error;
  ASSERT_TRUE(app::run_headless(o, s, error)) << error;
  EXPECT_EQ(s.scene_index, 2);
  EXPECT_EQ(s.frames, 30);
  // 30 frames of 0.1 make 3.0. The tolerance is needed because 0.1 has no exact binary form and
  // repeated adding drifts slightly.
  EXPECT_NEAR(s.game_time, 3.0, 1e-9);
  EXPECT_GE(s.objects, 2u);
  EXPECT_EQ(s.hook_errors, 0u);
  EXPECT_NE(app::format_summary(s).find("30 frames"), std::string::npos);

  // The scene option takes an index or a name: "2" above and "World" here both lead to index 2.
  o.scene = "World";
  ASSERT_TRUE(app::run_headless(o, s, error)) << error;
  EXPECT_EQ(s.scene_index, 2);

  o.scene = "99";
  EXPECT_FALSE(app::run_headless(o, s, error));
  EXPECT_NE(error.find("no scene \"99\""), std::string::npos);
}

// The executable itself: exit codes and messages.
std::pair<int, std::string> run(const std::string& args) {
  // popen in "r" mode reads standard output alone, so 2>&1 is what brings error messages into the
  // text the tests search.
  std::string cmd = std::string(WY_TEST_EXECUTABLE) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (p && std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  // pclose returns a wait status, not an exit code, hence the WIFEXITED and WEXITSTATUS step
  // below. A popen that failed ends up as -1 as well.
  int status = p ? ::pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Executable, AnswersVersionHelpAndRejectsBadArguments) {
  test::TempDir data;
  auto [rc, out] = run("--version");
  EXPECT_EQ(rc, 0);
  EXPECT_NE(out.find("wrenchyard 0."), std::string::npos);
  // rc and out already exist as structured bindings, so later runs assign to them through
  // std::tie.
  std::tie(rc, out) = run("--help");
  EXPECT_EQ(rc, 0);
  EXPECT_NE(out.find("run"), std::string::npos);
  struct Bad { const char* args; const char* message; };
  for (const Bad& b : {Bad{"", "subcommand is required"}, Bad{"run --frames 5", "--scene is required"},
                       Bad{"run --scene 2 --frames many", "--frames"}, Bad{"run --scene 2 --frames 5 --dt 0", "--dt"},
                       Bad{"fly", "subcommand"}}) {
    std::tie(rc, out) = run(b.args);
    // A crash would give a nonzero code too, so the message check below is what shows that the
    // right argument was refused.
    EXPECT_NE(rc, 0) << b.args;
    EXPECT_NE(out.find(b.message), std::string::npos) << b.args << " -> " << out;
  }
  std::tie(rc, out) = run("run --scene Nowhere --frames 1 --data-dir " + data.path().string() + " --project " +
                          source_dir().string());
  // The arguments are well formed here and the failure comes from looking up the scene, for which
  // the code is exactly 1.
  EXPECT_EQ(rc, 1);
  EXPECT_NE(out.find("no scene \"Nowhere\""), std::string::npos);
  std::tie(rc, out) = run("run --scene 2 --frames 3 --data-dir " + data.path().string() + " --project " +
                          source_dir().string());
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("3 frames"), std::string::npos);
}

TEST(Executable, RefusesFrameTimesThatAreNotFiniteOrAboveTheClocksCap) {
  // NaN compares false against any bound, so a check of the form "too small or too large" would
  // let it through. 0.5 and 1 are finite but above the cap.
  for (const char* dt : {"nan", "NaN", "inf", "-inf", "0.5", "1"}) {
    auto [rc, out] = run(std::string("run --scene 2 --frames 1 --dt ") + dt);
    EXPECT_NE(rc, 0) << dt;
    EXPECT_NE(out.find("--dt"), std::string::npos) << dt << " -> " << out;
  }
}

TEST(Executable, PrintsALoadErrorOnce) {
  test::TempDir project, data;
  project.write("scenes/build-list.json", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}]})");
  // 1e39 is a valid double but exceeds the largest float, about 3.4e38. It is the second
  // coordinate, which the message counts from 0 as element 1.
  project.write("scenes/a.json", R"({"objects": [{"id": 1, "name": "X", "position": [0, 1e39, 0]}]})");
  auto [rc, out] = run("run --scene A --frames 1 --data-dir " + data.path().string() + " --project " +
                       project.path().string());
  EXPECT_EQ(rc, 1);
  const std::string error = "element 1: number 1e+39 is out of float range";
  auto first = out.find(error);
  ASSERT_NE(first, std::string::npos) << out;
  // Searching again from first + 1 finds a second copy if the error was printed twice.
  EXPECT_EQ(out.find(error, first + 1), std::string::npos) << out;
}

TEST(Executable, RefusesAFaultyNetworkSettingsFileNamingIt) {
  test::TempDir project, data;
  project.write("scenes/build-list.json", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}]})");
  project.write("scenes/a.json", R"({"objects": []})");
  project.write("settings/network.json", R"({"transport": "enet", "relays": {"eu": "127.0.0.1"}})");
  const std::string args = "run --scene A --frames 1 --data-dir " + data.path().string() + " --project " + project.path().string();
  auto [rc, out] = run(args);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(out.find((project.path() / "settings" / "network.json").string()), std::string::npos) << out;
  EXPECT_NE(out.find("not \"host:port\""), std::string::npos) << out;
  // Adding the port is the only change and args stay the same, so exit code 0 shows that the relay
  // entry alone caused the refusal.
  project.write("settings/network.json", R"({"transport": "enet", "relays": {"eu": "127.0.0.1:7777"}})");
  std::tie(rc, out) = run(args);
  EXPECT_EQ(rc, 0) << out;
}

}  // namespace
}  // namespace wy
