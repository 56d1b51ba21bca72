#pragma once
// A scene or template after validation: everything needed to build it, references resolved to
// positions in the plan. Building a plan cannot fail, so a bad file never leaves half a scene.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/value.h"

namespace wy {

// A field value waiting for the objects it points at.
struct PlanValue {
  enum class Kind {
    literal,           // value holds it
    object,            // object of this plan: index
    component,         // component of this plan: index, slot
    world_object,      // object of the world it is built into, by path, at build time
    world_component,   // component of such an object: path, type
    list,              // items
  };
  Kind kind = Kind::literal;
  Value value;
  int index = -1;  // object index in the plan
  int slot = -1;   // component index on that object
  std::string path;
  const TypeInfo* type = nullptr;
  std::vector<PlanValue> items;
};

struct PlanField {
  const FieldInfo* field = nullptr;
  PlanValue value;
};

struct PlanComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<PlanField> fields;
};

struct PlanObject {
  int id = 0;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale = Vec3::one();
  int parent = -1;   // index in the plan; parents come before their children
  std::string path;  // "/root/child" inside the file
  std::vector<PlanComponent> components;
};

struct ScenePlan {
  std::string file;
  std::vector<PlanObject> objects;  // depth-first pre-order, which is scene-data order
  size_t component_count() const {
    size_t n = 0;
    for (const auto& o : objects) n += o.components.size();
    return n;
  }
};

// One clear message: which file, which object, what is wrong.
struct SceneError {
  std::string file;
  std::string path;  // object path inside the file; empty for file-level problems
  std::string message;
  std::string text() const { return path.empty() ? file + ": " + message : file + ": " + path + ": " + message; }
};

}  // namespace wy
