#pragma once
// The desktop window of one world: it reads the world's cameras, renderers, canvases and
// cursor each frame and draws them, and turns the window's events into the world's input
// through the same injection path that tests and bots use. The world never sees it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wy {

class World;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Wrenchyard";
  bool vsync = true;
  std::string font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Without it, landing on a driver that draws off screen (no display found) is an error,
  // unless SDL_VIDEODRIVER asked for that driver by name.
  bool allow_offscreen = false;
  // Debugging: colliders drawn as see-through shapes over the world (off: only renderers).
  bool show_colliders = false;
};

struct FrameStats {
  int cameras = 0;
  int renderers_drawn = 0;
  int outlines = 0;
  int widgets = 0;
  int missing_glyphs = 0;  // characters the font has no glyph for (drawn as boxes)
};

class Window {
 public:
  // Null, with a one-line `error`, when there is no display or no OpenGL 3.3 context.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Moves every pending window event into the world's input queue: mouse as pointer and
  // finger 0, touches, keys, typing, focus, minimising as pause, resizing as screen size.
  void pump_events(World& w);
  bool close_requested() const;
  bool minimized() const;
  // Draws the world, then its interface, into the frame; present() shows it.
  void draw(World& w);
  void present();
  // Waits until the drawing asked for so far is done (timing).
  void finish();
  // The last drawn frame, rows from the top, RGBA, with the size it was drawn at (the
  // window may have been resized since).
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };
  Pixels read_frame() const;
  std::vector<std::uint8_t> read_pixels() const { return read_frame().rgba; }
  void set_title(const std::string& title);
  int width() const;
  int height() const;
  void resize(int width, int height);
  const FrameStats& stats() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace wy
