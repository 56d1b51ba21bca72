#pragma once
// The player spawner, one per client and visit of the world: on the client that owns it, it
// creates the local player from a character template at a random spawn point.
#include <vector>

#include "platform/core/component.h"

namespace wy {
class NetworkView;
}

namespace game {

class PlayerManager : public wy::Component {
  WY_COMPONENT(PlayerManager)
 public:
  static void describe(wy::TypeBuilder<PlayerManager>& t);

  wy::Ref<wy::NetworkView> PV;
  int i = 0;  // "chosenSkin1"
  std::vector<wy::TemplateRef> AllCharacters;
  wy::ObjectRef controller;

  void on_first_tick() override;
};

}  // namespace game
