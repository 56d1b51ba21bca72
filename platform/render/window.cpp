/*
 * Opens an SDL window with an OpenGL context, feeds its events to the world's input and draws the
 * world into an offscreen framebuffer. The input bridge holds the size and the close and minimised
 * flags. draw() takes the size from there, fits the target to it and fills it; present() copies
 * the target to the window and read_frame() reads it back. A frame therefore runs pump_events(),
 * draw(), then present() or read_frame().
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <cstdlib>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/detail/driver_allocations.h"
#include "platform/render/detail/gl.h"
#include "platform/render/detail/sdl_input.h"
#include "platform/render/detail/ui_draw.h"
#include "platform/render/detail/world_draw.h"

namespace wy {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Frames are drawn into a target of our own, so reading them back and resizing do not depend
  // on what the window system gives (the offscreen driver's surface keeps its first size).
  GLuint fbo = 0, color = 0, depth = 0;
  int target_w = 0, target_h = 0;
  detail::InputBridge bridge;
  std::unique_ptr<detail::WorldDraw> world_draw;
  std::unique_ptr<detail::UiDraw> ui_draw;
  FrameStats stats;
  bool screen_size_sent = false;

  // Also cleans up after an open() that fails halfway: handles still null or 0 are skipped. An
  // Impl is made only once the video subsystem has started, so the quit at the end balances that
  // start.
  ~Impl() {
    detail::DriverAllocations driver_allocations;
    if (context) {
      // The drawers are reset by hand because members are destroyed after this body, when the
      // context they drew with would already be gone.
      world_draw.reset();
      ui_draw.reset();
      if (fbo) glDeleteFramebuffers(1, &fbo);
      if (color) glDeleteRenderbuffers(1, &color);
      if (depth) glDeleteRenderbuffers(1, &depth);
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void size_target(int w, int h) {
    // Runs on every draw, so an unchanged size returns at once. That path binds nothing, which is
    // why draw() binds the framebuffer itself.
    if (w == target_w && h == target_h && fbo) return;
    detail::DriverAllocations driver_allocations;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &color);
      glGenRenderbuffers(1, &depth);
    }
    // A new size gives the same renderbuffers new storage, and the old picture is lost; the object
    // names stay, so nothing has to be created again.
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    target_w = w;
    target_h = h;
  }
};

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
  detail::DriverAllocations driver_allocations;
  // SDL would otherwise make mouse events out of touches and touches out of mouse presses, and one
  // press could arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // SDL returns null when no driver is running, and a std::string must not be built from null.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !o.allow_offscreen && !(asked && driver == asked)) {
    // No Impl exists yet to do this in its destructor. The later failures return with `impl` alive
    // and leave the quit to it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display to open a window on (no X11 or Wayland server); use --frames N --screenshot FILE, or run headless";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!impl->window) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("cannot make an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // draw() and width() read the size from the bridge, so it needs a value before the first resize
  // event.
  impl->bridge.width = o.width;
  impl->bridge.height = o.height;
  impl->world_draw = std::make_unique<detail::WorldDraw>();
  impl->world_draw->show_colliders = o.show_colliders;
  impl->ui_draw = std::make_unique<detail::UiDraw>();
  if (!impl->world_draw->init(error) || !impl->ui_draw->init(o.font_file, error)) return nullptr;
  impl->size_target(o.width, o.height);
  SDL_StartTextInput();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

void Window::pump_events(World& w) {
  InputInjector& in = w.get<Input>().inject();
  // Sent once, ahead of the first events, so the input learns the opening size even if the window
  // is never resized.
  if (!impl_->screen_size_sent) {
    in.screen_size(impl_->bridge.width, impl_->bridge.height);
    impl_->screen_size_sent = true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->bridge.apply(e, in);
}

bool Window::close_requested() const { return impl_->bridge.close; }
bool Window::minimized() const { return impl_->bridge.minimized; }

void Window::draw(World& w) {
  detail::DriverAllocations driver_allocations;
  Impl& m = *impl_;
  // A size of 0 becomes 1, so the target always has at least one pixel.
  m.size_target(std::max(1, m.bridge.width), std::max(1, m.bridge.height));
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  // A scissor test left on by earlier drawing would clip clears as well as shapes.
  glDisable(GL_SCISSOR_TEST);
  m.world_draw->draw(w, m.target_w, m.target_h);
  m.ui_draw->draw(w, m.target_w, m.target_h);
  const auto& ws = m.world_draw->stats();
  // Filled by position: the order must follow the fields of FrameStats.
  m.stats = {ws.cameras, ws.drawn, ws.outlined, m.ui_draw->widgets_drawn(), m.ui_draw->missing_glyphs()};
}

void Window::present() {
  detail::DriverAllocations driver_allocations;
  Impl& m = *impl_;
  int dw = 0, dh = 0;
  // The window's surface can differ in size from the target, for instance when it was resized
  // after the draw. The blit then stretches the picture to fit.
  SDL_GL_GetDrawableSize(m.window, &dw, &dh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, m.target_w, m.target_h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  SDL_GL_SwapWindow(m.window);
}

void Window::finish() { glFinish(); }

Window::Pixels Window::read_frame() const {
  const Impl& m = *impl_;
  const auto w = static_cast<size_t>(m.target_w), h = static_cast<size_t>(m.target_h);
  std::vector<std::uint8_t> up(w * h * 4), out(w * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m.target_w, m.target_h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  // OpenGL hands over the bottom row first, so rows are copied in reverse: with h = 3, output row
  // 0 comes from row 2 of `up`.
  for (size_t y = 0; y < h; ++y) std::copy_n(&up[(h - 1 - y) * w * 4], w * 4, &out[y * w * 4]);
  return {m.target_w, m.target_h, std::move(out)};
}

void Window::set_title(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
int Window::width() const { return impl_->bridge.width; }
int Window::height() const { return impl_->bridge.height; }

void Window::resize(int width, int height) {
  // The size event follows through the queue, as a user's drag would make it.
  SDL_SetWindowSize(impl_->window, width, height);
}

const FrameStats& Window::stats() const { return impl_->stats; }

}  // namespace wy
