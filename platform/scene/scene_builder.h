#pragma once
// Builds a checked plan into a world: objects in plan order inside one build batch, so that
// every reference is in place before the first creation hook runs.
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene_plan.h"

namespace wy {

class World;
class SceneObject;

struct BuildOptions {
  SceneObject* parent = nullptr;  // for the plan's roots
  bool place_root = false;        // set the first root's world pose before any hook
  Vec3 position{};
  Quat rotation{};
  bool clone_name = false;        // the root is named "<name>(Clone)"
};

// Returns the new objects in plan order.
std::vector<SceneObject*> build_plan(World& w, const ScenePlan& plan, const BuildOptions& options = {});

}  // namespace wy
