/*
 * Drives lights and sky from component fields. The blinker counts a pause down by frame time and
 * then sets a random intensity, the switch turns a group of lamps on or off together, and the
 * pivot turns in physics steps.
 */
#include "player/ambient_lights.h"

#include <string>

#include "platform/core/world.h"
#include "platform/render/light.h"

namespace game {

void QT_LightBlink::describe(wy::TypeBuilder<QT_LightBlink>& t) {
  t.field("MinTime", &QT_LightBlink::MinTime);
  t.field("MaxTime", &QT_LightBlink::MaxTime);
  t.field("MinIntensity", &QT_LightBlink::MinIntensity);
  t.field("MaxIntensity", &QT_LightBlink::MaxIntensity);
  t.field("BlinkOn", &QT_LightBlink::BlinkOn);
  t.field("pauseTime", &QT_LightBlink::pauseTime);
}

void QT_LightBlink::on_tick() {
  if (!BlinkOn) return;
  pauseTime -= world().dt();
  if (pauseTime > 0) return;
  wy::Random& r = world().random();
  // The new pause replaces any overshoot, so a tick makes at most one change. With the default
  // maximum of 0.005 s, a 0.02 s frame uses up every pause and the intensity changes each tick.
  pauseTime = r.range(MinTime, MaxTime);
  const float intensity = r.range(MinIntensity, MaxIntensity);
  if (auto* light = object().get_component<wy::Light>()) {
    light->intensity = intensity;
  } else if (warned_.first(1)) {
    world().log().warn("{}: no light on its object; nothing blinks", describe_location());
  }
}

void spotlightoff::describe(wy::TypeBuilder<spotlightoff>& t) {
  // Fields light1 to light8 map to lights[0] to lights[7]. Capturing i by value gives each
  // accessor its own index.
  for (size_t i = 0; i < 8; ++i)
    t.field_at<wy::ObjectRef>("light" + std::to_string(i + 1),
                              [i](spotlightoff& s) -> wy::ObjectRef& { return s.lights[i]; });
  t.method("DayOff", &spotlightoff::DayOff);
  t.method("DayOn", &spotlightoff::DayOn);
}

void spotlightoff::show(bool on) {
  for (auto& l : lights)
    if (l) l->set_active(on);
}

void NightDay::describe(wy::TypeBuilder<NightDay>& t) {
  t.field("PivotSunAndLuna", &NightDay::PivotSunAndLuna);
  t.field("Speed", &NightDay::Speed);
}

void NightDay::on_physics_tick() {
  if (!PivotSunAndLuna) {
    if (warned_.first(1)) world().log().warn("{}: no PivotSunAndLuna; the sky stands still", describe_location());
    return;
  }
  // Scaling by dt makes Speed a rate: 5 degrees per second over a 0.02 s step turns 0.1 degrees.
  PivotSunAndLuna->rotate({Speed * world().dt(), 0, 0});
}

}  // namespace game
