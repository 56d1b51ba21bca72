/*
 * Translates SDL events into input injection calls and keeps the state that this needs between
 * events: the window size, the held mouse button and the finger numbers. apply() sorts events by
 * type and hands buttons and window events to its helpers. The window height must be set before
 * the first pointer event, because positions are flipped with it. Close and resize requests are
 * left as flags for the owner to pick up.
 */
#include "platform/render/detail/sdl_input.h"

#include "platform/input/input.h"

namespace wy::detail {
namespace {

// Letters and digits are mapped by offset, so those KeyCode values must be consecutive: SDLK_c is
// 2 past SDLK_a and becomes KeyCode::a + 2. Keys outside the table give none.
KeyCode key_of(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::a) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::alpha0) + (k - SDLK_0));
  static const std::map<SDL_Keycode, KeyCode> kKeys = {
      {SDLK_SPACE, KeyCode::space},        {SDLK_RETURN, KeyCode::return_},      {SDLK_KP_ENTER, KeyCode::keypad_enter},
      {SDLK_ESCAPE, KeyCode::escape},      {SDLK_TAB, KeyCode::tab},             {SDLK_BACKSPACE, KeyCode::backspace},
      {SDLK_DELETE, KeyCode::delete_},     {SDLK_LSHIFT, KeyCode::left_shift},   {SDLK_RSHIFT, KeyCode::right_shift},
      {SDLK_LCTRL, KeyCode::left_control}, {SDLK_RCTRL, KeyCode::right_control}, {SDLK_LALT, KeyCode::left_alt},
      {SDLK_RALT, KeyCode::right_alt},     {SDLK_UP, KeyCode::up_arrow},         {SDLK_DOWN, KeyCode::down_arrow},
      {SDLK_LEFT, KeyCode::left_arrow},    {SDLK_RIGHT, KeyCode::right_arrow},
  };
  auto it = kKeys.find(k);
  return it == kKeys.end() ? KeyCode::none : it->second;
}

// SDL's finger ids are arbitrary 64-bit numbers; ours are small, and 0 is the mouse's.
int finger_of(std::map<long long, int>& fingers, SDL_FingerID id, bool release) {
  auto it = fingers.find(id);
  int n;
  if (it != fingers.end()) {
    n = it->second;
  } else {
    // Finds the lowest free number from 1 up: with 1 and 3 in use, a new finger gets 2.
    n = 1;
    for (bool taken = true; taken; ++n) {
      taken = false;
      for (auto& [k, v] : fingers) taken = taken || v == n;
      if (!taken) break;
    }
    fingers[id] = n;
  }
  // The number is already copied to n, so the caller can still report the release while the next
  // finger may reuse it.
  if (release) fingers.erase(id);
  return n;
}

}  // namespace

bool InputBridge::apply_button(const SDL_Event& e, InputInjector& in) {
  const auto flip = [&](float y) { return static_cast<float>(height) - y; };
  // SDL also sends mouse events made up from touches; the finger events already cover those, and
  // taking both would count a touch twice.
  if (e.button.which == SDL_TOUCH_MOUSEID) return false;
  const Vec2 p{static_cast<float>(e.button.x), flip(static_cast<float>(e.button.y))};
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (e.button.button == SDL_BUTTON_LEFT) {
    // The primary button is finger 0: every touch control works with it, and as the first
    // touch it drives pointer button 0 too.
    if (down && !mouse_down) in.touch_down(0, p);
    else if (!down && mouse_down) {
      // touch_up() takes no position, so the release point is sent as a last move.
      in.touch_move(0, p);
      in.touch_up(0);
    }
    mouse_down = down;
  } else {
    const int b = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    // Side buttons have no pointer button here and are left to others.
    if (b < 0) return false;
    if (down) in.pointer_down(b, p);
    else in.pointer_up(b);
  }
  return true;
}

bool InputBridge::apply_window(const SDL_Event& e, InputInjector& in) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: in.focus(true); return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: in.focus(false); return true;
    case SDL_WINDOWEVENT_MINIMIZED: minimized = true; in.pause(true); return true;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL also reports a restore when a maximized window shrinks back, which must not end a
      // pause that never began.
      if (minimized) in.pause(false);
      minimized = false;
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      width = e.window.data1;
      height = e.window.data2;
      resized = true;
      in.screen_size(width, height);
      return true;
    case SDL_WINDOWEVENT_CLOSE: close = true; return true;
    default: return false;
  }
}

bool InputBridge::apply(const SDL_Event& e, InputInjector& in) {
  const auto flip = [&](float y) { return static_cast<float>(height) - y; };
  switch (e.type) {
    case SDL_QUIT: close = true; return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      // While the button is held the mouse acts as finger 0, otherwise it just hovers.
      if (mouse_down) in.touch_move(0, {static_cast<float>(e.motion.x), flip(static_cast<float>(e.motion.y))});
      else in.pointer_move({static_cast<float>(e.motion.x), flip(static_cast<float>(e.motion.y))});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return apply_button(e, in);
    case SDL_MOUSEWHEEL: in.scroll(static_cast<float>(e.wheel.y)); return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: in 800 by 600, (0.25, 0.25) becomes
      // (200, 450) after the flip.
      const Vec2 p{e.tfinger.x * static_cast<float>(width), flip(e.tfinger.y * static_cast<float>(height))};
      const int f = finger_of(fingers, e.tfinger.fingerId, e.type == SDL_FINGERUP);
      if (e.type == SDL_FINGERDOWN) in.touch_down(f, p);
      else if (e.type == SDL_FINGERMOTION) in.touch_move(f, p);
      else {
        in.touch_move(f, p);
        in.touch_up(f);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed, so a held key arrives as a single press.
      if (e.key.repeat) return true;
      const KeyCode k = key_of(e.key.keysym.sym);
      if (k == KeyCode::none) return false;
      if (e.type == SDL_KEYDOWN) {
        in.key_down(k);
        if (k == KeyCode::return_ || k == KeyCode::keypad_enter) in.submit_text();
      } else {
        in.key_up(k);
      }
      return true;
    }
    // Characters come from here rather than from key presses, so layouts and composed input work.
    case SDL_TEXTINPUT: in.type_text(e.text.text); return true;
    case SDL_WINDOWEVENT: return apply_window(e, in);
    default: return false;
  }
}

}  // namespace wy::detail
