/*
 * Loads the real Garage scene into a world and lets tests drive it as a user would, with injected
 * pointer input, then read back what the interface drew. SetUp opens the project, loads the scene,
 * finds the core on the main camera and sets the screen size, in that order. Pointer helpers take
 * coordinates measured from the top, like the drawn rectangles, and run frames so that a following
 * lookup sees the result.
 */
#pragma once
// The garage scene as the project loads it, on a 1280x720 screen at 50 frames a second, with
// the pointer and the interface's last repaint at hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/runner.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"

namespace Morvik::test {

inline std::filesystem::path source_dir() {
  const char* s = std::getenv("WY_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::path(WY_TEST_SOURCE_ROOT);
}

class Screens : public ::testing::Test {
 public:
  wy::World w{wy::WorldSettings{"garage", 1, {0.02, 0.02, 1.0 / 3.0}}};
  CarConstructorCore* core = nullptr;
  int height = 720;

  void SetUp() override {
    wy::app::register_all_types();
    auto& scenes = w.get<wy::SceneManager>();
    ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
    ASSERT_TRUE(scenes.load_now(scenes.build_list()->by_name("Garage")->index)) << scenes.last_error();
    core = w.find_path("/Main Camera")->get_component<CarConstructorCore>();
    screen(1280, 720);
  }
  // Keeps height in step with the injected size, since at() flips y by it: on 720 rows, y = 102
  // becomes 618.
  void screen(int width, int h) {
    height = h;
    in().screen_size(width, h);
    w.run_frames(2);
  }
  wy::InputInjector& in() { return w.get<wy::Input>().inject(); }
  wy::Vec2 at(float x, float y) const { return {x, static_cast<float>(height) - y}; }
  void hover(float x, float y) {
    in().pointer_move(at(x, y));
    w.run_frames(2);
  }
  // The press gets a frame to itself before the release, so the two are not seen together.
  void click(float x, float y) {
    hover(x, y);
    in().pointer_down(0, at(x, y));
    w.step();
    in().pointer_up(0);
    w.run_frames(2);
  }
  const wy::GuiPassRecord& drawn() { return w.get<wy::Gui>().last_repaint(); }
  // The result points into the last repaint's record, so look it up again after a step.
  const wy::GuiDrawCommand* find(const std::string& text) {
    for (const auto& c : drawn().commands)
      if (c.text == text) return &c;
    return nullptr;
  }
  // The command drawn with that text; a failure and a blank one when none is.
  const wy::GuiDrawCommand& must(const std::string& text) {
    // Static, so the returned reference outlives the call.
    static const wy::GuiDrawCommand none{};
    const auto* c = find(text);
    if (!c) ADD_FAILURE() << "nothing drawn reads \"" << text << "\"";
    return c ? *c : none;
  }
  void choose_sedan() { click(640, 102); }
  CarPart* shop_part(const std::string& name) {
    for (auto& r : core->PartsInShop)
      if (r.get()->showedname == name) return r.get();
    return nullptr;
  }
  CarPart* listed(const std::string& name, int nth = 0) {
    // The count drops only on a name match, so nth = 1 gives the second part of that name. Empty
    // references are skipped.
    for (auto& r : core->InactiveCarParts)
      if (r.get() && r.get()->showedname == name && nth-- == 0) return r.get();
    return nullptr;
  }
};

}  // namespace Morvik::test
