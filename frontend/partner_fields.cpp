/*
 * Wraps the platform's lookup by field name, one function per value type, so callers check a
 * result instead of including the partner's class.
 */
#include "frontend/partner_fields.h"

#include "platform/core/lookup.h"

namespace game {

std::optional<bool> bool_field(const wy::Component& c, std::string_view field) { return wy::field_value<bool>(c, field); }
std::optional<float> float_field(const wy::Component& c, std::string_view field) { return wy::field_value<float>(c, field); }
std::optional<int> int_field(const wy::Component& c, std::string_view field) { return wy::field_value<int>(c, field); }

wy::SceneObject* object_field(const wy::Component& c, std::string_view field) {
  const auto r = wy::field_value<wy::ObjectRef>(c, field);
  // Null means either an unreadable field or a reference without an object.
  return r ? r->get() : nullptr;
}

// An unreadable `inCar` counts as on foot.
bool seated(const wy::Component* mission) { return mission && bool_field(*mission, "inCar").value_or(false); }

}  // namespace game
