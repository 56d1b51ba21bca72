#pragma once
// The menus' small components: scene buttons and exits, the frame-rate fixers, and the ones
// scene data carries without behaviour.
#include <string>

#include "platform/core/component.h"

namespace game {

// A held Escape quits wherever one sits.
class MenuButton : public wy::Component {
  WY_COMPONENT(MenuButton)
 public:
  static void describe(wy::TypeBuilder<MenuButton>& t);
  std::string SceneName;
  void ButtonClick();
  void on_tick() override;
};

class SceneExit : public wy::Component {
  WY_COMPONENT(SceneExit)
 public:
  static void describe(wy::TypeBuilder<SceneExit>&) {}
  void on_tick() override;
};

class ExitGame : public wy::Component {
  WY_COMPONENT(ExitGame)
 public:
  static void describe(wy::TypeBuilder<ExitGame>& t);
  void ExitGame1();
};

// Vertical sync off and 60 frames a second: at creation, or at the first tick.
class FPSUnlock : public wy::Component {
  WY_COMPONENT(FPSUnlock)
 public:
  static void describe(wy::TypeBuilder<FPSUnlock>&) {}
  void on_create() override;
};

class fpslock : public wy::Component {
  WY_COMPONENT(fpslock)
 public:
  static void describe(wy::TypeBuilder<fpslock>&) {}
  void on_first_tick() override;
};

class DeleteSplashScreen1 : public wy::Component {
  WY_COMPONENT(DeleteSplashScreen1)
 public:
  static void describe(wy::TypeBuilder<DeleteSplashScreen1>&) {}
};

class locationSave : public wy::Component {
  WY_COMPONENT(locationSave)
 public:
  static void describe(wy::TypeBuilder<locationSave>&) {}
};

class questionon : public wy::Component {
  WY_COMPONENT(questionon)
 public:
  static void describe(wy::TypeBuilder<questionon>&) {}
};

class SkinChanger : public wy::Component {
  WY_COMPONENT(SkinChanger)
 public:
  static void describe(wy::TypeBuilder<SkinChanger>&) {}
};

// Scene data sets these; nothing reads them.
class BoardMission : public wy::Component {
  WY_COMPONENT(BoardMission)
 public:
  static void describe(wy::TypeBuilder<BoardMission>& t);
  wy::ObjectRef mission1, mission2, mission3, mission4, missionMoney3;
};

}  // namespace game
