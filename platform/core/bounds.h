#pragma once
// An axis-aligned box: a mesh's extent in its own frame, a collider's in the world.
#include "platform/core/math.h"

namespace wy {

struct Bounds {
  Vec3 min{};
  Vec3 max{};
  Vec3 centre() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

}  // namespace wy
