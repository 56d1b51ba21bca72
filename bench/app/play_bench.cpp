// The window's cost on this machine's GL (llvmpipe off screen in CI): one frame of the default
// world drawn at 1280x720 with its HUD, and `play --frames 600` with and without drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/play.h"
#include "platform/chat/chat_hub.h"
#include "platform/net/inproc_relay.h"
#include "platform/render/window.h"

namespace {

using namespace wy;

app::PlayOptions options() {
  // SDL reads this variable when its video starts, so it has to be set before a window opens. A
  // driver already named in the environment is left in place.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::PlayOptions o;
  o.run.scene = "World";
  o.run.project = WY_SOURCE_DIR;
  // The process id keeps two runs at once in separate directories. Both benchmarks of one process
  // get the same path, and each removes it at the end of a full run.
  o.run.data_dir = std::filesystem::temp_directory_path() / ("wy_play_bench_" + std::to_string(::getpid()));
  o.width = 1280;
  o.height = 720;
  return o;
}

void BM_DrawWorldFrame1280x720(benchmark::State& state) {
  const auto o = options();
  World world(app::runner_world_settings(o.run));
  InProcessRelay relay;
  ChatHub chat;
  app::RunSummary s;
  std::string error;
  if (!app::start_play_world(o, world, relay, chat, s, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.vsync = false;
  wo.allow_offscreen = true;
  auto window = Window::open(wo, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The world steps only here. The timed loop never steps it, so each iteration draws the same
  // state.
  for (int i = 0; i < 30; ++i) {
    window->pump_events(world);
    relay.pump();
    world.step();
  }
  // Whatever only a first draw has to set up is paid for here, before the clock starts.
  window->draw(world);
  window->finish();
  for (auto _ : state) {
    window->draw(world);
    window->finish();
  }
  state.counters["renderers"] = window->stats().renderers_drawn;
  state.counters["widgets"] = window->stats().widgets;
  std::filesystem::remove_all(o.run.data_dir);
}
BENCHMARK(BM_DrawWorldFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Play600Frames(benchmark::State& state) {
  auto o = options();
  o.frames = 600;
  // The registered Arg decides this: 1 runs the 600 frames with drawing, 0 without.
  o.draw = state.range(0) != 0;
  app::RunSummary s;
  for (auto _ : state) {
    std::string error;
    if (!app::play(o, s, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  // These come from the summary of the last play() call, which with Iterations(1) is the only one.
  // The benchmark's own time covers the whole call instead.
  state.counters["frame_ms_mean"] = s.frame_ms_mean;
  state.counters["frame_ms_p95"] = s.frame_ms_p95;
  state.SetLabel(o.draw ? "drawn" : "not drawn");
  std::filesystem::remove_all(o.run.data_dir);
}
BENCHMARK(BM_Play600Frames)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
