/*
 * Runs the title screen's two buttons. Start silences the music, plays the click and both
 * animations, and leaves a routine waiting to load the next scene; exit asks the application to
 * quit.
 */
#include "frontend/title_menu.h"

#include "platform/app/application.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "shared/scenes.h"

namespace game {

void MenuLoader::describe(wy::TypeBuilder<MenuLoader>& t) {
  t.field("anim", &MenuLoader::anim);
  t.field("animtwo", &MenuLoader::animtwo);
  t.field("din", &MenuLoader::din);
  t.field("audio1", &MenuLoader::audio1);
  t.field("audio", &MenuLoader::audio);
  t.method("OnClickStart", &MenuLoader::OnClickStart);
  t.method("OnClickExit", &MenuLoader::OnClickExit);
}

void MenuLoader::on_first_tick() {
  // Both lookups replace whatever the registered fields held; animtwo and audio1 are left as they
  // were set.
  anim = object().get_component<wy::Animator>();
  audio = object().get_component<wy::SoundSource>();
}

void MenuLoader::OnClickStart() {
  if (audio1) audio1->stop();
  // The routine waits a second before it loads, so the sound and animations below still start
  // first. Each of them is optional, and a missing one does not hold back the scene change.
  start_routine(open_after_title());
  if (audio) audio->play_once(din);
  if (anim) anim->play("zatuhanie");
  if (animtwo) animtwo->play("alphaa");
}

wy::Routine MenuLoader::open_after_title() {
  co_await wy::wait_seconds(1.0);
  world().get<wy::SceneManager>().load(scene::after_title);
}

void MenuLoader::OnClickExit() { world().get<wy::Application>().quit(); }

}  // namespace game
