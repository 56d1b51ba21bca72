#pragma once
// Window events into the injection calls of one world's input.
#include <SDL.h>

#include <map>

namespace wy {
class InputInjector;
}

namespace wy::detail {

struct InputBridge {
  int height = 0;             // window height: SDL's y runs down, ours up
  int width = 0;
  bool mouse_down = false;    // button 0 held: moves are finger 0's
  bool close = false;
  bool minimized = false;
  bool resized = false;
  std::map<long long, int> fingers;  // SDL's finger ids to ours
  // Applies one event; true when it was one the bridge takes.
  bool apply(const SDL_Event& e, InputInjector& in);

 private:
  bool apply_button(const SDL_Event& e, InputInjector& in);
  bool apply_window(const SDL_Event& e, InputInjector& in);
};

}  // namespace wy::detail
