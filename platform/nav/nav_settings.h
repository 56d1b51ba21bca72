#pragma once
// A scene's walkable-ground settings: a scene holding one gets a nav mesh, built with the
// scene before the first ticks. One live instance per world is used; later ones are ignored
// with a warning.
#include "platform/core/component.h"

namespace wy {

class NavSettings : public Component {
  WY_COMPONENT(NavSettings)
 public:
  static void describe(TypeBuilder<NavSettings>& t) {
    t.field("agent_radius", &NavSettings::agent_radius);
    t.field("agent_height", &NavSettings::agent_height);
    t.field("agent_climb", &NavSettings::agent_climb);
    t.field("agent_slope", &NavSettings::agent_slope);
    t.field("cell_size", &NavSettings::cell_size);
    t.field("cell_height", &NavSettings::cell_height);
    t.field("layers", &NavSettings::layers);
  }
  float agent_radius = 0.5f;
  float agent_height = 2.0f;
  float agent_climb = 0.4f;
  float agent_slope = 45.0f;  // degrees
  float cell_size = 0.2f;
  float cell_height = 0.1f;
  // Bit i set: colliders on layer i are walked on and around.
  int layers = -1;

  void on_enable() override;
  void on_disable() override;
};

}  // namespace wy
