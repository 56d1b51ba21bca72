#pragma once
// The loading scene's loader: asks the networking service for the world and waits until the
// level load is complete. Every client of a room runs it for itself.
#include "platform/core/component.h"

namespace game {

class LoadScene : public wy::Component {
  WY_COMPONENT(LoadScene)
 public:
  static void describe(wy::TypeBuilder<LoadScene>&) {}
  void on_first_tick() override;

 private:
  wy::Routine load();
};

}  // namespace game
