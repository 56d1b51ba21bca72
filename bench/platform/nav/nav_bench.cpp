// The game world's nav-mesh build, and one path across its yard.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/runner.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_settings.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace wy;

// The world as scene data builds it, with navigation settings at their defaults.
std::unique_ptr<World> load_world(benchmark::State& state) {
  app::register_all_types();
  auto w = std::make_unique<World>();
  w->log().set_console(false);
  auto& scenes = w->get<SceneManager>();
  if (!scenes.open_project(WY_SOURCE_DIR) || !scenes.load_now("World")) {
    state.SkipWithError(("the default world did not load: " + scenes.last_error()).c_str());
    return nullptr;
  }
  if (!w->find_component<NavSettings>()) w->create_object("nav").add_component<NavSettings>();
  w->run_frames(2);
  return w;
}

void BM_NavMeshBuildDefaultWorld(benchmark::State& state) {
  auto w = load_world(state);
  if (!w) return;
  auto& mesh = w->get<NavMesh>();
  for (auto _ : state) benchmark::DoNotOptimize(mesh.rebuild());
  state.counters["polygons"] = mesh.stats().polygons;
  state.counters["source_triangles"] = mesh.stats().source_triangles;
}
BENCHMARK(BM_NavMeshBuildDefaultWorld)->Unit(benchmark::kMillisecond);

// From one corner of the ground to the opposite one: the longest query the yard asks.
void BM_NavFindPathAcrossYard(benchmark::State& state) {
  auto w = load_world(state);
  if (!w) return;
  auto& mesh = w->get<NavMesh>();
  // The ground: the collider with the widest footprint.
  Bounds ground{};
  float widest = -1;
  for (Collider* c : w->find_components<Collider>()) {
    Bounds b = c->world_bounds();
    float area = (b.max.x - b.min.x) * (b.max.z - b.min.z);
    if (area > widest) { widest = area; ground = b; }
  }
  Vec3 lo{ground.min.x, ground.max.y, ground.min.z}, hi{ground.max.x, ground.max.y, ground.max.z};
  NavPoint a = mesh.nearest_point(lo + (hi - lo) * 0.05f, 10);
  NavPoint b = mesh.nearest_point(lo + (hi - lo) * 0.95f, 10);
  if (!a.found || !b.found) { state.SkipWithError("no ground near the yard's corners"); return; }
  NavPath p;
  for (auto _ : state) {
    p = mesh.find_path(a.point, b.point);
    benchmark::DoNotOptimize(p);
  }
  state.counters["corners"] = static_cast<double>(p.corners.size());
  state.counters["length_m"] = p.length();
  state.counters["complete"] = p.complete;
}
BENCHMARK(BM_NavFindPathAcrossYard)->Unit(benchmark::kMicrosecond);

}  // namespace
