#pragma once
// A small yard in one world drawn by a real window on SDL's offscreen driver: a camera looking
// at a grey ground and a red box, a full-screen canvas with a green action button anchored to
// the bottom-right corner and a white label on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/register.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/register.h"
#include "platform/render/register.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/register.h"
#include "platform/ui/ui_system.h"

namespace wy::test {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

class Presses : public Component {
  WY_COMPONENT(Presses)
 public:
  static void describe(TypeBuilder<Presses>& t) { t.method("Hit", &Presses::Hit); }
  int hits = 0;
  void Hit() { ++hits; }
};

class WindowWorld : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 240;
  World w;
  std::unique_ptr<Window> window;
  SceneObject* canvas_obj = nullptr;
  SceneObject* button_obj = nullptr;
  SceneObject* label_obj = nullptr;
  SceneObject* box = nullptr;
  Presses* presses = nullptr;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    register_ui_types();
    register_input_types();
    register_render_types();
    register_camera_types();
    TypeRegistry::instance().add<Presses>();
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    std::string error;
    window = Window::open(o, error);
    ASSERT_TRUE(window) << error;
    w.get<UiSystem>();

    auto& cam = w.create_object("Camera");
    cam.set_tag("MainCamera");
    cam.set_position({0, 2, -6});
    cam.set_rotation(euler(10, 0, 0));
    cam.add_component<Camera>();
    add_shape("Ground", "box", {0, -0.5f, 0}, {20, 1, 20}, {0.5f, 0.5f, 0.5f, 1});
    box = &add_shape("Box", "box", {0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});

    canvas_obj = &w.create_object("Hud");
    canvas_obj->add_component<Canvas>();
    button_obj = &w.create_object("Action", canvas_obj);
    auto& r = button_obj->add_component<UiRect>();
    r.anchorMin = r.anchorMax = {1, 0, 0};
    r.pivot = {1, 0, 0};
    r.anchoredPosition = {-10, 10, 0};
    r.sizeDelta = {80, 40, 0};
    button_obj->add_component<Image>().color = {0.1f, 0.8f, 0.2f, 1};
    auto& b = button_obj->add_component<Button>();
    presses = &w.create_object("Handler").add_component<Presses>();
    EXPECT_TRUE(b.add_listener(*presses, "Hit"));
    label_obj = &w.create_object("Text", button_obj);
    auto& lr = label_obj->add_component<UiRect>();
    lr.anchorMin = {0, 0, 0};
    lr.anchorMax = {1, 1, 0};
    lr.sizeDelta = {0, 0, 0};
    auto& l = label_obj->add_component<Label>();
    l.text = "GO";
    l.fontSize = 24;
    l.color = {1, 1, 1, 1};
  }

  SceneObject& add_shape(const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size, Color c) {
    auto& o = w.create_object(name);
    o.set_position(pos);
    auto& r = o.add_component<Renderer>();
    r.mesh = mesh;
    r.meshSize = size;
    r.meshColor = c;
    return o;
  }

  // One frame: the window's events into input, the world's step, the drawing.
  std::vector<std::uint8_t> frame() {
    window->pump_events(w);
    w.step();
    window->draw(w);
    return window->read_pixels();
  }

  // Pixels (origin top-left, as in the image).
  Pixel at(const std::vector<std::uint8_t>& img, int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(window->width()) + static_cast<size_t>(x)) * 4;
    return {img[i], img[i + 1], img[i + 2]};
  }
  // The button's rectangle in image rows: bottom-right corner, 10 px in.
  struct Box { int x0, y0, x1, y1; };
  Box button_box() const { return {window->width() - 90, window->height() - 50, window->width() - 10, window->height() - 10}; }
};

inline bool near(Pixel a, Pixel b, int tol = 12) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace wy::test
