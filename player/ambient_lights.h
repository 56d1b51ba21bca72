#pragma once
// Ambient lighting: the flickering lamp, the switch of the eight yard lamps and the turning
// sun-and-moon pivot.
#include <array>

#include "platform/core/component.h"
#include "player/local_player.h"

namespace game {

// Every frame while on: when the pause runs out, a new pause and a new intensity, both drawn
// from their ranges (ends included).
class QT_LightBlink : public wy::Component {
  WY_COMPONENT(QT_LightBlink)
 public:
  static void describe(wy::TypeBuilder<QT_LightBlink>& t);
  float MinTime = 0;
  float MaxTime = 0.005f;
  float MinIntensity = 0;
  float MaxIntensity = 4;
  bool BlinkOn = true;
  float pauseTime = 0;
  void on_tick() override;

 private:
  WarnOnce warned_;
};

// DayOff hides the eight lamps, DayOn shows them; scene data binds them to buttons.
class spotlightoff : public wy::Component {
  WY_COMPONENT(spotlightoff)
 public:
  static void describe(wy::TypeBuilder<spotlightoff>& t);
  std::array<wy::ObjectRef, 8> lights{};
  void DayOff() { show(false); }
  void DayOn() { show(true); }

 private:
  void show(bool on);
};

// Turns the pivot about its own x axis, Speed degrees per second, in physics steps.
class NightDay : public wy::Component {
  WY_COMPONENT(NightDay)
 public:
  static void describe(wy::TypeBuilder<NightDay>& t);
  wy::ObjectRef PivotSunAndLuna;
  float Speed = 0;
  void on_physics_tick() override;

 private:
  WarnOnce warned_;
};

}  // namespace game
