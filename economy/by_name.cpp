/*
 * Reaches other modules' components through field names, and works out from them who owns a
 * player. Finding this client's player chains the helpers: tagged objects give a car-interaction
 * component, view_of gives its network view, and the view tells whether it is ours. Failed lookups
 * come back as false, zero or null instead of stopping the caller.
 */
#include "economy/by_name.h"

#include "platform/core/reflection.h"
#include "platform/net/network_view.h"
#include "shared/tags.h"

namespace game::econ {

bool bool_field(const wy::Component& c, std::string_view field) {
  return wy::field_value<bool>(c, field).value_or(false);
}

bool set_bool_field(wy::Component& c, std::string_view field, bool v) { return wy::set_field_value(c, field, v); }

// On failure out keeps its old value, so the result must be checked.
bool float_field(const wy::Component& c, std::string_view field, float& out) {
  const std::optional<float> x = wy::field_value<float>(c, field);
  if (x) out = *x;
  return x.has_value();
}

bool set_float_field(wy::Component& c, std::string_view field, float v) { return wy::set_field_value(c, field, v); }

wy::SceneObject* object_field(const wy::Component& c, std::string_view field) {
  const auto r = wy::field_value<wy::ObjectRef>(c, field);
  return r ? r->get() : nullptr;
}

wy::Component* component_field(const wy::Component& c, std::string_view field) {
  const auto r = wy::field_value<wy::ComponentRef>(c, field);
  return r ? r->get() : nullptr;
}

// The climb starts at the parent: a component on obj itself is not seen, and the nearest one above
// wins.
wy::Component* holder_of(const wy::SceneObject& obj) {
  for (const wy::SceneObject* o = obj.parent(); o; o = o->parent())
    if (wy::Component* m = component_named(*o, kMissionType)) return m;
  return nullptr;
}

namespace {
// The PV field is preferred; when it is unset or holds another kind of component, the view on the
// player's own object serves.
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
  // holder_of skips the object itself, so it is checked first.
  if (wy::Component* m = component_named(obj, kMissionType)) return m;
  return holder_of(obj);
}

}  // namespace game::econ
