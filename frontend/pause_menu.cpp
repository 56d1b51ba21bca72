/*
 * Runs the pause panel: its button methods switch groups of objects on and off, and the exit runs
 * as a routine. The first tick switches off other players' copies and looks up the car canvas,
 * while the physics tick looks for the auto-save. What comes back on closing depends on whether
 * the player is seated at that moment.
 */
#include "frontend/pause_menu.h"

#include "frontend/exit_to_menu.h"
#include "frontend/offline_save.h"
#include "frontend/partner_fields.h"
#include "platform/core/lookup.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "shared/tags.h"

namespace game {

namespace {
constexpr std::string_view kSaveHolderTag = "SaveManagerr";

void show(const wy::ObjectRef& o, bool on) {
  if (wy::SceneObject* obj = o.get()) obj->set_active(on);
}
}  // namespace

void paauseMenu::describe(wy::TypeBuilder<paauseMenu>& t) {
  using P = paauseMenu;
  t.field("isPaused", &P::isPaused);
  t.field("pp", &P::pp);
  t.field("menu", &P::menu);
  t.field("settings123", &P::settings123);
  t.field("joystick", &P::joystick);
  t.field("settiggg", &P::settiggg);
  t.field("chatButton", &P::chatButton);
  t.field("voiceButton", &P::voiceButton);
  t.field("map", &P::map);
  t.field("savingPanel", &P::savingPanel);
  t.field("MC", &P::MC);
  t.field("healts", &P::healts);
  t.field("canvasCar", &P::canvasCar);
  t.field("autoSave", &P::autoSave);
  t.method("PauseOn", &P::PauseOn);
  t.method("_continue", &P::_continue);
  t.method("_settings", &P::_settings);
  t.method("_settingsnazad", &P::_settingsnazad);
  t.method("ExitToMenu", &P::ExitToMenu);
}

void paauseMenu::on_first_tick() {
  // The panel sits on every copy of a player; another player's copy must not draw on this
  // client's screen.
  const wy::SceneObject* root = object().root();
  // A root without a network view counts as the local player's and keeps its panel.
  if (const auto* view = root->get_component<wy::NetworkView>(); view && !view->is_mine()) {
    object().set_active(false);
    return;
  }
  wy::SceneObject* car = wy::find_tagged(world(), tag::CanvasCar);
  canvasCar = car ? car->get_component<wy::Canvas>() : nullptr;
}

void paauseMenu::on_physics_tick() {
  // Looks again on each physics tick until the holder turns up, then stops searching.
  if (autoSave) return;
  if (wy::SceneObject* holder = wy::find_tagged(world(), kSaveHolderTag)) autoSave = holder->get_component<wy::AutoSave>();
}

void paauseMenu::show_car_canvas(bool on) {
  if (wy::Canvas* c = canvasCar.get()) c->object().set_active(on);
}

void paauseMenu::PauseOn() {
  show(pp, true);
  if (seated(MC.get())) show_car_canvas(false);
  show(chatButton, false);
  isPaused = true;
  for (const wy::ObjectRef* o : {&joystick, &settiggg, &voiceButton, &map}) show(*o, false);
}

void paauseMenu::_continue() {
  show(pp, false);
  // Read afresh, not remembered from PauseOn(), so the controls fit the player's present seat.
  const bool in_car = seated(MC.get());
  if (in_car) show_car_canvas(true);
  show(chatButton, true);
  isPaused = false;
  // Joystick and car canvas exclude each other: seated brings back the canvas and hides the
  // joystick, on foot shows the joystick and leaves the canvas as it is.
  show(joystick, !in_car);
  for (const wy::ObjectRef* o : {&settiggg, &voiceButton, &map}) show(*o, true);
}

void paauseMenu::_settings() {
  show(menu, false);
  show(settings123, true);
}

void paauseMenu::_settingsnazad() {
  show(menu, true);
  show(settings123, false);
}

void paauseMenu::ExitToMenu() {
  // A second press would save, load the menu and ask for the hand-over again.
  if (exiting_) return;
  exiting_ = true;
  start_routine(exit_routine());
}

wy::Routine paauseMenu::exit_routine() {
  if (world().get<wy::Network>().offline_mode())
    take_offline_save(world(), {savingPanel.get(), MC.get(), healts.get(), autoSave.get()}, describe_location());
  wy::RoutineHandle exit = start_routine(exit_to_main_menu(world(), ExitFrom::pause_panel));
  co_await wy::wait_for(exit);
  // Lets the button work again if the panel outlives the exit.
  exiting_ = false;
}

}  // namespace game
