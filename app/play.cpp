/*
 * Runs one world in a desktop window, from loading the scene to the final summary. play() builds
 * the world, the relay and the chat hub, has start_play_world() load the scene inside an offline
 * room, then opens the window and loops: events, relay, world step, draw, present. One loop serves
 * both modes: a frame count gives fixed steps and an optional screenshot, no count gives measured
 * steps until the game quits. The loop tests the world's quit request before each frame.
 */
#include "app/play.h"

#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <fstream>

#include "platform/app/application.h"
#include "platform/core/world.h"
#include "platform/chat/chat_hub.h"
#include "platform/net/inproc_relay.h"
#include "platform/net/network.h"
#include "platform/render/mesh.h"
#include "platform/render/png_encode.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_colors.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"

namespace wy::app {
namespace {

// Ctrl-C and a polite kill quit as closing the window does, through the game's quit path.
volatile std::sig_atomic_t g_stop = 0;
// Only sets a flag, since little else is allowed inside a signal handler; the loop in play() reads
// it once per frame.
extern "C" void on_stop_signal(int) { g_stop = 1; }
struct StopSignals {
  using Handler = void (*)(int);
  Handler old_int, old_term;
  // std::signal returns the handler it replaces, which the destructor puts back when play()
  // returns by whichever path.
  StopSignals() : old_int(std::signal(SIGINT, on_stop_signal)), old_term(std::signal(SIGTERM, on_stop_signal)) { g_stop = 0; }
  ~StopSignals() {
    std::signal(SIGINT, old_int);
    std::signal(SIGTERM, old_term);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

bool write_png(const Window& window, const std::filesystem::path& file, std::string& error) {
  const auto frame = window.read_frame();
  auto png = encode_png(frame.width, frame.height, frame.rgba, error);
  if (!png) return false;
  // Written beside its place and renamed over it: a reader never sees half a file.
  auto tmp = file;
  // shot.png is first written as shot.png.part in the same folder; the inner block then closes the
  // stream before the rename.
  tmp += ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(png->data(), static_cast<std::streamsize>(png->size()));
    if (!out) {
      error = fmt::format("cannot write the screenshot {}", file.string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    error = fmt::format("cannot write the screenshot {}: {}", file.string(), ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::unique_ptr<Window> open_window(const PlayOptions& o, const std::string& title, std::string& error) {
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.title = title;
  // A fixed run does not ask to wait for the display, so its frame times measure the work and not
  // the refresh rate.
  wo.vsync = o.vsync && o.frames == 0;
  wo.show_colliders = o.colliders;
  // A screenshot needs no screen: without a display it is drawn off screen.
  wo.allow_offscreen = !o.screenshot.empty();
  return Window::open(wo, error);
}

}  // namespace

bool parse_size(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t a = 0, b = 0;
    const int w = std::stoi(text.substr(0, x), &a);
    const int h = std::stoi(text.substr(x + 1), &b);
    // The counts of characters read must cover each side whole. "1280x720" gives a = 4 and b = 3
    // and passes; "800x600x2" splits at the first x, stoi stops after 3 of the 5 characters left,
    // and it fails. The outputs are written only on success.
    if (a != x || b != text.size() - x - 1 || w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool start_play_world(const PlayOptions& o, World& world, InProcessRelay& relay, ChatHub& chat, RunSummary& s,
                      std::string& error) {
  // One player offline: the room is this process's own, so the scene spawns its player.
  auto offline_room = [](World& w, std::string& why) {
    Network& net = w.get<Network>();
    net.set_offline_mode(true);
    if (!net.create_room("offline")) {
      why = "the offline room could not be created";
      return false;
    }
    // The room may need several steps to open, so the world is stepped up to 60 times, one second
    // at the default frame time. The scene is not loaded yet: start_scene() calls this function
    // first.
    for (int i = 0; i < 60 && !net.in_room(); ++i) w.step();
    if (!net.in_room()) why = "the offline room did not open";
    return net.in_room();
  };
  if (!start_scene(o.run, world, relay, chat, s, error, offline_room)) return false;
  const auto project = o.run.project.empty() ? found_project() : o.run.project;
  world.get<MeshLibrary>().set_root(project / "resources");
  if (!world.get<SpriteColors>().load(project / "settings" / "sprite-colors.json", error)) return false;
  world.get<UiSystem>();
  // Bad meshes are reported now, each with its object and file, not when first in view.
  for (Renderer* r : world.find_components<Renderer>(true)) {
    std::string why;
    // A bad mesh is logged and the start goes on, unlike bad sprite colours above, which end it.
    if (!world.get<MeshLibrary>().mesh_for(*r, why) && !why.empty()) world.log().error("{}", why);
  }
  return true;
}

bool play(const PlayOptions& o, RunSummary& s, std::string& error) {
  if (!o.screenshot.empty() && o.frames <= 0) {
    error = "--screenshot needs --frames N";
    return false;
  }
  World world(runner_world_settings(o.run));
  InProcessRelay relay;
  ChatHub chat;
  if (!start_play_world(o, world, relay, chat, s, error)) return false;
  std::unique_ptr<Window> window = open_window(o, fmt::format("Wrenchyard: {}", s.scene_name), error);
  if (!window) return false;
  // The game's own screenshots take the drawn frame.
  world.get<Screenshots>().set_frame_source([&window] {
    auto f = window->read_frame();
    return Frame{f.width, f.height, std::move(f.rgba)};
  });
  const StopSignals stop_signals;
  const bool fixed = o.frames > 0;
  std::vector<double> ms;
  std::string shown_scene = s.scene_name;
  auto last = std::chrono::steady_clock::now();
  for (int64_t i = 0; (!fixed || i < o.frames) && !world.quit_requested(); ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    window->pump_events(world);
    // This frame still steps; the loop condition ends the run. g_stop stays set, so the request
    // repeats each frame until the world reports it.
    if ((window->close_requested() || g_stop) && !world.quit_requested()) world.get<Application>().quit();
    relay.pump();
    // Interactive frames take the measured time; the clock clamps a long one.
    world.step(fixed ? -1 : std::chrono::duration<double>(t0 - last).count());
    // Measured from frame start to frame start, so a step covers the previous frame's drawing and
    // presenting.
    last = t0;
    if (const std::string& now = world.get<SceneManager>().active_name(); now != shown_scene) {
      shown_scene = now;
      window->set_title(fmt::format("Wrenchyard: {}", now));
    }
    if (o.draw && !window->minimized()) {
      window->draw(world);
      // With 60 frames this is i = 59, read back after drawing and before present().
      if (fixed && i + 1 == o.frames && !o.screenshot.empty() && !write_png(*window, o.screenshot, error)) return false;
      window->present();
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // An open-ended run asked for no number of frames: in a fresh summary s.frames is still 0 here,
  // so the run does not count as quit early.
  finish_summary(world, std::move(ms), fixed ? o.frames : static_cast<int64_t>(s.frames), s);
  s.quit_early = fixed && s.frames < o.frames;
  return true;
}

}  // namespace wy::app
