#pragma once
// Finding what belongs to this client's own player among every player's copy: each copy
// carries the same named and tagged objects, and a lookup by tag or name alone would take
// whichever copy came first.
#include <string_view>

#include "platform/core/world.h"

namespace game {

// The player object (root of a networked object) that `o` belongs to: the object carrying
// the nearest network view at or above it; null when there is none.
wy::SceneObject* player_object_of(const wy::SceneObject& o);

// True when `o` lies below an object this client owns, or below no network view at all.
bool belongs_to_this_client(const wy::SceneObject& o);

// The first active object with the tag that belongs to this client; null when none does.
wy::SceneObject* find_own_with_tag(wy::World& w, std::string_view tag);

// The first object named `name` at or below `root`, depth first; inactive ones included.
wy::SceneObject* find_below(wy::SceneObject& root, std::string_view name);

// One warning per cause and component: a step that finds no partner stays idle and says so
// once, not every frame.
class WarnOnce {
 public:
  // True the first time `cause` (a bit) is raised.
  bool first(unsigned cause) {
    const bool fresh = (raised_ & cause) == 0;
    raised_ |= cause;
    return fresh;
  }

 private:
  unsigned raised_ = 0;
};

// For partners that appear later in normal play (the own player is spawned after the scene
// loads): a miss is worth a warning only once it has lasted a while.
class PatientWarning {
 public:
  static constexpr double kPatience = 2.0;  // seconds of game time
  // True once, when misses have gone on for kPatience since the first of them.
  bool missed(double now) {
    if (since_ < 0) since_ = now;
    if (said_ || now - since_ < kPatience) return false;
    said_ = true;
    return true;
  }
  void found() { since_ = -1; }

 private:
  double since_ = -1;
  bool said_ = false;
};

}  // namespace game
