/*
 * Turns a queue of input events into device state that then holds until the next pass. Injector
 * calls only append; the input stage clears the per-pass values, then takes events from the front,
 * applies each to the key bits, touches or pointer, and hands it to the listeners. An apply step
 * that returns false ends the pass, and its event goes back to the front so order is kept. Keys,
 * pointer buttons and the touch that acts as the pointer all change through key_transition, which
 * enforces the limit of one transition per pass.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>

namespace wy {
namespace {

// Device axes: keys pulling toward -1 and +1.
struct KeyAxisRow {
  std::string_view name;
  std::array<KeyCode, 2> negative;
  std::array<KeyCode, 2> positive;
};
constexpr std::array kKeyAxes = {
    KeyAxisRow{"Horizontal", {KeyCode::a, KeyCode::left_arrow}, {KeyCode::d, KeyCode::right_arrow}},
    KeyAxisRow{"Vertical", {KeyCode::s, KeyCode::down_arrow}, {KeyCode::w, KeyCode::up_arrow}},
};

// Pointer motion per pixel and wheel motion per notch, as axis units.
constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kScrollAxisPerNotch = 0.1f;

// Rows with fewer than three keys are filled up with KeyCode::none, which any_key_of_button skips.
struct ButtonRow {
  std::string_view name;
  std::array<KeyCode, 3> keys;
};
constexpr std::array kButtons = {
    ButtonRow{"Fire1", {KeyCode::mouse0, KeyCode::left_control, KeyCode::none}},
    ButtonRow{"Fire2", {KeyCode::mouse1, KeyCode::left_alt, KeyCode::none}},
    ButtonRow{"Fire3", {KeyCode::mouse2, KeyCode::left_shift, KeyCode::none}},
    ButtonRow{"Jump", {KeyCode::space, KeyCode::none, KeyCode::none}},
    ButtonRow{"Submit", {KeyCode::return_, KeyCode::keypad_enter, KeyCode::space}},
    ButtonRow{"Cancel", {KeyCode::escape, KeyCode::none, KeyCode::none}},
};

// Any number outside 0..2 maps to none, which callers must test for before using the key.
KeyCode mouse_key(int b) {
  switch (b) {
    case 0: return KeyCode::mouse0;
    case 1: return KeyCode::mouse1;
    case 2: return KeyCode::mouse2;
    default: return KeyCode::none;
  }
}

}  // namespace

const char* to_string(TouchPhase p) {
  switch (p) {
    case TouchPhase::began: return "began";
    case TouchPhase::moved: return "moved";
    case TouchPhase::stationary: return "stationary";
    case TouchPhase::ended: return "ended";
    case TouchPhase::cancelled: return "cancelled";
  }
  return "?";
}

// For an exact object the key holds the name it had when it was picked, so a destroyed one can
// still be named in a message.
std::string UiFind::describe() const {
  if (by_object) return object ? "object " + object->path() : "object \"" + key + "\" (destroyed)";
  return std::string(by_tag ? "tag \"" : "name \"") + key + "\"";
}

// ---------------------------------------------------------------- injector

void InputInjector::push(InputEvent e) { in_.queue_.push_back(std::move(e)); }

// The queued event and the returned ticket share one outcome, so the caller sees what the pass
// writes into it later. The ticket is taken before the event is moved away.
InputTicket InputInjector::push_with_outcome(InputEvent e) {
  e.outcome = std::make_shared<InputOutcome>();
  InputTicket t = e.outcome;
  push(std::move(e));
  return t;
}

namespace {
InputEvent make(InputEvent::Kind k, int id = 0, Vec2 pos = {}) {
  InputEvent e;
  e.kind = k;
  e.id = id;
  e.position = pos;
  return e;
}
InputEvent make_key(InputEvent::Kind k, KeyCode key) {
  InputEvent e = make(k);
  e.key = key;
  return e;
}
InputEvent make_flag(InputEvent::Kind k, bool flag) {
  InputEvent e = make(k);
  e.flag = flag;
  return e;
}
}  // namespace

using K = InputEvent::Kind;

// For a touch_down the event's flag means "made from the mouse"; focus and pause events use the
// same field for their own state.
void InputInjector::touch_down(int finger, Vec2 pos, bool from_mouse) {
  InputEvent e = make(K::touch_down, finger, pos);
  e.flag = from_mouse;
  push(std::move(e));
}
void InputInjector::touch_move(int finger, Vec2 pos) { push(make(K::touch_move, finger, pos)); }
void InputInjector::touch_up(int finger) { push(make(K::touch_up, finger)); }
void InputInjector::touch_cancel(int finger) { push(make(K::touch_cancel, finger)); }
void InputInjector::key_down(KeyCode k) { push(make_key(K::key_down, k)); }
void InputInjector::key_up(KeyCode k) { push(make_key(K::key_up, k)); }
void InputInjector::pointer_move(Vec2 pos) { push(make(K::pointer_move, 0, pos)); }
// The move goes first because apply_pointer stamps a press with the current pointer position, not
// with the one queued in the press itself.
void InputInjector::pointer_down(int button, Vec2 pos) {
  push(make(K::pointer_move, 0, pos));
  push(make(K::pointer_down, button, pos));
}
void InputInjector::pointer_up(int button) { push(make(K::pointer_up, button)); }
void InputInjector::scroll(float notches) { push(make(K::scroll, 0, {0, notches})); }
void InputInjector::screen_size(int width, int height) {
  push(make(K::screen_size, 0, {static_cast<float>(width), static_cast<float>(height)}));
}
InputTicket InputInjector::joystick(UiFind which, float horizontal, float vertical) {
  InputEvent e = make(K::joystick, 0, {horizontal, vertical});
  e.target = std::move(which);
  return push_with_outcome(std::move(e));
}
InputTicket InputInjector::press_button(UiFind which) {
  InputEvent e = make(K::press_button);
  e.target = std::move(which);
  return push_with_outcome(std::move(e));
}
InputTicket InputInjector::type_text(std::string text) {
  InputEvent e = make(K::type_text);
  e.text = std::move(text);
  return push_with_outcome(std::move(e));
}
InputTicket InputInjector::submit_text() { return push_with_outcome(make(K::submit_text)); }
void InputInjector::focus(bool has_focus) { push(make_flag(K::focus, has_focus)); }
void InputInjector::pause(bool paused) { push(make_flag(K::pause, paused)); }

// ---------------------------------------------------------------- state

Input::Input(World& w) : world_(w), injector_(*this) {}

void Input::stage(Stage s) {
  if (s != Stage::input) return;
  begin_pass();
  // Only what was queued before the pass: handlers run by these events may inject more, and
  // that waits for the next pass like any other injection.
  for (size_t budget = queue_.size(); budget > 0 && !queue_.empty(); --budget) {
    // The event leaves the queue before it is applied, since handlers may push to the same queue.
    // A refused event is put back whole, so the apply functions must return false before they
    // change any state.
    InputEvent e = std::move(queue_.front());
    queue_.pop_front();
    if (!apply(e)) {
      queue_.push_front(std::move(e));
      break;
    }
    // Listeners run after the state has changed, so they can query it. The outcome is marked
    // applied only once they have returned, and by then what they wrote into it is there to read.
    events_.emit(e, e.outcome.get());
    if (e.outcome) e.outcome->applied = true;
  }
}

// Clears what belongs to one frame but keeps held_, so a held key stays held without new events. A
// touch that ended or was cancelled stays listed for the frame of that pass and is removed here at
// the start of the next.
void Input::begin_pass() {
  down_.reset();
  up_.reset();
  changed_.reset();
  fingers_changed_.clear();
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta = {};
  }
  pointer_delta_ = {};
  scroll_ = 0;
}

// True means the event is used up, even if it changed nothing; false means it must wait. With
// down, up queued for a released key, the down sets held_ and down_, and the up finds changed_ set
// and waits. The next pass clears changed_, and the up then clears held_ and sets up_.
bool Input::key_transition(KeyCode k, bool down) {
  if (k == KeyCode::none) return true;
  const size_t i = index(k);
  if (held_[i] == down) return true;  // no transition: nothing to do
  if (changed_[i]) return false;      // second transition this pass: next pass
  changed_[i] = true;
  held_[i] = down;
  (down ? down_ : up_)[i] = true;
  return true;
}

// May fill in the event's position, which is why it takes a mutable reference: listeners get the
// completed event.
bool Input::apply(InputEvent& e) {
  switch (e.kind) {
    case K::touch_down:
    case K::touch_move:
    case K::touch_up:
    case K::touch_cancel: return apply_touch(e);
    case K::key_down: return key_transition(e.key, true);
    case K::key_up: return key_transition(e.key, false);
    case K::pointer_move:
    case K::pointer_down:
    case K::pointer_up: return apply_pointer(e);
    case K::scroll: scroll_ += e.position.y; return true;
    case K::screen_size: apply_screen_size(e); return true;
    case K::focus: world_.notify_focus(e.flag); return true;
    case K::pause: world_.notify_pause(e.flag); return true;
    case K::joystick:
    case K::press_button:
    case K::type_text:
    case K::submit_text:
      return true;  // the interface layer acts on these
  }
  return true;
}

bool Input::apply_touch(InputEvent& e) {
  auto find_touch = [&](int id) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [&](const Touch& t) { return t.finger_id == id; });
  };
  const bool finger_transition =
      e.kind == K::touch_down || e.kind == K::touch_up || e.kind == K::touch_cancel;
  // Checked before anything is touched, so a refused event can be retried. It also means a finger
  // lifted and put down again in one pass waits until begin_pass has removed the old touch. Moves
  // are not limited and add up.
  if (finger_transition && fingers_changed_.count(e.id)) return false;
  if (e.kind == K::touch_down) {
    // Returns true so that a repeated down is used up; returning false would hold it, and
    // everything behind it, at the front of the queue.
    if (find_touch(e.id) != touches_.end()) {
      world_.log().warn("input: finger {} went down while already down; ignored", e.id);
      return true;
    }
    if (!touch_takes_pointer(e)) return false;
    touches_.push_back(Touch{e.id, TouchPhase::began, e.position, Vec2{}});
    fingers_changed_.insert(e.id);
    return true;
  }
  auto it = find_touch(e.id);
  // A move, lift or cancel for a finger that is not down is used up without changing state.
  if (it == touches_.end()) return true;
  if (e.kind == K::touch_move) {
    // Must come before the touch's position is updated, because the pointer's delta is measured
    // from the old one.
    touch_moves_pointer(e, it->position);
    it->delta = it->delta + (e.position - it->position);
    it->position = e.position;
    // A touch that began this pass stays began even if it also moved: down at (10, 10), then a
    // move to (14, 10), reads as began at (14, 10) with delta (4, 0).
    if (it->phase == TouchPhase::stationary) it->phase = TouchPhase::moved;
    return true;
  }
  // The button is released first, because this step can refuse. If button 0 has already changed
  // this pass, the event waits with the touch and pointer_finger_ untouched.
  if (e.id == pointer_finger_) {
    if (!key_transition(KeyCode::mouse0, false)) return false;
    pointer_finger_ = -1;
  }
  it->phase = e.kind == K::touch_up ? TouchPhase::ended : TouchPhase::cancelled;
  // Lift and cancel events are queued without a position, so listeners are given the finger's last
  // one.
  e.position = it->position;
  fingers_changed_.insert(e.id);
  return true;
}

// A touch while the mouse holds or has just moved button 0 (this pass) leaves the pointer to
// the mouse; the touch itself never waits for it.
bool Input::touch_takes_pointer(const InputEvent& e) {
  const size_t b0 = index(KeyCode::mouse0);
  // Leaves the pointer alone for mouse-made touches and for a second finger while one drives it.
  // Because held_ and changed_ are both clear past this point, the press below cannot be refused.
  if (e.flag || pointer_finger_ >= 0 || held_[b0] || changed_[b0]) return true;
  key_transition(KeyCode::mouse0, true);
  pointer_finger_ = e.id;
  pointer_position_ = e.position;  // a jump to the finger, not a motion
  return true;
}

bool Input::touch_moves_pointer(const InputEvent& e, Vec2 from) {
  if (e.id != pointer_finger_) return false;
  pointer_delta_ = pointer_delta_ + (e.position - from);
  pointer_position_ = e.position;
  return true;
}

// Moves within one pass add up: x going from 100 to 110 and then 105 leaves a delta of 5. Button
// events go through the key bits, so they obey the same one-transition limit as keys.
bool Input::apply_pointer(InputEvent& e) {
  if (e.kind == K::pointer_move) {
    pointer_delta_ = pointer_delta_ + (e.position - pointer_position_);
    pointer_position_ = e.position;
    return true;
  }
  KeyCode k = mouse_key(e.id);
  if (k == KeyCode::none) {
    world_.log().warn("input: pointer button {} does not exist (0..2); ignored", e.id);
    return true;
  }
  // A release is queued without a position; both press and release report where the pointer is
  // now.
  e.position = pointer_position_;
  return key_transition(k, e.kind == K::pointer_down);
}

// A size with a zero or negative side is dropped whole, so the stored width and height stay
// positive.
void Input::apply_screen_size(const InputEvent& e) {
  int w = static_cast<int>(e.position.x), h = static_cast<int>(e.position.y);
  if (w <= 0 || h <= 0) {
    world_.log().warn("input: screen size {}x{} refused; kept {}x{}", w, h, screen_w_, screen_h_);
    return;
  }
  screen_w_ = w;
  screen_h_ = h;
}

// The pointer refers into touches_, so do not keep it past the next input pass, which can erase or
// add touches. Null when the finger is not listed.
const Touch* Input::touch_by_finger(int finger) const {
  for (const Touch& t : touches_)
    if (t.finger_id == finger) return &t;
  return nullptr;
}

// The kind is part of the remembered key, so the same unknown name is logged once as an axis and
// once as a button. warned_ is mutable because the const queries end up here.
void Input::warn_unknown(std::string_view what, std::string_view name) const {
  std::string key = std::string(what) + ":" + std::string(name);
  if (warned_.insert(key).second)
    world_.log().warn("input: unknown {} \"{}\" reads as not pressed / 0", what, name);
}

bool Input::key(std::string_view name) const {
  auto k = key_from_name(name);
  if (!k) { warn_unknown("key name", name); return false; }
  return key(*k);
}
bool Input::key_down(std::string_view name) const {
  auto k = key_from_name(name);
  if (!k) { warn_unknown("key name", name); return false; }
  return key_down(*k);
}
bool Input::key_up(std::string_view name) const {
  auto k = key_from_name(name);
  if (!k) { warn_unknown("key name", name); return false; }
  return key_up(*k);
}

// An out-of-range button reads false here without a warning.
bool Input::pointer_button(int b) const {
  KeyCode k = mouse_key(b);
  return k != KeyCode::none && key(k);
}
bool Input::pointer_button_down(int b) const {
  KeyCode k = mouse_key(b);
  return k != KeyCode::none && key_down(k);
}
bool Input::pointer_button_up(int b) const {
  KeyCode k = mouse_key(b);
  return k != KeyCode::none && key_up(k);
}

// Two keys on one side count once and opposite sides cancel: a with left gives -1, a with d gives
// 0. Mouse axes are not limited to that range: 12 pixels in a pass read as 1.2.
float Input::axis(std::string_view name) const {
  for (const auto& row : kKeyAxes) {
    if (row.name != name) continue;
    float v = 0;
    if (key(row.negative[0]) || key(row.negative[1])) v -= 1;
    if (key(row.positive[0]) || key(row.positive[1])) v += 1;
    return v;
  }
  if (name == "Mouse X") return pointer_delta_.x * kMouseAxisPerPixel;
  if (name == "Mouse Y") return pointer_delta_.y * kMouseAxisPerPixel;
  if (name == "Mouse ScrollWheel") return scroll_ * kScrollAxisPerNotch;
  warn_unknown("axis", name);
  return 0;
}

// Each key is tested on its own, so a named button can report going down again while another of
// its keys is already held. A known name with no matching key returns false without reaching the
// warning.
template <class F> bool Input::any_key_of_button(std::string_view name, F&& test) const {
  for (const auto& row : kButtons) {
    if (row.name != name) continue;
    for (KeyCode k : row.keys)
      if (k != KeyCode::none && test(k)) return true;
    return false;
  }
  warn_unknown("button", name);
  return false;
}

bool Input::button(std::string_view name) const {
  return any_key_of_button(name, [&](KeyCode k) { return key(k); });
}
bool Input::button_down(std::string_view name) const {
  return any_key_of_button(name, [&](KeyCode k) { return key_down(k); });
}
bool Input::button_up(std::string_view name) const {
  return any_key_of_button(name, [&](KeyCode k) { return key_up(k); });
}

// The value stays until it is set again; begin_pass does not reset it. A control that is let go
// must therefore write 0 itself.
void Input::set_virtual_axis(std::string_view name, float value) {
  for (auto& [n, v] : virtual_axes_)
    if (n == name) { v = value; return; }
  virtual_axes_.emplace_back(std::string(name), value);
}

float Input::virtual_axis(std::string_view name) const {
  for (const auto& [n, v] : virtual_axes_)
    if (n == name) return v;
  return 0;
}

// Tells an axis that was set to 0 from one never set, which virtual_axis reads alike.
bool Input::has_virtual_axis(std::string_view name) const {
  for (const auto& [n, v] : virtual_axes_)
    if (n == name) return true;
  return false;
}


}  // namespace wy
