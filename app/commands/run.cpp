// `wrenchyard run`: the headless runner.
#include <cstdio>

#include "app/command.h"
#include "app/runner.h"
#include "platform/core/clock.h"

namespace wy::app {
namespace {

// The fields keep their defaults until the parser writes through the references taken in
// declare(); run() then copies them into RunOptions and hands over to run_headless().
class RunCommand : public Command {
 public:
  std::string name() const override { return "run"; }
  std::string help() const override { return "Load a scene and run it headless for a number of frames"; }
  void declare(Options& o) override {
    o.text("--scene", scene_, "scene name or index from the build list", true);
    // Zero is allowed: the scene is loaded, no frame is stepped and the summary's frame times stay
    // 0.
    o.integer("--frames", frames_, "frames to run", true, 0, 100'000'000);
    o.integer("--seed", seed_, "seed of the world's random source", false, 0, INT64_MAX);
    // Above the clock's cap a frame would be cut short silently, so such a value is refused.
    o.number("--dt", dt_, "frame time in seconds", false, 1e-4, ClockSettings{}.max_frame_time);
    o.text("--project", project_, "folder holding scenes/ and resources/");
    o.text("--data-dir", data_dir_, "folder for preferences and the save file");
  }
  int run() override {
    RunOptions opts;
    opts.scene = scene_;
    opts.frames = frames_;
    opts.seed = static_cast<uint64_t>(seed_);
    opts.dt = dt_;
    opts.project = project_;
    opts.data_dir = data_dir_;
    RunSummary summary;
    std::string error;
    if (!run_headless(opts, summary, error)) {
      // Skipped when the world's log has echoed the same error to the console.
      if (!summary.error_shown) std::fprintf(stderr, "wrenchyard run: %s\n", error.c_str());
      return 1;
    }
    // A run that quit early or logged errors still ends with 0; only the printed summary tells.
    std::fputs(format_summary(summary).c_str(), stdout);
    return 0;
  }

 private:
  std::string scene_;
  int64_t frames_ = 0;
  int64_t seed_ = 1;
  double dt_ = 1.0 / 60.0;
  std::string project_;
  std::string data_dir_;
};

}  // namespace

std::unique_ptr<Command> make_run_command() { return std::make_unique<RunCommand>(); }

}  // namespace wy::app
