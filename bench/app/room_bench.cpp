// Rooms on the default world with their players, built as the scenario runner builds them
// (a room harness on the in-process relay, the world scene, the character template at the
// spawn points), run for 60 s of game time. Reports the real-time factor of the whole room
// on one core, the cost of one world's frame and the heap each client world holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>

#include "app/runner.h"
#include "app/scenario/session.h"

namespace {

using namespace wy;

size_t heap_in_use() { return mallinfo2().uordblks; }

// WY_ROOM_SECONDS shortens the run for a profiler.
double game_seconds() {
  const char* s = std::getenv("WY_ROOM_SECONDS");
  return s ? std::max(1.0, std::atof(s)) : 60.0;
}

// The measured part alone, by name, for a profiler's start and stop (callgrind's toggle).
double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and CPU seconds of the measured part; on a loaded machine the CPU figure is the one
// that means something.
struct Timing {
  double wall = 0, cpu = 0;
};

[[gnu::noinline]] Timing run_measured(scenario::Session& session, int frames) {
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = thread_cpu_seconds();
  session.step(frames);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), thread_cpu_seconds() - c0};
}

void run_room(benchmark::State& state, int clients, bool offline) {
  app::register_all_types();
  scenario::SessionConfig cfg;
  cfg.clients = clients;
  cfg.offline = offline;
  cfg.project = WY_SOURCE_DIR;
  const double game = game_seconds();
  const int frames = static_cast<int>(game / cfg.dt + 0.5);
  double seconds = 0, cpu = 0, heap = 0;
  {
    // A first room fills the process-wide caches (types, parsed templates, the allocator's
    // own pools), so the heap measured below is what a world holds.
    scenario::Session warm(cfg, nullptr);
    std::string ignored;
    warm.start(ignored);
  }
  for (auto _ : state) {
    const size_t before = heap_in_use();
    scenario::Session session(cfg, nullptr);
    std::string error;
    if (!session.start(error)) {
      state.SkipWithError(("the room did not start: " + error).c_str());
      return;
    }
    session.step(60);  // parts dropped by the scene settle, players land
    heap = static_cast<double>(heap_in_use() - before) / clients;
    const Timing t = run_measured(session, frames);
    state.SetIterationTime(t.wall);
    seconds += t.wall;
    cpu += t.cpu;
  }
  const double runs = static_cast<double>(state.iterations());
  seconds /= runs;
  state.counters["realtime_factor"] = game / seconds;
  state.counters["us_per_world_frame"] = seconds * 1e6 / (static_cast<double>(frames) * clients);
  cpu /= runs;
  state.counters["cpu_realtime_factor"] = game / cpu;
  state.counters["cpu_us_per_world_frame"] = cpu * 1e6 / (static_cast<double>(frames) * clients);
  state.counters["heap_MB_per_world"] = heap / (1024.0 * 1024.0);
}

void BM_RoomOfFourDefaultWorld(benchmark::State& state) { run_room(state, 4, false); }
BENCHMARK(BM_RoomOfFourDefaultWorld)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RoomOfOneDefaultWorld(benchmark::State& state) { run_room(state, 1, false); }
BENCHMARK(BM_RoomOfOneDefaultWorld)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OfflineDefaultWorld(benchmark::State& state) { run_room(state, 1, true); }
BENCHMARK(BM_OfflineDefaultWorld)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
