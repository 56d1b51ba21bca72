// `screenshot C FILE`: client C's world drawn as a window would draw it, at its screen size,
// off screen where there is no display, and written as PNG. A relative FILE is taken from the
// working directory, as on a command line.
#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "app/scenario/executor.h"
#include "app/scenario/session.h"
#include "platform/render/mesh.h"
#include "platform/render/png_encode.h"
#include "platform/render/sprite_colors.h"
#include "platform/render/window.h"

namespace wy::scenario {

void Executor::act_screenshot(const Command& c) {
  World& w = session_->world(c.client);
  std::string error;
  if (!w.get<SpriteColors>().load(config_.project / "settings" / "sprite-colors.json", error)) throw Failure{error};
  w.get<MeshLibrary>().set_root(config_.project / "resources");
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.width = input(c.client).screen_width();
  o.height = input(c.client).screen_height();
  o.vsync = false;
  o.allow_offscreen = true;
  auto window = Window::open(o, error);
  if (!window) throw Failure{"screenshot: " + error};
  // Drawn from the state the last frame left; the world is not stepped for it.
  window->draw(w);
  const auto frame = window->read_frame();
  auto png = encode_png(frame.width, frame.height, frame.rgba, error);
  if (!png) throw Failure{"screenshot: " + error};
  const std::string file = c.args[0].text;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(png->data(), static_cast<std::streamsize>(png->size()));
  if (!out) throw Failure{fmt::format("screenshot: cannot write {}", file)};
}

}  // namespace wy::scenario
