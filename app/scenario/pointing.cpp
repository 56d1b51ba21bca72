// Fingers and the pointer: on widgets by their rectangle, on world objects through the
// client's main camera, or at pixels the script gives.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"

namespace wy::scenario {
namespace {

// The finger a tap uses: above any a script is likely to hold with `touch`.
constexpr int kTapFinger = 90;

}  // namespace

Vec2 Executor::screen_point(int client, SceneObject& o) {
  if (o.get_component<UiRect>()) return screen_rect_of(o).centre();
  Collider* col = o.get_component<Collider>();
  if (!col) col = o.get_component_in_children<Collider>();
  if (!col) throw Failure{fmt::format("{} is neither a widget nor an object with a collider", o.path())};
  World& w = session_->world(client);
  Camera* cam = main_camera(w);
  if (!cam) throw Failure{fmt::format("client {} has no main camera to see {} through", client, o.path())};
  const Vec3 p = cam->world_to_screen_point(col->object().transform_point(col->center()));
  if (p.z < cam->nearClip) throw Failure{fmt::format("{} is behind client {}'s camera", o.path(), client)};
  const Input& in = w.get<Input>();
  if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(in.screen_width()) || p.y > static_cast<float>(in.screen_height()))
    throw Failure{fmt::format("{} is off client {}'s screen, at ({:.0f}, {:.0f})", o.path(), client, p.x, p.y)};
  if (session_->tracing()) session_->trace(client, fmt::format("{} is at ({:.1f}, {:.1f}) on screen", o.path(), p.x, p.y));
  return {p.x, p.y};
}

void Executor::act_pointer(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  const Vec2 at = screen_point(c.client, o);
  input(c.client).inject().pointer_move(at);
  if (c.verb == "pointer-down") input(c.client).inject().pointer_down(0, at);
  else input(c.client).inject().pointer_up(0);
}

void Executor::act_pointer_move(const Command& c) { input(c.client).inject().pointer_move(*parse_point(c.args[0].text)); }

void Executor::act_touch(const Command& c) {
  const int finger = *parse_int(c.args[0].text);
  const std::string& phase = c.args[1].text;
  InputInjector& in = input(c.client).inject();
  if (phase == "up") {
    in.touch_up(finger);
    return;
  }
  const Vec2 at = *parse_point(c.args[2].text);
  if (phase == "down") in.touch_down(finger, at);
  else in.touch_move(finger, at);
}

// Down now, up in the next input pass: the finger is held for exactly one frame.
void Executor::act_tap(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  InputInjector& in = input(c.client).inject();
  in.touch_down(kTapFinger, screen_point(c.client, o));
  in.touch_up(kTapFinger);
}

}  // namespace wy::scenario
