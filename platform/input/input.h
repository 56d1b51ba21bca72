#pragma once
// The input state of one world, rebuilt in the input pass of every frame (Stage::input) from
// the events queued since the last pass. Devices, tests and bots all feed the same queue
// through Input::inject(); nothing changes the state between passes, so "went down this
// frame" holds for the whole frame, physics ticks and trigger callbacks included.
//
// One transition per input per pass: when a queued event would make a second transition of
// the same key, pointer button or finger in one pass (down then up), it and every event
// behind it wait for the next pass. A tap injected as down+up is therefore seen held for one
// whole frame, and the queue keeps its order.
#include <array>
#include <bitset>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/value.h"
#include "platform/core/world.h"
#include "platform/input/keys.h"

namespace wy {

enum class TouchPhase { began, moved, stationary, ended, cancelled };
const char* to_string(TouchPhase p);

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::began;
  Vec2 position{};
  Vec2 delta{};  // movement since the last frame
};

// Names an interface object for the injection calls: by tag or by object name, or one object
// exactly (a test that has already picked it among same-named ones).
struct UiFind {
  bool by_tag = false;
  std::string key;
  bool by_object = false;
  ObjectRef object{};  // with by_object; a destroyed one finds nothing
  static UiFind tag(std::string t) { return {true, std::move(t)}; }
  static UiFind name(std::string n) { return {false, std::move(n)}; }
  static UiFind exactly(SceneObject& o) { return {false, o.name(), true, ObjectRef(&o)}; }
  std::string describe() const;
};

// What became of an injected interface action, filled in by the input pass that applies it.
struct InputOutcome {
  bool applied = false;  // the pass has run
  bool found = false;    // an object with the widget exists
  bool reached = false;  // the press-reach rule let it through
};
using InputTicket = std::shared_ptr<const InputOutcome>;

struct InputEvent {
  enum class Kind {
    touch_down, touch_move, touch_up, touch_cancel,
    key_down, key_up,
    pointer_down, pointer_up, pointer_move, scroll,
    screen_size,
    joystick, press_button, type_text, submit_text,
    focus, pause,
  };
  Kind kind = Kind::key_down;
  int id = 0;  // finger id or pointer button
  KeyCode key = KeyCode::none;
  Vec2 position{};  // touch/pointer position; screen size; joystick values; scroll
  UiFind target;
  std::string text;
  bool flag = false;
  std::shared_ptr<InputOutcome> outcome;
};

class Input;

// The one way anything outside the frame loop drives input. Every call queues; the next
// input pass applies the queue in order.
class InputInjector {
 public:
  explicit InputInjector(Input& in) : in_(in) {}
  // The first touch also drives pointer button 0 and the pointer position (state only: the
  // interface hears the touch alone). A touch a desktop makes from the mouse does not, since
  // the mouse itself already drives the pointer.
  void touch_down(int finger, Vec2 pos, bool from_mouse = false);
  void touch_move(int finger, Vec2 pos);
  void touch_up(int finger);
  void touch_cancel(int finger);
  void key_down(KeyCode k);
  void key_up(KeyCode k);
  void key_tap(KeyCode k) { key_down(k); key_up(k); }
  // Pointer (mouse) buttons 0..2; a press is also delivered to the widget under the pointer.
  void pointer_move(Vec2 pos);
  void pointer_down(int button, Vec2 pos);
  void pointer_up(int button);
  void tap(Vec2 pos) { pointer_down(0, pos); pointer_up(0); }
  void scroll(float notches);
  void screen_size(int width, int height);
  // Sets the on-screen joystick's values, each clamped to [-1, 1].
  InputTicket joystick(UiFind which, float horizontal, float vertical);
  // Presses a button as a finger would, under the same reach rule.
  InputTicket press_button(UiFind which);
  // Typing into the input field that is active for typing; submit ends the line.
  InputTicket type_text(std::string text);
  InputTicket submit_text();
  void focus(bool has_focus);
  void pause(bool paused);

 private:
  void push(InputEvent e);
  InputTicket push_with_outcome(InputEvent e);
  Input& in_;
};

class Input : public Service {
 public:
  explicit Input(World& w);
  void stage(Stage s) override;

  InputInjector& inject() { return injector_; }
  size_t pending_events() const { return queue_.size(); }

  // Touches, in the order their fingers went down.
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch* touch_by_finger(int finger) const;

  // Keys: held; went down this frame; went up this frame.
  bool key(KeyCode k) const { return held_[index(k)]; }
  bool key_down(KeyCode k) const { return down_[index(k)]; }
  bool key_up(KeyCode k) const { return up_[index(k)]; }
  // By name ("space", "left shift"); an unknown name reads false and is logged once.
  bool key(std::string_view name) const;
  bool key_down(std::string_view name) const;
  bool key_up(std::string_view name) const;

  // Pointer buttons 0 (primary), 1, 2 and the pointer position in pixels, origin bottom-left.
  bool pointer_button(int b) const;
  bool pointer_button_down(int b) const;
  bool pointer_button_up(int b) const;
  Vec2 pointer_position() const { return pointer_position_; }
  Vec2 pointer_delta() const { return pointer_delta_; }

  // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel") and named
  // buttons ("Fire1", "Jump", "Submit", "Cancel", ...); unknown names read 0 and are logged once.
  float axis(std::string_view name) const;
  bool button(std::string_view name) const;
  bool button_down(std::string_view name) const;
  bool button_up(std::string_view name) const;

  // Virtual axes: values that code sets and other code reads (on-screen controls, walkers).
  void set_virtual_axis(std::string_view name, float value);
  float virtual_axis(std::string_view name) const;  // 0 when never set
  bool has_virtual_axis(std::string_view name) const;

  int screen_width() const { return screen_w_; }
  int screen_height() const { return screen_h_; }

  // Every applied event, right after the state took it, in order (the interface layer
  // listens here); the outcome is null unless the injector asked for one.
  Signal<const InputEvent&, InputOutcome*>& events() { return events_; }

 private:
  friend class InputInjector;
  static size_t index(KeyCode k) { return static_cast<size_t>(k); }
  void begin_pass();
  // False when the event must wait for the next pass.
  bool apply(InputEvent& e);
  bool apply_touch(InputEvent& e);
  bool apply_pointer(InputEvent& e);
  bool touch_takes_pointer(const InputEvent& e);
  bool touch_moves_pointer(const InputEvent& e, Vec2 from);
  void apply_screen_size(const InputEvent& e);
  bool key_transition(KeyCode k, bool down);
  void warn_unknown(std::string_view what, std::string_view name) const;
  template <class F> bool any_key_of_button(std::string_view name, F&& test) const;

  World& world_;
  InputInjector injector_;
  std::deque<InputEvent> queue_;
  std::bitset<kKeyCount> held_, down_, up_, changed_;
  std::vector<Touch> touches_;
  std::set<int> fingers_changed_;
  Vec2 pointer_position_{};
  Vec2 pointer_delta_{};
  int pointer_finger_ = -1;  // the touch that drives the pointer, if any
  float scroll_ = 0;
  int screen_w_ = 1920;
  int screen_h_ = 1080;
  std::vector<std::pair<std::string, float>> virtual_axes_;
  Signal<const InputEvent&, InputOutcome*> events_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace wy
