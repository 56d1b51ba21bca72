// Ray casts against a field of 500 colliders, and one physics step of a yard-sized scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/runner.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace wy;

WorldSettings quiet() {
  WorldSettings s;
  s.clock.frame_time = 0.02;
  return s;
}

// 500 colliders of mixed kinds on a 50 x 50 m yard: boxes, spheres, a few triggers on layer 2.
void build_field(World& w, int n) {
  Random& r = w.random();
  for (int i = 0; i < n; ++i) {
    SceneObject& o = w.create_object("c" + std::to_string(i));
    o.set_position({r.range(-25.0f, 25.0f), r.range(0.0f, 3.0f), r.range(-25.0f, 25.0f)});
    if (i % 3 == 0) o.add_component<SphereCollider>().set_radius(r.range(0.2f, 0.8f));
    else o.add_component<BoxCollider>().set_size({r.range(0.2f, 2.0f), r.range(0.2f, 2.0f), r.range(0.2f, 2.0f)});
    if (i % 25 == 0) {
      o.get_component<Collider>()->set_trigger(true);
      o.set_layer(kIgnoreRaycastLayer);
    }
  }
  w.step();
}

void BM_Raycast500Colliders(benchmark::State& state) {
  World w(quiet());
  build_field(w, 500);
  auto& pw = w.get<PhysicsWorld>();
  Random& r = w.random();
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 1024; ++i) {
    Vec3 o{r.range(-25.0f, 25.0f), 1.6f, r.range(-25.0f, 25.0f)};
    Vec3 d = Vec3{r.range(-1.0f, 1.0f), r.range(-0.3f, 0.1f), r.range(-1.0f, 1.0f)}.normalized();
    rays.emplace_back(o, d);
  }
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto& [o, d] = rays[i++ & 1023];
    auto hit = pw.raycast(o, d, 20);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast500Colliders);

// The interaction ray as the game casts it: three units ahead, once per frame.
void BM_InteractionRay500Colliders(benchmark::State& state) {
  World w(quiet());
  build_field(w, 500);
  auto& pw = w.get<PhysicsWorld>();
  for (auto _ : state) {
    auto hit = pw.raycast({0, 1.6f, 0}, {0, 0, 1}, 3);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InteractionRay500Colliders);

// One physics step: 500 still colliders, 60 loose parts lying or falling, 20 trigger zones
// with a body-less walker crossing one.
void BM_PhysicsStepYard(benchmark::State& state) {
  World w(quiet());
  build_field(w, 500);
  SceneObject& ground = w.create_object("ground");
  ground.set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>().set_size({60, 1, 60});
  Random& r = w.random();
  for (int i = 0; i < 60; ++i) {
    SceneObject& p = w.create_object("part" + std::to_string(i));
    p.set_position({r.range(-20.0f, 20.0f), r.range(4.0f, 8.0f), r.range(-20.0f, 20.0f)});
    p.add_component<BoxCollider>().set_size({0.5f, 0.3f, 0.4f});
    p.add_component<RigidBody>().set_mass(5);
  }
  SceneObject& walker = w.create_object("player");
  walker.add_component<CapsuleCollider>();
  w.run_frames(100);
  float x = -20;
  for (auto _ : state) {
    x = x > 20 ? -20 : x + 0.1f;
    walker.set_position({x, 1, 0});
    w.step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepYard);

// The first step of a heap of overlapping static boxes (each touching every other) with one
// ball falling onto it: static pairs must cost nothing.
void BM_FirstStepOverlappingStatics(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(quiet());
    for (int i = 0; i < n; ++i) {
      SceneObject& o = w->create_object("b");
      o.set_position({0.001f * static_cast<float>(i % 100), 0, 0.001f * static_cast<float>(i / 100)});
      o.add_component<BoxCollider>().set_size({2, 2, 2});
    }
    SceneObject& ball = w->create_object("ball");
    ball.set_position({0, 3, 0});
    ball.add_component<SphereCollider>().set_radius(0.5f);
    ball.add_component<RigidBody>().set_mass(1);
    state.ResumeTiming();
    w->step();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstStepOverlappingStatics)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One physics step of the game world as scene data builds it (the yard, the car, the parts).
void BM_PhysicsStepDefaultWorld(benchmark::State& state) {
  app::register_all_types();  // the game's components too: the scene names them
  World w(quiet());
  w.log().set_console(false);
  auto& scenes = w.get<SceneManager>();
  if (!scenes.open_project(WY_SOURCE_DIR) || !scenes.load_now("World")) {
    state.SkipWithError(("the default world did not load: " + scenes.last_error()).c_str());
    return;
  }
  w.run_frames(150);  // dropped parts settle
  auto& pw = w.get<PhysicsWorld>();
  for (auto _ : state) {
    w.step();
  }
  state.counters["colliders"] = double(pw.collider_count());
  state.counters["bodies"] = double(pw.body_count());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepDefaultWorld);

}  // namespace
