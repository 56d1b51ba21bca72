#pragma once
// Lookups that game folders share when they reach each other only by name: objects that scene
// data may keep hidden at start, and components by the name their type registered.
#include <optional>
#include <string_view>
#include <variant>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace wy {

class Component;
class SceneObject;
class World;

// Active objects first, then inactive ones: an interface object or loose part that scene data
// keeps hidden at start (the drop button, a part not yet delivered) is found all the same.
SceneObject* find_tagged(const World& w, std::string_view tag);
SceneObject* find_named(const World& w, std::string_view name);

// The first component on `obj` of the type registered under `type`; null while no such type
// is registered or the object has none.
Component* component_named(const SceneObject& obj, std::string_view type);
// The first such component in the world, inactive objects included.
Component* find_component_named(const World& w, std::string_view type);

// A field `c` declares, read by name: none when it declares no such field or one of another
// kind.
template <class T>
std::optional<T> field_value(const Component& c, std::string_view field) {
  const FieldInfo* f = c.type().field(field);
  if (!f) return std::nullopt;
  const Value v = f->get(c);
  if (const T* x = std::get_if<T>(&v.base())) return *x;
  return std::nullopt;
}

// Written by name only where `c` declares the field with that kind; false otherwise.
template <class T>
bool set_field_value(Component& c, std::string_view field, const T& value) {
  const FieldInfo* f = c.type().field(field);
  return f && std::holds_alternative<T>(f->get(c).base()) && f->set(c, Value(value));
}

}  // namespace wy
