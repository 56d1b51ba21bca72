#include "frontend/partner_fields.h"

#include "platform/core/reflection.h"

namespace game {

namespace {
template <class T>
std::optional<T> read(const wy::Component& c, std::string_view field) {
  const wy::FieldInfo* f = c.type().field(field);
  if (!f) return std::nullopt;
  const wy::Value v = f->get(c);
  if (const T* x = std::get_if<T>(&v.base())) return *x;
  return std::nullopt;
}
}  // namespace

std::optional<bool> bool_field(const wy::Component& c, std::string_view field) { return read<bool>(c, field); }
std::optional<float> float_field(const wy::Component& c, std::string_view field) { return read<float>(c, field); }
std::optional<int> int_field(const wy::Component& c, std::string_view field) { return read<int>(c, field); }

wy::SceneObject* object_field(const wy::Component& c, std::string_view field) {
  const auto r = read<wy::ObjectRef>(c, field);
  return r ? r->get() : nullptr;
}

bool seated(const wy::Component* mission) { return mission && bool_field(*mission, "inCar").value_or(false); }

}  // namespace game
