#pragma once
// The game's one scene-persistent object: each time the world scene has loaded it creates
// this client's player spawner by network instantiate.
#include "platform/core/component.h"
#include "platform/core/signal.h"
#include "platform/net/listener.h"

namespace wy {
struct SceneLoaded;
}

namespace game {

class RoomManager : public wy::Component, public wy::NetworkListener {
  WY_COMPONENT(RoomManager)
 public:
  static void describe(wy::TypeBuilder<RoomManager>& t);

  // The live room manager of this world; a destroyed one counts as none.
  static RoomManager* Instance(wy::World& w);

  void OnSceneLoaded(int index);

  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  bool duplicate_ = false;
  wy::Connection loaded_;
};

}  // namespace game
