/*
 * Gives menu objects their small actions: loading a scene, quitting, and fixing the frame rate.
 * Each component asks the world for the service it needs at the moment it acts, and keeps no state
 * between calls beyond its registered fields.
 */
#include "frontend/small_components.h"

#include "platform/app/application.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/scene_manager.h"
#include "shared/scenes.h"

namespace game {

namespace {
// Shared by FPSUnlock and fpslock, which differ only in when they call it.
void fix_frame_rate(wy::World& w) {
  auto& quality = w.get<wy::QualitySettings>();
  quality.vsync_count = 0;
  quality.target_frame_rate = 60;
}
}  // namespace

void MenuButton::describe(wy::TypeBuilder<MenuButton>& t) {
  t.field("SceneName", &MenuButton::SceneName);
  t.method("ButtonClick", &MenuButton::ButtonClick);
}

void MenuButton::ButtonClick() { world().get<wy::SceneManager>().load(SceneName); }

void MenuButton::on_tick() {
  // Tests the held state, unlike the key_down in SceneExit, so the quit request repeats on each
  // tick while Escape stays down.
  if (world().get<wy::Input>().key("escape")) world().get<wy::Application>().quit();
}

void SceneExit::on_tick() {
  if (world().get<wy::Input>().key_down(wy::KeyCode::escape))
    world().get<wy::SceneManager>().load(scene_name::SchoolSceneMenu);
}

void ExitGame::describe(wy::TypeBuilder<ExitGame>& t) { t.method("ExitGame1", &ExitGame::ExitGame1); }

void ExitGame::ExitGame1() {
  auto& app = world().get<wy::Application>();
  app.quit();
  // Logged after the request, so the line depends on quit() returning to its caller.
  app.log_info("exit");
}

void FPSUnlock::on_create() { fix_frame_rate(world()); }

void fpslock::on_first_tick() { fix_frame_rate(world()); }

void BoardMission::describe(wy::TypeBuilder<BoardMission>& t) {
  t.field("mission1", &BoardMission::mission1);
  t.field("mission2", &BoardMission::mission2);
  t.field("mission3", &BoardMission::mission3);
  t.field("mission4", &BoardMission::mission4);
  t.field("missionMoney3", &BoardMission::missionMoney3);
}

}  // namespace game
