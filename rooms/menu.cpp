/*
 * Shows and hides lobby panels by switching their scene objects on and off. The manager registers
 * itself in a per-world slot when created, and other code reaches it there to open a panel by
 * name. Each panel's `open` flag is what the manager consults when closing.
 */
#include "rooms/menu.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace game {
namespace {
struct MenuManagerSlot {
  wy::Ref<MenuManager> instance;
};
}  // namespace

void Menu::describe(wy::TypeBuilder<Menu>& t) {
  t.field("menuName", &Menu::menuName);
  t.field("open", &Menu::open);
  t.method("Open", &Menu::Open);
  t.method("Close", &Menu::Close);
}

void Menu::Open() {
  open = true;
  object().set_active(true);
}

void Menu::Close() {
  open = false;
  object().set_active(false);
}

void MenuManager::describe(wy::TypeBuilder<MenuManager>& t) {
  t.field("menus", &MenuManager::menus);
  t.method("OpenMenu", static_cast<void (MenuManager::*)(const std::string&)>(&MenuManager::OpenMenu));
}

MenuManager* MenuManager::Instance(wy::World& w) {
  auto* slot = w.find<MenuManagerSlot>();
  return slot ? slot->instance.get() : nullptr;
}

void MenuManager::on_create() { world().get<MenuManagerSlot>().instance = this; }

// A name that matches no panel still closes the open ones. A panel whose object is active while
// `open` is false is not closed, so the flag and the object must be changed together, through Open
// and Close.
void MenuManager::OpenMenu(const std::string& name) {
  for (const auto& m : menus) {
    if (!m) continue;
    if (m->menuName == name) m->Open();
    else if (m->open) m->Close();
  }
}

void MenuManager::OpenMenu(Menu& menu) {
  for (const auto& m : menus)
    if (m && m->open) m->Close();
  // Opened after the loop, so a panel that was already open ends up open, and one absent from
  // `menus` works too.
  menu.Open();
}

void MenuManager::CloseMenu(Menu& menu) { menu.Close(); }

}  // namespace game
