#pragma once
// The pause panel and the offline save read the player's car-interaction component and
// vitals, which other folders declare: by declared field name, so nothing here depends on
// their modules. A field that is missing or of another kind reads as not there.
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "shared/partner_types.h"

namespace game {

std::optional<bool> bool_field(const wy::Component& c, std::string_view field);
std::optional<float> float_field(const wy::Component& c, std::string_view field);
std::optional<int> int_field(const wy::Component& c, std::string_view field);
wy::SceneObject* object_field(const wy::Component& c, std::string_view field);

// `inCar` of a car-interaction component; false without one.
bool seated(const wy::Component* mission);

}  // namespace game
