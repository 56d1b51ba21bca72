#pragma once
// The pause panel of the local player's interface: it hides the on-screen controls while
// open, swaps its menu and settings pages, and offers the exit to the main menu, which in
// single player takes the offline save first.
#include "platform/core/component.h"
#include "platform/save/save_components.h"
#include "platform/ui/canvas.h"

namespace game {

class paauseMenu : public wy::Component {
  WY_COMPONENT(paauseMenu)
 public:
  static void describe(wy::TypeBuilder<paauseMenu>& t);

  bool isPaused = false;
  wy::ObjectRef pp;
  wy::ObjectRef menu;
  wy::ObjectRef settings123;
  wy::ObjectRef joystick;
  wy::ObjectRef settiggg;
  wy::ObjectRef chatButton;
  wy::ObjectRef voiceButton;
  wy::ObjectRef map;
  wy::ObjectRef savingPanel;
  wy::ComponentRef MC;      // `MissionComplite`: `inCar` and `player`
  wy::ComponentRef healts;  // `healthPlayer`: `health` and `water`
  wy::Ref<wy::Canvas> canvasCar;  // found at the first tick
  wy::Ref<wy::AutoSave> autoSave;  // taken in the physics tick until found

  void on_first_tick() override;
  void on_physics_tick() override;
  void PauseOn();
  void _continue();
  void _settings();
  void _settingsnazad();
  void ExitToMenu();

  bool exiting() const { return exiting_; }

 private:
  wy::Routine exit_routine();
  void show_car_canvas(bool on);
  bool exiting_ = false;
};

}  // namespace game
