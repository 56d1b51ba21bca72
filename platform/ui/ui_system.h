#pragma once
// The interface layer of one world: routes pointers from the input pass to widgets (press,
// release, drag, clicks), applies injected presses, joystick values and typing, keeps the
// input field that is active for typing, and hands pointer presses that reach no widget to
// the collider-tap router as rays from the main camera.
//
// Created by the first widget, or by the application at start-up (needed for collider taps in
// scenes without widgets): world.get<wy::UiSystem>().
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/pointer.h"

namespace wy {

class Button;
class Graphic;
class Joystick;
class TextField;

class UiSystem {
 public:
  explicit UiSystem(World& w);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Hears every event the input pass applied.
  void on_input_event(const InputEvent& e, InputOutcome* outcome);

  // The topmost hit target under a screen point among widgets that take input, or null.
  Graphic* hit_test(Vec2 p) const;
  SceneObject* object_under(Vec2 p) const;

  // The button of the object found by tag or name: a reachable one first.
  Button* find_button(const UiFind& which) const;
  Joystick* find_joystick(const UiFind& which) const;

  TextField* focused() const;
  void set_focus(TextField* f);

  // Pixels a pointer travels from its press before a drag begins.
  float drag_threshold = 10;

 private:
  struct Pointer {
    int id = 0;
    ObjectRef target;  // the object that took the press (may be unset: a bare hit target)
    ObjectRef under_at_press;
    Vec2 press_position{};
    Vec2 last{};
    bool dragging = false;
    ObjectRef drag_target;  // the press target, or the ancestor a drag went to
  };
  void pointer_down(int id, Vec2 pos);
  void pointer_move(int id, Vec2 pos);
  void pointer_up(int id, Vec2 pos, bool cancelled);
  Pointer* pointer(int id);
  PointerEvent make_event(const Pointer& p, Vec2 pos, Vec2 delta) const;
  template <class F> void deliver(SceneObject* target, const char* hook, F&& f);
  std::vector<SceneObject*> candidates(const UiFind& which) const;

  World& world_;
  std::vector<Pointer> pointers_;
  Ref<TextField> focused_;
  Connection input_;  // last: it ends before the state its slot reads
};

// The object that takes pointer events for a hit object: it or its nearest ancestor with an
// active pointer-handling component; null when none.
SceneObject* pointer_target_for(SceneObject* hit);
SceneObject* drag_target_for(SceneObject* pressed);

}  // namespace wy
