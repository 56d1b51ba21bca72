/*
 * Creates the objects of a plan in two passes inside one world batch. The first pass makes objects
 * and components and records them by plan index; the second sets fields, using those records to
 * turn plan references into real ones. This lets a field refer to an object that comes later in
 * the plan.
 */
#include "platform/scene/scene_builder.h"

#include "platform/core/world.h"

namespace wy {

namespace {
// Both lists follow plan order: components[i][k] is component k of plan object i, which is how a
// PlanValue's index and slot address it.
struct Built {
  std::vector<SceneObject*> objects;
  std::vector<std::vector<Component*>> components;
};

// Skips components already marked destroyed. Null in gives null out, so a path that finds no
// object yields an unset reference.
Component* first_of(SceneObject* o, const TypeInfo* type) {
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (!c->destroyed() && type->matches(*c)) return c.get();
  return nullptr;
}

// Indexes are used unchecked, so they must come from the plan that filled b, and b must be
// complete.
Value resolve(World& w, const PlanValue& v, const Built& b) {
  switch (v.kind) {
    case PlanValue::Kind::literal: return v.value;
    case PlanValue::Kind::object: return ObjectRef(b.objects[v.index]);
    case PlanValue::Kind::component: return ComponentRef(b.components[v.index][v.slot]);
    // Objects of the world the plan is built into: unset when absent.
    case PlanValue::Kind::world_object: return ObjectRef(w.find_path(v.path));
    case PlanValue::Kind::world_component: return ComponentRef(first_of(w.find_path(v.path), v.type));
    case PlanValue::Kind::list: {
      ValueList out;
      out.reserve(v.items.size());
      for (const auto& item : v.items) out.push_back(resolve(w, item, b));
      return out;
    }
  }
  return {};
}
}  // namespace

std::vector<SceneObject*> build_plan(World& w, const ScenePlan& plan, const BuildOptions& options) {
  Built b;
  b.objects.reserve(plan.objects.size());
  b.components.resize(plan.objects.size());
  w.begin_batch();
  for (size_t i = 0; i < plan.objects.size(); ++i) {
    const PlanObject& p = plan.objects[i];
    // A parent must stand before its children in the plan, because its object is looked up in the
    // part already built.
    SceneObject* parent = p.parent >= 0 ? b.objects[p.parent] : options.parent;
    bool is_root = p.parent < 0;
    SceneObject& o = w.create_object(is_root && options.clone_name ? p.name + "(Clone)" : p.name, parent);
    if (p.tag != "Untagged") o.set_tag(p.tag);
    o.set_layer(p.layer);
    o.set_local_position(p.position);
    o.set_local_rotation(p.rotation);
    o.set_local_scale(p.scale);
    if (!p.active) o.set_active(false);
    for (const auto& pc : p.components) {
      Component& c = o.add_component(*pc.type);
      if (!pc.enabled) c.set_enabled(false);
      b.components[i].push_back(&c);
    }
    b.objects.push_back(&o);
  }
  // Runs after the local poses are set, so it replaces the first root's own position and rotation
  // but keeps its scale. Further roots stay where the plan puts them.
  if (options.place_root && !b.objects.empty()) {
    b.objects[0]->set_position(options.position);
    b.objects[0]->set_rotation(options.rotation);
  }
  // Needs the first pass to be finished: object 0 may refer to object 5. A field that refuses its
  // value is logged and the build goes on.
  for (size_t i = 0; i < plan.objects.size(); ++i)
    for (size_t k = 0; k < plan.objects[i].components.size(); ++k)
      for (const auto& f : plan.objects[i].components[k].fields)
        if (!f.field->set(*b.components[i][k], resolve(w, f.value, b)))
          w.log().error("{}: field \"{}\" of {} did not take its value", plan.file, f.field->name,
                        b.components[i][k]->describe_location());
  w.end_batch();
  return b.objects;
}

}  // namespace wy
