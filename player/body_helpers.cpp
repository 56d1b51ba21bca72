/*
 * Feeds a character's animation, hand rig and footsteps. Mouse smoothing runs each tick, the hand
 * target is looked up once on the first tick, and a step sound plays whenever Step is called.
 */
#include "player/body_helpers.h"

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "shared/anim_params.h"

namespace game {

namespace {
constexpr std::string_view kRightHand = "rightHand";
}  // namespace

void TurnController::describe(wy::TypeBuilder<TurnController>& t) {
  t.field("_animator", &TurnController::_animator);
  t.field("slowMouseX", &TurnController::slowMouseX);
}

void TurnController::on_tick() {
  const float dt = world().dt();
  // A 0.02 s frame gives a weight of 0.2, so from 0 towards 1 the value goes to 0.2, then 0.36.
  // The clamp stops frames longer than 0.1 s from overshooting the axis.
  slowMouseX = wy::lerp(slowMouseX, world().get<wy::Input>().axis("Mouse X"), wy::clamp01(dt * 10));
  if (_animator) _animator->set_float(anim_param::MouseX, slowMouseX);
}

void rigsearch::describe(wy::TypeBuilder<rigsearch>& t) {
  t.field("leftHandIk", &rigsearch::leftHandIk);
  t.field("rigBuilder", &rigsearch::rigBuilder);
  t.field("camtarget", &rigsearch::camtarget);
}

void rigsearch::on_first_tick() {
  // Its own player's hand first: a lookup by name alone would take whichever player's copy
  // came first, on every client.
  wy::SceneObject* own = player_object_of(object());
  // Without an owning player the search starts at the root of this object's hierarchy, and only
  // then falls back to the whole world.
  wy::SceneObject* hand = find_below(own ? *own : *object().root(), kRightHand);
  if (!hand) hand = world().find(kRightHand);
  if (!hand) {
    world().log().warn("{}: no object named \"rightHand\"; the hand IK keeps its target", describe_location());
    return;
  }
  camtarget = hand;
  // The target is set before build, so the rebuilt rig has the new hand.
  if (leftHandIk) leftHandIk->target = hand;
  if (rigBuilder) rigBuilder->build();
}

void stepsound::describe(wy::TypeBuilder<stepsound>& t) {
  t.field("clips", &stepsound::clips);
  t.field("audioSource", &stepsound::audioSource);
  t.method("Step", &stepsound::Step);
}

std::string stepsound::GetRandomClip() {
  if (clips.empty()) return {};
  // The int arguments choose the range that leaves out its upper end: three clips give index 0, 1
  // or 2.
  return clips[static_cast<size_t>(world().random().range(0, static_cast<int>(clips.size())))];
}

void stepsound::Step() {
  // Both needs are tested before a clip is drawn, so a silent step uses no random number.
  if (clips.empty() || !audioSource) {
    if (warned_.first(1))
      world().log().warn("{}: {}; footsteps stay silent", describe_location(), clips.empty() ? "no clips" : "no sound source");
    return;
  }
  audioSource->play_once(GetRandomClip());
}

}  // namespace game
