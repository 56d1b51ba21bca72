#pragma once
// The page hunt's player and page label: touching a page counts it, touching a monster's
// eyes asks the monster to look; the last page kills every monster of the hunt. Each client
// plays its own hunt; nothing is sent.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/contact_listener.h"
#include "platform/ui/label.h"

namespace game {

class Monster;

class gameplayCanvas : public wy::Component {
  WY_COMPONENT(gameplayCanvas)
 public:
  static void describe(wy::TypeBuilder<gameplayCanvas>& t);

  wy::ObjectRef directionalLight;
  std::vector<wy::Ref<Monster>> monsters;
  wy::Ref<wy::Label> txtPages;
  std::string pagesString;
  int pagesTotal = 4;
  int pagesFound = 0;

  // The page label in use in this world: the last one created, while it lives.
  static gameplayCanvas* instance(wy::World& w);

  void findPage();
  void updateCanvas();

  void on_create() override;
  void on_first_tick() override;
};

class PagePlayer : public wy::Component, public wy::TriggerListener {
  WY_COMPONENT_NAMED(PagePlayer, "player")
 public:
  static void describe(wy::TypeBuilder<PagePlayer>& t);
  bool alive = true;
  void on_trigger_stay(wy::Collider& other) override;
};

}  // namespace game
