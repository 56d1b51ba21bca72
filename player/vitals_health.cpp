/*
 * Runs a player's health and water from loading to death and revive. The first tick loads the
 * vitals; later ticks move the bars, drain both values and, on the owner's copy, send the die call
 * once health reaches zero. That call runs diePlayer on the clients, and the revive call runs
 * diePlayer2, which undoes the hiding and arms the next death. Offline, focus and pause changes
 * write the vitals to the stored preferences, and leaving through vuxod wipes that save first.
 */
#include "player/vitals_health.h"

#include "frontend/exit_to_menu.h"
#include "frontend/save_wipe.h"
#include "frontend/stored_prefs.h"
#include "platform/core/lookup.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "shared/layers.h"
#include "shared/vitals.h"

namespace game {

void healthPlayer::describe(wy::TypeBuilder<healthPlayer>& t) {
  using H = healthPlayer;
  t.field("vozrRekl", &H::vozrRekl);
  t.field("targetSpawn", &H::targetSpawn);
  t.field("ccc", &H::ccc);
  t.field("health", &H::health);
  t.field("maxHealth", &H::maxHealth);
  t.field("healthBar", &H::healthBar);
  t.field("water", &H::water);
  t.field("maxWater", &H::maxWater);
  t.field("waterBar", &H::waterBar);
  t.field("lerpSpeed", &H::lerpSpeed);
  t.field("canvasDie", &H::canvasDie);
  t.field("gamepanel1", &H::gamepanel1);
  t.field("gamepanel2", &H::gamepanel2);
  t.field("cam1", &H::cam1);
  t.field("cam2", &H::cam2);
  t.field("isDead", &H::isDead);
  t.method("healthvoid", &H::healthvoid);
  t.method("vozrd2Rekl", &H::vozrd2Rekl);
  t.method("vozrdRekl", &H::vozrdRekl);
  t.method("vuxod", &H::vuxod);
  // The two receivers tie the network call names to their handlers; the senders use the same
  // constants, so name and handler must change together.
  t.receiver(std::string(vitals::kDieCall), &H::diePlayer);
  t.receiver(std::string(vitals::kReviveCall), &H::diePlayer2);
}

wy::NetworkView* healthPlayer::view() const { return object().get_component<wy::NetworkView>(); }

bool healthPlayer::offline() const { return world().get<wy::Network>().offline_mode(); }

void healthPlayer::on_first_tick() {
  if (!vozrRekl) {
    // By registered type name: the advert's module may not be linked into this build.
    if (wy::SceneObject* o = world().find(vitals::kReviveAdvertObject, true))
      vozrRekl = wy::component_named(*o, vitals::kReviveAdvertType);
    world().log().info("{}", vitals::kReviveAdvertLog);
  }
  load_vitals();
}

// Offline with either key stored, both values come from the store and a missing one counts as 0.
// In the other cases, online included, both start full.
void healthPlayer::load_vitals() {
  wy::World& w = world();
  // Set on both paths, since it is what lets store_offline write from now on.
  loaded_ = true;
  // A stored health of 0 or less (saved while dead), or only "water" stored, kills at once:
  // that is the continue as it was left.
  if (offline() && (pref_present(w, prefkey::health) || pref_present(w, prefkey::water))) {
    health = pref_present(w, prefkey::health) ? read_pref(w, prefkey::health) : 0.0f;
    water = pref_present(w, prefkey::water) ? read_pref(w, prefkey::water) : 0.0f;
    return;
  }
  health = vitals::kFull;
  water = vitals::kFull;
}

// Focus and pause changes call this whichever way they go, so both losing and regaining focus save
// the current values.
void healthPlayer::store_offline() {
  // Before its first tick the copy holds no vitals of its own: storing them would overwrite
  // the single-player game's with zeros, and the next continue would die at once.
  if (!offline() || !loaded_) return;
  write_pref(world(), prefkey::health, health);
  write_pref(world(), prefkey::water, water);
}

// The tick that takes health below zero still subtracts in full; after that both drains stand
// still. Health therefore ends slightly negative, and the death test must accept values below
// zero.
void healthPlayer::healthvoid() {
  if (health < 0) return;
  const float dt = world().dt();
  health -= vitals::kHealthDrain * dt;
  water -= vitals::kWaterDrain * dt;
}

void healthPlayer::on_tick() {
  lerpSpeed = world().dt() * vitals::kBarSpeed;
  // The clamp keeps a long frame from carrying a bar past its target: at 1 or more the bar lands
  // exactly on it.
  const float f = wy::clamp01(lerpSpeed);
  auto ease = [f](wy::Image* bar, float target) {
    if (!bar) return;
    const float a = bar->fill_amount();
    // A bar at 1.0 with target 0.5 and a factor of 0.1 moves to 0.95, then closes a tenth of the
    // remaining gap on the next tick.
    bar->set_fill_amount(a + (target - a) * f);
  };
  // A maximum of zero eases the bar towards empty instead of dividing by zero.
  ease(healthBar.get(), maxHealth != 0 ? health / maxHealth : 0);
  ease(waterBar.get(), maxWater != 0 ? water / maxWater : 0);
  healthvoid();
  // isDead reads the other way round from its name: true means that a death may still be
  // announced, false that it already was.
  if (health > 0 || !isDead) return;
  wy::NetworkView* v = view();
  if (!v) {
    if (warned_.first(no_view)) world().log().warn("{}: no network view; the death is not announced", describe_location());
    return;
  }
  // Copies of other clients' players drain too, but stop here, so one death gives one call and
  // only the owner sees the death screen.
  if (!v->is_mine()) return;
  v->rpc(vitals::kDieCall, wy::RpcTarget::all);
  if (wy::SceneObject* o = canvasDie.get()) o->set_active(true);
  for (wy::ObjectRef* p : {&gamepanel1, &gamepanel2})
    if (wy::SceneObject* o = p->get()) o->set_active(false);
  // Disarms the announcement; otherwise the call would go out again on every tick while health
  // stays at zero or below. diePlayer2 sets it back.
  isDead = false;
}

// Changes only the objects listed in the controller's body, skipping empty entries; children of
// those objects are not visited here.
void healthPlayer::set_body_layer(int layer) {
  CustomCharacterController* c = ccc.get();
  if (!c) {
    if (warned_.first(no_body)) world().log().warn("{}: no `ccc`; the walking body keeps its layer", describe_location());
    return;
  }
  for (const wy::ObjectRef& part : c->body)
    if (wy::SceneObject* o = part.get()) o->set_layer(layer);
}

// Receiver of the die call. Every copy hides its walking body, but only the owner creates the
// figure, since a network instantiate on each client would give one figure per client.
void healthPlayer::diePlayer() {
  wy::NetworkView* v = view();
  if (v && v->is_mine()) {
    // The player's own pose is the fallback when no spawn point is set.
    wy::Vec3 at = object().position();
    wy::Quat rot = object().rotation();
    if (wy::SceneObject* s = targetSpawn.get()) {
      at = s->position();
      rot = s->rotation();
    }
    // Kept so the revive removes this player's own figure, not whichever has the name.
    figure_ = world().get<wy::Network>().instantiate(vitals::kDeathFigure, at, rot);
  }
  set_body_layer(layer::hidden);
}

// Only sends the revive; the body comes back in diePlayer2, when the call arrives.
void healthPlayer::vozrd2Rekl() {
  wy::NetworkView* v = view();
  if (!v || !v->is_mine()) {
    if (warned_.first(not_owner))
      world().log().warn("{}: revive asked on a copy this client does not own; nothing sent", describe_location());
    return;
  }
  v->rpc(vitals::kReviveCall, wy::RpcTarget::all);
}

void healthPlayer::diePlayer2() {
  wy::NetworkView* v = view();
  const bool mine = v && v->is_mine();
  // The owner's body and other players' bodies live on different layers, so each client picks the
  // layer by whether it owns this copy.
  set_body_layer(mine ? layer::walking_body_own : layer::walking_body_other);
  isDead = true;
  // The owner's network destroy removes it on every client and from the joiners' replay.
  if (wy::SceneObject* f = figure_.get(); f && mine) world().get<wy::Network>().destroy(*f);
  figure_ = nullptr;
}

void healthPlayer::vozrdRekl() {
  wy::Component* ad = vozrRekl.get();
  if (!ad) {
    if (warned_.first(no_advert))
      world().log().warn("{}: no revive advert (no \"{}\" with a {}); the revive button does nothing",
                         describe_location(), vitals::kReviveAdvertObject, vitals::kReviveAdvertType);
    return;
  }
  // Called by name, because the advert is held as a plain component whose type this code does not
  // include.
  ad->call_method(vitals::kReviveAdvertMethod);
}

void healthPlayer::vuxod() {
  // Online the single-player save is not this game's to forget.
  if (offline()) offline_save_wipe(world());
  // The exit runs as a routine, and the wipe above comes before it starts.
  start_routine(SaveGameT2());
}

wy::Routine healthPlayer::SaveGameT2() { return exit_to_main_menu(world(), ExitFrom::death_screen); }

}  // namespace game
