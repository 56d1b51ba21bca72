#pragma once
// Hiding places: a tap inside one switches to its hiding camera and hides the player; a tap
// on the hiding camera brings him back. Each client hides its own walker; nothing is sent.
#include <string>

#include "platform/core/component.h"
#include "platform/physics/contact_listener.h"

namespace game {

class Hiding_System : public wy::Component, public wy::TriggerListener {
  WY_COMPONENT(Hiding_System)
 public:
  static void describe(wy::TypeBuilder<Hiding_System>& t);
  wy::ObjectRef Player;
  wy::ObjectRef HidingCamera;
  std::string Sound;
  wy::ObjectRef text;
  wy::ObjectRef text2;
  bool activateTrigger = false;

  void on_first_tick() override;
  void on_tick() override;
  void on_trigger_enter(wy::Collider& other) override;
  void on_trigger_exit(wy::Collider& other) override;
};

class Hiding_cam : public wy::Component {
  WY_COMPONENT(Hiding_cam)
 public:
  static void describe(wy::TypeBuilder<Hiding_cam>& t);
  wy::ObjectRef Player;
  wy::ObjectRef HidingCamera;
  std::string Sound;
  wy::ObjectRef text2;

  void on_first_tick() override;
  void on_tick() override;
};

}  // namespace game
