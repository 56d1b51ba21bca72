#pragma once
// The world's two random death triggers, which show the death canvas by chance, and the small
// scripts of the death screen.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact_listener.h"
#include "platform/ui/canvas.h"

namespace game {

class DeathTriggerBase : public wy::Component, public wy::TriggerListener {
 public:
  wy::Ref<wy::Canvas> canvas;
  // The draws; the world's random source unless a test injects its own.
  std::function<int()> draw_int;      // in [0, 100)
  std::function<float()> draw_value;  // in [0, 1]

  void on_first_tick() override;

 protected:
  int next_int();
  float next_value();
  void show();
  void arm();
  // Step 1 of both: a stored arming shows the canvas at once.
  void show_if_armed();
};

// Any collider entering: shows the canvas with chance 49 in 100, else arms every later entry.
class TRIGGERDIE1 : public DeathTriggerBase {
  WY_COMPONENT(TRIGGERDIE1)
 public:
  static void describe(wy::TypeBuilder<TRIGGERDIE1>& t);
  void on_trigger_enter(wy::Collider& other) override;
};

// A "Player" entering: shows the canvas with chance 1/2, arms with chance 1/4.
class triggerr1 : public DeathTriggerBase {
  WY_COMPONENT(triggerr1)
 public:
  static void describe(wy::TypeBuilder<triggerr1>& t);
  void on_trigger_enter(wy::Collider& other) override;
};

// Shows its death camera and light; bound by scene data to a button.
class diecamon : public wy::Component {
  WY_COMPONENT(diecamon)
 public:
  static void describe(wy::TypeBuilder<diecamon>& t);
  wy::ObjectRef cam;
  wy::ObjectRef light;
  void camOn();
};

// Switches the car interaction of its player off on the owner's client; bound by nothing (a
// revive would leave the car interaction off).
class DisableDieScripts22 : public wy::Component {
  WY_COMPONENT(DisableDieScripts22)
 public:
  static void describe(wy::TypeBuilder<DisableDieScripts22>& t);
  wy::Ref<wy::Component> missionComplite;
  void DropGun();
};

// Markers of the death screen's scene data.
class canvasdie : public wy::Component {
  WY_COMPONENT(canvasdie)
 public:
  static void describe(wy::TypeBuilder<canvasdie>&) {}
};
class disableDieScripts : public wy::Component {
  WY_COMPONENT(disableDieScripts)
 public:
  static void describe(wy::TypeBuilder<disableDieScripts>&) {}
};
class DisableDieScripts3 : public wy::Component {
  WY_COMPONENT(DisableDieScripts3)
 public:
  static void describe(wy::TypeBuilder<DisableDieScripts3>&) {}
};

}  // namespace game
