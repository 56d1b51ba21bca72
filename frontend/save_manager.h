#pragma once
// Single player keeps the player's place: every focus and pause change stores it, and the
// world's spawn point moves there when the world loads again.
#include "platform/core/component.h"

namespace game {

class SaveManager : public wy::Component {
  WY_COMPONENT(SaveManager)
 public:
  static void describe(wy::TypeBuilder<SaveManager>& t);
  wy::ComponentRef MC;  // `MissionComplite` of the player

  // Whatever the new state: a phone pauses on its way out and may never come back.
  void on_focus(bool) override { store(); }
  void on_pause(bool) override { store(); }

 private:
  void store();
  bool warned_ = false;
};

// Its first tick runs before the player spawner's draw (a clone made on the scene-loaded
// notice ticks after the scene's own objects), so the spawner finds the moved point.
class PositionSpawn : public wy::Component {
  WY_COMPONENT(PositionSpawn)
 public:
  static void describe(wy::TypeBuilder<PositionSpawn>& t);
  wy::ObjectRef spawnPoint;  // the single-player spawn point
  void on_first_tick() override;
};

class SaveManagerCar : public wy::Component {
  WY_COMPONENT(SaveManagerCar)
 public:
  static void describe(wy::TypeBuilder<SaveManagerCar>&) {}
};

}  // namespace game
