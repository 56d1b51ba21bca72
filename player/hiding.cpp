/*
 * Switches between a player object and a hiding camera on a press. A trigger entry by an object
 * tagged as the player arms the hiding place and shows its prompt; a press while armed turns the
 * camera on and the player off, and Hiding_cam makes the opposite swap on a press of its own.
 * Neither component calls the other: each works through the scene objects in its own fields.
 */
#include "player/hiding.h"

#include "platform/audio/sound_source.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "shared/tags.h"

namespace game {

namespace {
// An unset reference is skipped, so the other steps of a swap still run.
void show(wy::ObjectRef& o, bool on) {
  if (o) o->set_active(on);
}
// A finger drives pointer button 0 too, so a tap hides as a click does.
bool pressed(wy::World& w) { return w.get<wy::Input>().pointer_button_down(0); }
}  // namespace

void Hiding_System::describe(wy::TypeBuilder<Hiding_System>& t) {
  t.field("Player", &Hiding_System::Player);
  t.field("HidingCamera", &Hiding_System::HidingCamera);
  t.field("Sound", &Hiding_System::Sound);
  t.field("text", &Hiding_System::text);
  t.field("text2", &Hiding_System::text2);
  t.field("activateTrigger", &Hiding_System::activateTrigger);
}

void Hiding_System::on_first_tick() {
  show(text, false);
  show(text2, false);
  show(HidingCamera, false);
  show(Player, true);
  activateTrigger = false;
}

void Hiding_System::on_trigger_enter(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  activateTrigger = true;
  show(text, true);
  if (pressed(world())) show(text, false);
}

void Hiding_System::on_trigger_exit(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  activateTrigger = false;
  show(text, false);
}

void Hiding_System::on_tick() {
  if (!activateTrigger || !pressed(world())) return;
  show(HidingCamera, true);
  show(Player, false);
  // Disarmed with the swap: further presses do nothing here until a new trigger entry arms it
  // again.
  activateTrigger = false;
  show(text, false);
  show(text2, true);
  if (!Sound.empty()) wy::play_clip_at_point(world(), Sound, object().position());
}

void Hiding_cam::describe(wy::TypeBuilder<Hiding_cam>& t) {
  t.field("Player", &Hiding_cam::Player);
  t.field("HidingCamera", &Hiding_cam::HidingCamera);
  t.field("Sound", &Hiding_cam::Sound);
  t.field("text2", &Hiding_cam::text2);
}

void Hiding_cam::on_first_tick() {
  // Sets the same camera-on, player-off state that a press in Hiding_System leaves.
  show(HidingCamera, true);
  show(Player, false);
}

void Hiding_cam::on_tick() {
  if (!pressed(world())) return;
  show(text2, false);
  show(Player, true);
  show(HidingCamera, false);
  if (!Sound.empty()) wy::play_clip_at_point(world(), Sound, object().position());
}

}  // namespace game
