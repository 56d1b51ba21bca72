/*
 * Finds scene objects and components by string. Object searches make a second pass that admits
 * inactive objects, and component searches turn the type name into its TypeInfo first.
 */
#include "platform/core/lookup.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace wy {

SceneObject* find_tagged(const World& w, std::string_view tag) {
  if (SceneObject* o = w.find_with_tag(tag)) return o;
  return w.find_with_tag(tag, true);
}

SceneObject* find_named(const World& w, std::string_view name) {
  if (SceneObject* o = w.find(name)) return o;
  return w.find(name, true);
}

Component* component_named(const SceneObject& obj, std::string_view type) {
  // Resolved on each call, so a type registered later is found from then on.
  const TypeInfo* info = TypeRegistry::instance().find(type);
  return info ? obj.get_component(*info) : nullptr;
}

Component* find_component_named(const World& w, std::string_view type) {
  const TypeInfo* info = TypeRegistry::instance().find(type);
  return info ? w.find_component(*info, true) : nullptr;
}

}  // namespace wy
