#pragma once
// The headless runner: one world, the build list, N frames at a fixed frame time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace wy::app {

struct RunOptions {
  std::string scene;                // a name, or an index in digits
  int64_t frames = 600;
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  std::filesystem::path project;    // holds scenes/ and resources/; empty: found_project()
  std::filesystem::path data_dir;   // preferences and save file; empty: the user's data directory
};

struct RunSummary {
  int scene_index = -1;
  std::string scene_name;
  int64_t frames = 0;
  double game_time = 0;
  size_t objects = 0;
  size_t components = 0;
  uint64_t hook_errors = 0;
  size_t errors_logged = 0;
  bool quit_early = false;
  bool error_shown = false;  // the error already reached the console through the world's log
  // Measured time per frame, in milliseconds.
  double frame_ms_mean = 0, frame_ms_median = 0, frame_ms_p95 = 0, frame_ms_max = 0;
};

// Every component type the runner can meet in scene data.
void register_all_types();

// The folder with scenes/build-list.json: the working directory when it has one, else the
// source tree the program was built from.
std::filesystem::path found_project();

}  // namespace wy::app
namespace wy {
class InProcessRelay;
class ChatHub;
}
namespace wy::app {

// The world settings a run asks for (seed, frame time).
WorldSettings runner_world_settings(const RunOptions& options);
// Opens the project in `world` (types, storage, network as settings/network.json says, through
// `relay` and `chat` when in-process; both must outlive the run) and loads the scene, after
// `before_load` when given; false, with `error`, when any of them fails.
bool start_scene(const RunOptions& options, World& world, InProcessRelay& relay, ChatHub& chat, RunSummary& summary,
                 std::string& error,
                 const std::function<bool(World&, std::string&)>& before_load = {});
// Fills the summary from the world and the measured frame times of `asked` frames.
void finish_summary(World& world, std::vector<double> frame_ms, int64_t asked, RunSummary& summary);

// False, with `error`, when the project cannot be opened or the scene cannot be loaded.
bool run_headless(const RunOptions& options, RunSummary& summary, std::string& error);

std::string format_summary(const RunSummary& s);

}  // namespace wy::app
