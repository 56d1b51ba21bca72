#pragma once
// A player's look as the character controller keeps it: the camera that steers walking and
// the rig whose pose that camera takes every frame. Placing a player by hand must turn both,
// or the next frame puts the camera back where the rig looks.
#include <optional>

#include "platform/core/scene_object.h"

namespace wy {
class CameraRig;
}

namespace wy::scenario {

struct Look {
  SceneObject* camera = nullptr;  // the controller's `mainCamera`
  CameraRig* rig = nullptr;       // the rig its brain follows
};

// None for a player without the controller (the fixture project), or whose camera follows
// no rig.
std::optional<Look> look_of(SceneObject& player);

// Turns the rig to `yaw` and `pitch` (degrees; the pitch within the rig's range), stills its
// input, and puts camera and rig at the rig's pose at once.
void turn_look(const Look& look, float yaw, float pitch);

}  // namespace wy::scenario
