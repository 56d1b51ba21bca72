// `wrenchyard play`: the game in a desktop window.
#include <cstdio>

#include "app/command.h"
#include "app/play.h"

namespace wy::app {
namespace {

// The members' initial values serve as the defaults. declare() hands the parser references to
// them, so it must run, and parsing must finish, before run() copies them into PlayOptions.
class PlayCommand : public Command {
 public:
  std::string name() const override { return "play"; }
  std::string help() const override { return "Open the game in a window (or draw N frames and write a screenshot)"; }
  void declare(Options& o) override {
    o.text("--scene", scene_, "scene name or index from the build list (default: World)");
    o.text("--project", project_, "folder holding scenes/ and resources/");
    o.text("--data-dir", data_dir_, "folder for preferences and the save file");
    o.text("--size", size_, "window size WxH");
    o.integer("--frames", frames_, "run this many frames at the fixed frame time, then exit", false, 0, 100'000'000);
    o.text("--screenshot", screenshot_, "with --frames: write the last frame to this PNG file");
    // The range starts at 0, so the cast to uint64_t in run() keeps the value as typed.
    o.integer("--seed", seed_, "seed of the world's random source", false, 0, INT64_MAX);
    o.flag("--no-draw", no_draw_, "run the window's loop without drawing (timing)");
    o.flag("--colliders", colliders_, "draw the colliders too (debugging)");
  }
  int run() override {
    PlayOptions p;
    p.run.scene = scene_.empty() ? "World" : scene_;
    p.run.project = project_;
    p.run.data_dir = data_dir_;
    p.run.seed = static_cast<uint64_t>(seed_);
    p.frames = frames_;
    p.screenshot = screenshot_;
    p.draw = !no_draw_;
    p.colliders = colliders_;
    // Without --size the width and height of PlayOptions stand, 1280 by 720. A malformed size ends
    // with code 2, apart from the 1 of a run that fails.
    if (!size_.empty() && !parse_size(size_, p.width, p.height)) {
      std::fprintf(stderr, "wrenchyard play: --size \"%s\" is not WxH with each from 16 to 8192\n", size_.c_str());
      return 2;
    }
    RunSummary summary;
    std::string error;
    if (!play(p, summary, error)) {
      // The world's log may have printed this error already; error_shown keeps it from appearing
      // twice.
      if (!summary.error_shown) std::fprintf(stderr, "wrenchyard play: %s\n", error.c_str());
      return 1;
    }
    // With --frames 0 the session is interactive and ends without a summary.
    if (frames_ > 0) std::fputs(format_summary(summary).c_str(), stdout);
    return 0;
  }

 private:
  std::string scene_, project_, data_dir_, size_, screenshot_;
  int64_t frames_ = 0;
  int64_t seed_ = 1;
  bool no_draw_ = false;
  bool colliders_ = false;
};

}  // namespace

std::unique_ptr<Command> make_play_command() { return std::make_unique<PlayCommand>(); }

}  // namespace wy::app
