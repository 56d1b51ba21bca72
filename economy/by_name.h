#pragma once
// How the economy reaches components that other modules declare (the car-interaction
// component, the car relay, the vitals): by registered type name and declared field, so the
// link is made once such a type is registered and nothing here depends on its module.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/lookup.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "shared/partner_types.h"

namespace game::econ {

using game::kMissionType;
using game::kVitalsType;
using wy::component_named;
using wy::find_named;
using wy::find_tagged;

// Declared fields read and written by name; a missing field or one of another kind reads as
// the fallback (or null) and is not written.
bool bool_field(const wy::Component& c, std::string_view field);
bool set_bool_field(wy::Component& c, std::string_view field, bool v);
bool float_field(const wy::Component& c, std::string_view field, float& out);
bool set_float_field(wy::Component& c, std::string_view field, float v);
wy::SceneObject* object_field(const wy::Component& c, std::string_view field);
wy::Component* component_field(const wy::Component& c, std::string_view field);

// The car-interaction component of the player whose object `obj` is or hangs below; null when
// `obj` hangs below no player.
wy::Component* holder_of(const wy::SceneObject& obj);

// Whether a player's car-interaction component is this client's own player (its view is ours).
bool is_own_player(const wy::Component& mission);

// The actor owning a player's view; 0 when it has none.
int player_actor(const wy::Component& mission);

// This client's own player among the objects tagged "Player", as its car-interaction
// component; null while it does not exist.
wy::Component* own_player(const wy::World& w);

}  // namespace game::econ

namespace wy {
class Collider;
}

namespace game::econ {

// The car-interaction component of a player whose collider (tagged "Player") touches a
// trigger; null for any other collider.
wy::Component* player_of(const wy::Collider& c);

}  // namespace game::econ
