#include "economy/by_name.h"

#include "platform/core/reflection.h"
#include "platform/net/network_view.h"
#include "shared/tags.h"

namespace game::econ {

namespace {
template <class T>
const T* value_of(const wy::Component& c, std::string_view field, wy::Value& holder) {
  const wy::FieldInfo* f = c.type().field(field);
  if (!f) return nullptr;
  holder = f->get(c);
  return std::get_if<T>(&holder.base());
}
}  // namespace

bool bool_field(const wy::Component& c, std::string_view field) {
  wy::Value v;
  const bool* b = value_of<bool>(c, field, v);
  return b && *b;
}

bool set_bool_field(wy::Component& c, std::string_view field, bool v) {
  const wy::FieldInfo* f = c.type().field(field);
  return f && f->kind == wy::FieldKind::Bool && f->set(c, wy::Value(v));
}

bool float_field(const wy::Component& c, std::string_view field, float& out) {
  wy::Value v;
  const float* x = value_of<float>(c, field, v);
  if (!x) return false;
  out = *x;
  return true;
}

bool set_float_field(wy::Component& c, std::string_view field, float v) {
  const wy::FieldInfo* f = c.type().field(field);
  return f && f->kind == wy::FieldKind::Float && f->set(c, wy::Value(v));
}

wy::SceneObject* object_field(const wy::Component& c, std::string_view field) {
  wy::Value v;
  const wy::ObjectRef* r = value_of<wy::ObjectRef>(c, field, v);
  return r ? r->get() : nullptr;
}

wy::Component* component_field(const wy::Component& c, std::string_view field) {
  wy::Value v;
  const wy::ComponentRef* r = value_of<wy::ComponentRef>(c, field, v);
  return r ? r->get() : nullptr;
}

wy::Component* holder_of(const wy::SceneObject& obj) {
  for (const wy::SceneObject* o = obj.parent(); o; o = o->parent())
    if (wy::Component* m = component_named(*o, kMissionType)) return m;
  return nullptr;
}

namespace {
const wy::NetworkView* view_of(const wy::Component& mission) {
  if (auto* pv = dynamic_cast<const wy::NetworkView*>(component_field(mission, "PV"))) return pv;
  return mission.object().get_component<wy::NetworkView>();
}
}  // namespace

bool is_own_player(const wy::Component& mission) {
  const wy::NetworkView* view = view_of(mission);
  return view && view->is_mine();
}

int player_actor(const wy::Component& mission) {
  const wy::NetworkView* view = view_of(mission);
  return view ? view->owner_actor() : 0;
}

wy::Component* own_player(const wy::World& w) {
  for (wy::SceneObject* o : w.find_all_with_tag(tag::Player, true))
    if (wy::Component* m = component_named(*o, kMissionType); m && is_own_player(*m)) return m;
  return nullptr;
}

}  // namespace game::econ

#include "platform/physics/collider.h"

namespace game::econ {

wy::Component* player_of(const wy::Collider& c) {
  const wy::SceneObject& obj = c.object();
  if (!obj.compare_tag(tag::Player)) return nullptr;
  if (wy::Component* m = component_named(obj, kMissionType)) return m;
  return holder_of(obj);
}

}  // namespace game::econ
