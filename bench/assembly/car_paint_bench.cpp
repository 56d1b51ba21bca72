// The paint screen stores both colours on every frame tick; on the SQLite store an unchanged
// colour must cost no write, and a preset press exactly one write per channel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "assembly/car_paint.h"
#include "assembly/register.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

namespace {

struct PaintOnDisk {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wy-paint-bench-" + std::to_string(getpid()));
  wy::World w;
  game::SetColorCar* paint = nullptr;
  PaintOnDisk() {
    game::register_assembly_types();
    std::filesystem::create_directories(dir);
    w.get<wy::Preferences>().open_file(dir / "prefs.sqlite3");
    w.begin_batch();
    paint = &w.create_object("PaintScreen").add_component<game::SetColorCar>();
    paint->ColorRed1 = "CarPaint1";
    paint->ColorRed2 = "CarPaint2";
    w.end_batch();
    w.step();
    w.step();  // the first frame tick stores the restored colours
  }
  ~PaintOnDisk() { std::filesystem::remove_all(dir); }
  size_t writes() { return w.get<wy::Preferences>().backend().writes(); }
};

void BM_SetColorCarTickUnchanged(benchmark::State& state) {
  PaintOnDisk p;
  const size_t before = p.writes();
  for (auto _ : state) p.paint->on_tick();
  state.counters["backend_writes"] = static_cast<double>(p.writes() - before);
}
BENCHMARK(BM_SetColorCarTickUnchanged)->Iterations(10000);

void BM_SetColorCarPresetPress(benchmark::State& state) {
  PaintOnDisk p;
  size_t writes = 0;
  bool red = true;
  for (auto _ : state) {
    const size_t before = p.writes();
    p.paint->apply_preset(game::kPaintPresets[red ? 0 : 1]);
    p.paint->on_tick();
    writes = p.writes() - before;
    red = !red;
  }
  state.counters["backend_writes_per_press"] = static_cast<double>(writes);
}
BENCHMARK(BM_SetColorCarPresetPress)->Iterations(200);

}  // namespace
