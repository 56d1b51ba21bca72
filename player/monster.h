#pragma once
// The page hunt's monster: wanders the walkable ground, turns to chase once its sight line
// meets the player's body, and kills him at close range. It hunts only this client's own
// player; without one it only wanders.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/nav/nav_agent.h"

namespace game {

class Monster : public wy::Component {
  WY_COMPONENT_NAMED(Monster, "monster")
 public:
  static void describe(wy::TypeBuilder<Monster>& t);

  wy::ObjectRef player;
  wy::ObjectRef eyes;
  wy::Ref<wy::SoundSource> growl;
  wy::ObjectRef deathCam;
  std::vector<std::string> footsounds;
  wy::Ref<wy::NavAgent> nav;
  wy::Ref<wy::SoundSource> sound;
  wy::Ref<wy::Animator> anim;
  std::string state = "idle";
  bool alive = true;
  float wait = 0;
  bool highAlert = false;
  float alertness = 20;

  void death();
  void checkSight();
  void footstep(int _num);
  void reset();
  void idlesearch();
  void Inst();

  void on_first_tick() override;
  void on_tick() override;

 private:
  // The object tagged "Player" that this client owns (or that has no network view).
  void take_player();
  void set_speed(float s);
  void idle_step();
  void chase_step();
  void catch_player();
};

}  // namespace game
