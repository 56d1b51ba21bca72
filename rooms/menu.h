#pragma once
// The lobby's panels and the switcher that opens them by name.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

class Menu : public wy::Component {
  WY_COMPONENT(Menu)
 public:
  static void describe(wy::TypeBuilder<Menu>& t);
  std::string menuName;
  bool open = false;
  void Open();
  void Close();
};

class MenuManager : public wy::Component {
  WY_COMPONENT(MenuManager)
 public:
  static void describe(wy::TypeBuilder<MenuManager>& t);
  std::vector<wy::Ref<Menu>> menus;

  // The latest menu manager created in this world, or null.
  static MenuManager* Instance(wy::World& w);

  // Opens every panel of that name and closes every other open one.
  void OpenMenu(const std::string& name);
  // Closes every open panel, then opens this one.
  void OpenMenu(Menu& menu);
  void CloseMenu(Menu& menu);

  void on_create() override;
};

}  // namespace game
