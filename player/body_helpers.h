#pragma once
// Small helpers of the character's body: the look-turn animation value, the hand IK target
// and the footstep sounds.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/animation/animator.h"
#include "platform/animation/ik_rig.h"
#include "platform/audio/sound_source.h"
#include "player/local_player.h"

namespace game {

// Feeds the smoothed "Mouse X" axis to the animation float "MouseX".
class TurnController : public wy::Component {
  WY_COMPONENT(TurnController)
 public:
  static void describe(wy::TypeBuilder<TurnController>& t);
  wy::Ref<wy::Animator> _animator;
  float slowMouseX = 0;
  void on_create() override { _animator = object().get_component<wy::Animator>(); }
  void on_tick() override;
};

// Points the left hand's IK at the "rightHand" of its own player, then rebuilds the rig.
class rigsearch : public wy::Component {
  WY_COMPONENT(rigsearch)
 public:
  static void describe(wy::TypeBuilder<rigsearch>& t);
  wy::Ref<wy::TwoBoneIkConstraint> leftHandIk;
  wy::Ref<wy::RigBuilder> rigBuilder;
  wy::ObjectRef camtarget;
  void on_first_tick() override;
};

// Footsteps: animation events call Step, which plays one clip picked at random.
class stepsound : public wy::Component {
  WY_COMPONENT(stepsound)
 public:
  static void describe(wy::TypeBuilder<stepsound>& t);
  std::vector<std::string> clips;
  wy::Ref<wy::SoundSource> audioSource;
  void on_create() override { audioSource = object().get_component<wy::SoundSource>(); }
  void Step();
  // A clip at a random index in [0, clip count); empty when there are none.
  std::string GetRandomClip();

 private:
  WarnOnce warned_;
};

}  // namespace game
