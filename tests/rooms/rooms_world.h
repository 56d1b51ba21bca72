#pragma once
// One world with the rooms types registered and preferences in memory, for the rooms tests.
#include <string>

#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/register.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/register.h"
#include "platform/scene/register.h"
#include "platform/ui/register.h"
#include "rooms/register.h"

namespace game::testing {

inline void register_types() {
  wy::register_scene_types();
  wy::register_prefs_types();
  wy::register_ui_types();
  wy::register_net_types();
  register_rooms_types();
}

struct RoomsWorld {
  wy::World w;
  RoomsWorld() {
    register_types();
    w.get<wy::Preferences>().use_memory();
  }
  // A template `name` whose clone is an object of that name carrying T.
  template <class T> void add_template(const std::string& name) {
    w.get<wy::Resources>().add(name, [name](wy::World& world, wy::Vec3 p, wy::Quat r) {
      auto& o = world.create_object(name + "(Clone)");
      o.set_pose(p, r);
      o.add_component<T>();
      return &o;
    });
  }
  bool warned(const std::string& text) const {
    for (const auto& l : const_cast<wy::World&>(w).log().lines())
      if (l.level == wy::LogLevel::warning && l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace game::testing
