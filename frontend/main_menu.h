#pragma once
// The main menu: a new or continued single-player game in the networking service's offline
// mode, and the way back from the lobby.
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/net/listener.h"
#include "platform/ui/canvas.h"

namespace game {

// Listens to the networking service without handling any notice.
class launcher2 : public wy::Component, public wy::NetworkListener {
  WY_COMPONENT(launcher2)
 public:
  static void describe(wy::TypeBuilder<launcher2>& t);

  wy::Ref<wy::Canvas> canvas;   // its animation controller becomes `anim` at the first tick
  wy::ObjectRef buttonContinue;
  wy::ObjectRef newGamePanel;
  std::string newsLink;         // the news channel, set in scene data
  wy::Ref<wy::Animator> anim;

  void on_first_tick() override;
  void StartNewGame1();
  void StartNewOff();
  void StartNewGame2();
  void Continue();
  void ConnectStart();
  void StartG();
  void DisconnectPlayer();
  void OpenTelegram();

 private:
  void start_single_player();
};

class MultiplayerMenu : public wy::Component {
  WY_COMPONENT(MultiplayerMenu)
 public:
  static void describe(wy::TypeBuilder<MultiplayerMenu>& t);
  void Open();
  // Stores its key and loads the scene after disconnecting even without a room manager.
  void DisconnectPlayer();
};

}  // namespace game
