/*
 * Turns the pointer's offset from the centre of the joystick's area into two axis values. Press
 * and drag share one path, so the stick deflects on the press itself, and release returns both
 * axes to 0.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace wy {

void Joystick::describe(TypeBuilder<Joystick>& t) {
  t.field("handleRange", &Joystick::handleRange);
  t.field("deadZone", &Joystick::deadZone);
}

void Joystick::on_create() { world().get<UiSystem>(); }

void Joystick::set_values(float h, float v) {
  horizontal_ = std::isnan(h) ? 0.0f : clamp(h, -1.0f, 1.0f);
  vertical_ = std::isnan(v) ? 0.0f : clamp(v, -1.0f, 1.0f);
}

void Joystick::on_pointer_down(const PointerEvent& e) {
  held_ = true;
  follow(e.position);
}

void Joystick::on_pointer_up(const PointerEvent&) {
  held_ = false;
  set_values(0, 0);
}

void Joystick::follow(Vec2 pos) {
  const Rect r = screen_rect_of(object());
  // The shorter side sets the reach: a 200 by 100 area with handleRange 1 has a radius of 50.
  const float radius = std::min(r.width, r.height) * 0.5f * handleRange;
  if (radius <= 0) return;
  Vec2 d = (pos - r.centre()) * (1.0f / radius);
  const float len = d.length();
  // Length is measured in radii, so deadZone is a fraction of the reach. Beyond 1 the vector is
  // shortened but keeps its direction: (2, 0) becomes (1, 0).
  if (len < deadZone) d = {};
  else if (len > 1) d = d * (1.0f / len);
  set_values(d.x, d.y);
}

}  // namespace wy
