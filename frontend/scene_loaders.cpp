/*
 * Loads scenes from routines started at the first tick. LoadMenuScene loads through the network
 * and waits for full progress, while loadme loads the world scene and turns its progress into a
 * bar and a percent text every frame.
 */
#include "frontend/scene_loaders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/scene/scene_manager.h"
#include "shared/scenes.h"

namespace game {

void LoadMenuScene::on_first_tick() { start_routine(load()); }

wy::Routine LoadMenuScene::load() {
  auto& net = world().get<wy::Network>();
  net.load_level(scene::first);
  while (net.level_load_progress() < 1.0f) co_await wy::end_of_frame();
}

float load_fill(float progress) {
  // Progress of 0.9 counts as full: 0.45 fills half, 0.95 is clamped to 1.
  const float fill = progress / 0.9f;
  // NaN is caught first, since it would pass the clamp and reach the cast to int in
  // percent_label().
  return std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
}

std::string percent_label(float fill) {
  const double scaled = static_cast<double>(fill) * 100.0;
  double whole = std::floor(scaled);
  const double rest = scaled - whole;
  // Rounds halves to the even number: 0.125 gives 12.5 and "12%", 0.375 gives 37.5 and "38%".
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::to_string(static_cast<int>(whole)) + "%";
}

void loadme::describe(wy::TypeBuilder<loadme>& t) {
  t.field("LoadBar", &loadme::LoadBar);
  t.field("BarTxt", &loadme::BarTxt);
}

void loadme::on_first_tick() { start_routine(load()); }

wy::Routine loadme::load() {
  co_await wy::wait_seconds(0.1);
  const auto op = world().get<wy::SceneManager>().load_async(scene::world);
  // An unknown scene is the scene manager's to report; there is nothing to show.
  while (op && !op->is_done() && !op->failed()) {
    const float fill = load_fill(op->progress());
    if (LoadBar) LoadBar->set_fill_amount(fill);
    if (BarTxt) BarTxt->text = percent_label(fill);
    co_await wy::next_frame();
  }
}

}  // namespace game
