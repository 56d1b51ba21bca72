#pragma once
// The scene's physics configuration: gravity, which layers collide, whether queries hit
// trigger colliders by default. One live instance per world is used; later ones are ignored
// with a warning.
#include <vector>

#include "platform/core/component.h"

namespace wy {

class PhysicsSettings : public Component {
  WY_COMPONENT(PhysicsSettings)
 public:
  static void describe(TypeBuilder<PhysicsSettings>& t) {
    t.field("gravity", &PhysicsSettings::gravity);
    t.field("layer_collision_masks", &PhysicsSettings::layer_collision_masks);
    t.field("queries_hit_triggers", &PhysicsSettings::queries_hit_triggers);
  }
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Entry i: bit j set when layer i collides with layer j. Missing entries collide with
  // every layer; a pair collides only when both entries allow it.
  std::vector<int> layer_collision_masks;
  bool queries_hit_triggers = true;

  void on_enable() override;
  void on_disable() override;
};

}  // namespace wy
