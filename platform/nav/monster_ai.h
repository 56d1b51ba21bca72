#pragma once
// The behaviour of the world's monster templates: on the client that owns the monster, every
// `repathInterval` seconds its agent heads for the nearest player within `chaseRadius`, else
// for a walkable point within `wanderRadius`. It only walks; it harms nobody. Every tick it
// writes its motion into the animator ("Speed", "AngularSpeed", "Direction", "Turn Left",
// "Turn Right"), which the monster's state stream carries to the other clients.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

class NavAgent;
class SceneObject;

class MonsterAi : public Component {
  WY_COMPONENT(MonsterAi)
 public:
  static void describe(TypeBuilder<MonsterAi>& t) {
    t.field("repathInterval", &MonsterAi::repathInterval);
    t.field("chaseRadius", &MonsterAi::chaseRadius);
    t.field("wanderRadius", &MonsterAi::wanderRadius);
    t.field("targetTag", &MonsterAi::targetTag);
    t.field("turnThreshold", &MonsterAi::turnThreshold);
  }
  float repathInterval = 0.5f;
  float chaseRadius = 30;
  float wanderRadius = 10;
  std::string targetTag = "Player";
  float turnThreshold = 10;  // degrees per second of turning before "Turn Left"/"Turn Right"

  // Whether this client moves the monster: its view is this client's, or it has none.
  bool acts_here() const;
  // The active object tagged `targetTag` nearest within `chaseRadius`, or null.
  SceneObject* nearest_target() const;
  // Decides the next destination now (the periodic step).
  void repath();

  void on_tick() override;

 private:
  void write_animation(float dt);
  NavAgent* agent_ = nullptr;
  float until_repath_ = 0;
  float last_yaw_ = 0;
  bool has_yaw_ = false;
};

}  // namespace wy
