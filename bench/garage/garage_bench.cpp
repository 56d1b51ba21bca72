// The garage scene's two hot frames: a driving physics step of the Sedan at speed, and a garage
// frame with the pointer on a fitted part and the garage screen drawn (a frame of 0.02 s is one
// physics step). Compare with BM_CarsPhysicsStep/1 of bench_vehicle run alongside.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/runner.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace Morvik;

struct Garage {
  wy::World w{wy::WorldSettings{"garage", 1, {0.02, 0.02, 1.0 / 3.0}}};
  CarConstructorCore* core = nullptr;

  Garage() {
    wy::app::register_all_types();
    auto& scenes = w.get<wy::SceneManager>();
    if (!scenes.open_project(WY_SOURCE_DIR) || !scenes.load_now(scenes.build_list()->by_name("Garage")->index))
      throw std::runtime_error(scenes.last_error());
    core = w.find_path("/Main Camera")->get_component<CarConstructorCore>();
    in().screen_size(1280, 720);
    w.run_frames(2);
    click(640, 102);  // the Sedan
  }
  wy::InputInjector& in() { return w.get<wy::Input>().inject(); }
  void click(float x, float y) {
    in().pointer_move({x, 720 - y});
    w.step();
    in().pointer_down(0, {x, 720 - y});
    w.step();
    in().pointer_up(0);
    w.run_frames(2);
  }
};

void BM_GarageDrivingStep(benchmark::State& state) {
  Garage g;
  g.click(1185, 25);  // RACE!
  wy::SceneObject* car = g.w.find_path("/Cars/Sedan");
  const auto* pk = car->get_component<ParametersKeeper>();
  g.in().key_down(wy::KeyCode::w);
  g.w.run_frames(50 * 12);  // about 100 km/h, in fourth gear
  bool throttle = true;
  for (auto _ : state) {
    // Hold the speed near 100 km/h; far down the straight, start again near its beginning.
    if (throttle != (pk->Speed < 100)) {
      throttle = !throttle;
      if (throttle) g.in().key_down(wy::KeyCode::w);
      else g.in().key_up(wy::KeyCode::w);
    }
    if (car->position().z > 4000) {
      state.PauseTiming();
      car->set_position(car->position() - wy::Vec3{0, 0, 3500});
      state.ResumeTiming();
    }
    g.w.step();
  }
  if (pk->Speed < 80) state.SkipWithError("the car is not at speed");
}
BENCHMARK(BM_GarageDrivingStep);

void BM_GarageFrame(benchmark::State& state) {
  Garage g;
  g.w.run_frames(300);  // the constructor camera settles
  const CarPart* on = nullptr;
  for (int y = 100; y < 700 && !on; y += 40)  // the first point of a scan that meets a part
    for (int x = 300; x < 1000 && !on; x += 40) {
      g.in().pointer_move({static_cast<float>(x), static_cast<float>(720 - y)});
      g.w.run_frames(2);
      on = g.core->GetCarPart(g.core->objectHit.get());
    }
  if (!on) {
    state.SkipWithError("the pointer is on no part");
    return;
  }
  for (auto _ : state) g.w.step();
  const auto& drawn = g.w.get<wy::Gui>().last_repaint().commands;
  state.counters["controls"] = static_cast<double>(drawn.size());
  if (std::none_of(drawn.begin(), drawn.end(), [&](const wy::GuiDrawCommand& c) { return c.text == on->showedname; }))
    state.SkipWithError(("the name box of " + on->showedname + " is not drawn; first: " + drawn.front().text).c_str());
}
BENCHMARK(BM_GarageFrame);

}  // namespace
