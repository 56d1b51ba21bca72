#include "assembly/partners.h"

#include "platform/core/reflection.h"

namespace game {

wy::SceneObject* find_tagged(const wy::World& w, std::string_view tag) {
  if (wy::SceneObject* o = w.find_with_tag(tag)) return o;
  return w.find_with_tag(tag, true);
}

wy::SceneObject* find_named(const wy::World& w, std::string_view name) {
  if (wy::SceneObject* o = w.find(name)) return o;
  return w.find(name, true);
}

wy::SceneObject* find_matching(const wy::World& w, const Match& m) {
  return m.test == TestKind::tag ? find_tagged(w, m.text) : find_named(w, m.text);
}

wy::Component* component_named(const wy::SceneObject& obj, std::string_view type) {
  const wy::TypeInfo* info = wy::TypeRegistry::instance().find(type);
  return info ? obj.get_component(*info) : nullptr;
}

}  // namespace game
