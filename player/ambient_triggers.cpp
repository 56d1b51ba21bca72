/*
 * Trigger reactions that first filter who entered, by object name or by the player tag. The sounds
 * fire at once, while the trap and the picture schedule a method by name and act when the delay
 * ends. State kept between entry and action, such as the trapped player, may be gone by then and
 * is tested again before use.
 */
#include "player/ambient_triggers.h"

#include "platform/animation/animator.h"
#include "platform/animation/simple_animation.h"
#include "platform/audio/sound_source.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "shared/ambient.h"
#include "shared/tags.h"

namespace game {

void TriggerSoundBase::on_trigger_enter(wy::Collider& other) {
  if (other.object().name() != ambient::kWalkerName) return;
  // Switching the collider off comes first and applies even when no clip is set; nothing in this
  // class switches it on again.
  if (auto* own = object().get_component<wy::Collider>()) own->set_enabled(false);
  // This hook runs before the clip test, so the animation plays even when the sound is missing.
  on_fired();
  if (m_Sound.empty()) {
    on_no_clip();
    return;
  }
  wy::play_clip_at_point(world(), m_Sound, object().position());
}

// m_Sound is inherited, so its plain member pointer has the base class's type; the cast gives it
// the type of the class being described.
void TriggerSound::describe(wy::TypeBuilder<TriggerSound>& t) { t.field("m_Sound", static_cast<std::string TriggerSound::*>(&TriggerSound::m_Sound)); }

void TriggerAnimSound::describe(wy::TypeBuilder<TriggerAnimSound>& t) {
  t.field("m_Sound", static_cast<std::string TriggerAnimSound::*>(&TriggerAnimSound::m_Sound));
}

void TriggerAnimSound::on_fired() {
  if (auto* anim = object().get_component<wy::SimpleAnimation>()) anim->play();
}

void TriggerAnimSound::on_no_clip() {
  world().log().error("{}{}", ambient::kAnimSoundMissing, object().name());
}

void BoxColliderT::describe(wy::TypeBuilder<BoxColliderT>& t) {
  t.field("player", &BoxColliderT::player);
  t.method("down", &BoxColliderT::down);
  // Both receivers lead to empty methods, so calls by these names are accepted and change nothing.
  t.receiver(std::string(ambient::kTrapReceivers[0]), &BoxColliderT::platforma);
  t.receiver(std::string(ambient::kTrapReceivers[1]), &BoxColliderT::SetNullAsParent);
}

void BoxColliderT::on_trigger_enter(wy::Collider& other) {
  wy::SceneObject& o = other.object();
  if (o.tag() != tag::Player) return;
  // A player copy without a view is nobody's here, so it is not this client's to move.
  const auto* view = o.get_component<wy::NetworkView>();
  if (!view || !view->is_mine()) return;
  player = &o;
  // The string must match the method name given in describe, so rename both together.
  invoke("down", ambient::kTrapDelay);
}

void BoxColliderT::down() {
  // He may have left the room (his copy destroyed) while the call waited.
  if (!player) return;
  const auto& p = ambient::kTrapLanding;
  player->set_position({p[0], p[1], p[2]});
}

void funpashalka::describe(wy::TypeBuilder<funpashalka>& t) {
  t.field("kartina", &funpashalka::kartina);
  t.method("FunPashalka", &funpashalka::FunPashalka);
  t.receiver(std::string(ambient::kPlayAnimCall), &funpashalka::playAnim);
}

// This replaces any value kartina already had. The lookup runs once, so a picture that appears
// later is not picked up.
void funpashalka::on_first_tick() { kartina = world().find_with_tag(ambient::kPictureTag); }

void funpashalka::on_trigger_enter(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  invoke_repeating("FunPashalka", ambient::kEasterEggDelay, 0);
}

void funpashalka::on_trigger_exit(wy::Collider& other) {
  if (other.object().tag() != tag::Player) return;
  // Leaving cancels the scheduled call, so the next entry waits the whole delay again.
  cancel_invoke("FunPashalka");
}

void funpashalka::FunPashalka() {
  auto* view = object().get_component<wy::NetworkView>();
  if (!view) {
    if (warned_.first(1))
      world().log().warn("{}: no network view; the picture plays on this client only", describe_location());
    playAnim();
    return;
  }
  // The call arrives at playAnim through the receiver registered in describe under the same
  // constant, on this client too.
  view->rpc(ambient::kPlayAnimCall, wy::RpcTarget::all);
}

void funpashalka::playAnim() {
  // The lookup by tag may meet an object without an animator (a fit point shares the tag).
  wy::Animator* anim = kartina ? kartina->get_component<wy::Animator>() : nullptr;
  // A missing picture and a picture without an animator both end here; the message tells them
  // apart.
  if (!anim) {
    if (warned_.first(2))
      world().log().warn("{}: {} has no animator; the picture stays still", describe_location(),
                         kartina ? kartina->path() : std::string("no object tagged \"Mission3\""));
    return;
  }
  // Nothing here sets the bool back to false, so repeated calls ask for the same state.
  anim->set_bool(ambient::kPictureBool, true);
}

}  // namespace game
