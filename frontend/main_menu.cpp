/*
 * Starts single-player games from the main menu and moves between the menu and the lobby. A new
 * game and a continued one both pass through start_single_player(), which makes an offline room,
 * starts the fade and loads the loading scene a second later. A new game differs by the wipe that
 * runs before it.
 */
#include "frontend/main_menu.h"

#include "frontend/exit_to_menu.h"
#include "frontend/save_wipe.h"
#include "frontend/stored_prefs.h"
#include "platform/app/application.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/scene/scene_manager.h"
#include "shared/scenes.h"

namespace game {

namespace {
constexpr float kStartDelay = 1.0f;  // lets the canvas play its "isPlay" fade first
}  // namespace

void launcher2::describe(wy::TypeBuilder<launcher2>& t) {
  t.field("canvas", &launcher2::canvas);
  t.field("buttonContinue", &launcher2::buttonContinue);
  t.field("newGamePanel", &launcher2::newGamePanel);
  t.field("newsLink", &launcher2::newsLink);
  t.method("StartNewGame1", &launcher2::StartNewGame1);
  t.method("StartNewOff", &launcher2::StartNewOff);
  t.method("StartNewGame2", &launcher2::StartNewGame2);
  t.method("Continue", &launcher2::Continue);
  t.method("ConnectStart", &launcher2::ConnectStart);
  t.method("StartG", &launcher2::StartG);
  t.method("DisconnectPlayer", &launcher2::DisconnectPlayer);
  t.method("OpenTelegram", &launcher2::OpenTelegram);
}

void launcher2::on_first_tick() {
  // The marker written by the offline save and removed by the wipe decides whether there is a game
  // to continue.
  if (buttonContinue) buttonContinue->set_active(pref_present(world(), prefkey::offlineMode));
  // Ends a room kept through the exit to this menu, and offline mode with it.
  world().get<wy::Network>().disconnect();
  // May be null; start_single_player() then skips the fade but still waits out the delay.
  anim = canvas ? canvas->object().get_component<wy::Animator>() : nullptr;
}

void launcher2::StartNewGame1() {
  if (newGamePanel) newGamePanel->set_active(true);
}

void launcher2::StartNewOff() {
  if (newGamePanel) newGamePanel->set_active(false);
}

void launcher2::StartNewGame2() {
  // Must come before the start: a marker left in place would make PositionSpawn move the new
  // game's spawn point to the old position.
  offline_save_wipe(world());
  start_single_player();
}

void launcher2::Continue() { start_single_player(); }

void launcher2::start_single_player() {
  ConnectStart();
  if (anim) anim->set_bool("isPlay", true);
  invoke("StartG", kStartDelay);
}

void launcher2::ConnectStart() {
  auto& net = world().get<wy::Network>();
  // Offline mode is set before the room is made, so that the room is a local one.
  net.set_offline_mode(true);
  net.create_room("test");
  world().get<wy::Application>().log_info("Connected to Master");
}

void launcher2::StartG() { world().get<wy::Network>().load_level(scene::loading); }

void launcher2::DisconnectPlayer() {
  auto& net = world().get<wy::Network>();
  net.leave_room();
  net.set_offline_mode(false);
}

void launcher2::OpenTelegram() { world().get<wy::Application>().open_url(newsLink); }

void MultiplayerMenu::describe(wy::TypeBuilder<MultiplayerMenu>& t) {
  t.method("Open", &MultiplayerMenu::Open);
  t.method("DisconnectPlayer", &MultiplayerMenu::DisconnectPlayer);
}

void MultiplayerMenu::Open() { world().get<wy::SceneManager>().load(scene::after_title); }

// Makes no network call: the client keeps its room until launcher2's first tick disconnects.
// Unlike exit_to_main_menu_now(), it hands the master role to nobody.
void MultiplayerMenu::DisconnectPlayer() {
  write_pref(world(), prefkey::ExitSplashScreen, 1);
  if (wy::Component* manager = live_room_manager(world())) world().destroy(manager->object());
  world().get<wy::SceneManager>().load(scene::main_menu);
}

}  // namespace game
