#pragma once
// Lookups that game folders share when they reach each other only by name: objects that scene
// data may keep hidden at start, and components by the name their type registered.
#include <string_view>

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

}  // namespace wy
