#pragma once
// The windowed runner: one world drawn in a desktop window, real time at the display's
// refresh, input from the window. With a frame count it runs that many frames at the fixed
// frame time (reproducible screenshots) and can write the last one as PNG.
#include <filesystem>
#include <string>

#include "app/runner.h"

namespace wy::app {

struct PlayOptions {
  RunOptions run;                   // scene, project, data dir, seed, frame time
  int width = 1280, height = 720;
  int64_t frames = 0;               // 0: until the window closes
  std::filesystem::path screenshot;  // with frames: the last frame as PNG
  bool draw = true;                 // off: the loop and its events only, for timing
  bool vsync = true;
  bool colliders = false;           // debugging: draw the colliders too
};

// Parses "WxH"; false when it is not two whole numbers from 16 to 8192.
bool parse_size(const std::string& text, int& width, int& height);

// The world a window shows: the scene loaded in an offline room of one player, meshes and
// sprite colours from the project. Everything but the window, for benchmarks and tests; the
// relay and the chat hub must outlive the world's run.
bool start_play_world(const PlayOptions& options, World& world, InProcessRelay& relay, ChatHub& chat,
                      RunSummary& summary, std::string& error);

// False, with a one-line `error`, when the scene, the window or the screenshot fails.
bool play(const PlayOptions& options, RunSummary& summary, std::string& error);

}  // namespace wy::app
