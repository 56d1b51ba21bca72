/*
 * Decides by chance whether entering a trigger shows the death canvas, and holds two small actions
 * of the death screen. Both triggers share one base, which finds and hides the canvas on the first
 * tick and keeps the arming in stored preferences. Because the keys are shared, an arming by one
 * trigger makes the next accepted entry into either one show the canvas.
 */
#include "player/vitals_triggers.h"

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "shared/tags.h"
#include "shared/vitals.h"

namespace game {

void DeathTriggerBase::on_first_tick() {
  // Drops an arming left in the store by an earlier run. This comes before the canvas search, so
  // it happens even when no canvas is found.
  delete_pref(world(), prefkey::DIEE);
  delete_pref(world(), prefkey::vozrd);
  wy::SceneObject* o = world().find(vitals::kDeathCanvasObject, true);
  canvas = o ? o->get_component<wy::Canvas>() : nullptr;
  if (!canvas) {
    world().log().warn("{}: no canvas on an object named \"{}\"; the trigger shows nothing", describe_location(),
                       vitals::kDeathCanvasObject);
    return;
  }
  canvas->set_enabled(false);
}

int DeathTriggerBase::next_int() { return draw_int ? draw_int() : world().random().range(0, 100); }
float DeathTriggerBase::next_value() { return draw_value ? draw_value() : world().random().value(); }

void DeathTriggerBase::show() {
  if (canvas) canvas->set_enabled(true);
}

void DeathTriggerBase::arm() {
  write_pref(world(), prefkey::DIEE, 1);
  write_pref(world(), prefkey::vozrd, 1);
}

void DeathTriggerBase::show_if_armed() {
  if (read_pref(world(), prefkey::DIEE) == 1) show();
}

void TRIGGERDIE1::describe(wy::TypeBuilder<TRIGGERDIE1>& t) { t.field("canvas", static_cast<wy::Ref<wy::Canvas> TRIGGERDIE1::*>(&TRIGGERDIE1::canvas)); }

void TRIGGERDIE1::on_trigger_enter(wy::Collider&) {
  show_if_armed();
  const int n = next_int();
  // The draw is 0 to 99: the 51 values from 0 to 50 arm, the 49 from 51 to 99 show.
  if (n <= 50) arm();
  else show();
  world().log().info("Random: {}", n);
}

void triggerr1::describe(wy::TypeBuilder<triggerr1>& t) { t.field("canvas", static_cast<wy::Ref<wy::Canvas> triggerr1::*>(&triggerr1::canvas)); }

void triggerr1::on_trigger_enter(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  show_if_armed();
  if (next_value() > 0.5f) {
    show();
    return;
  }
  // A second, separate draw, made only when the first was 0.5 or less: half of that half gives the
  // quarter. Draws of 0.3 and 0.4 arm; 0.3 and 0.8 do nothing more.
  if (next_value() < 0.5f) arm();
}

void diecamon::describe(wy::TypeBuilder<diecamon>& t) {
  t.field("cam", &diecamon::cam);
  t.field("light", &diecamon::light);
  t.method("camOn", &diecamon::camOn);
}

void diecamon::camOn() {
  for (wy::ObjectRef* r : {&cam, &light})
    if (wy::SceneObject* o = r->get()) o->set_active(true);
}

void DisableDieScripts22::describe(wy::TypeBuilder<DisableDieScripts22>& t) {
  t.field("missionComplite", &DisableDieScripts22::missionComplite);
  t.method("DropGun", &DisableDieScripts22::DropGun);
}

void DisableDieScripts22::DropGun() {
  // The view is the player's: the component sits on his death screen, below the player object.
  const wy::NetworkView* view = object().get_component_in_parent<wy::NetworkView>();
  // On other clients' copies of this player the component stays enabled.
  if (!view || !view->is_mine()) return;
  if (wy::Component* c = missionComplite.get()) c->set_enabled(false);
}

}  // namespace game
