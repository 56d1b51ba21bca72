/*
 * Holds one node of a world's object tree and implements its component searches and tree walks in
 * place. Parent and child links are plain pointers, since World owns the objects; components are
 * owned here. The template searches skip components marked destroyed, and those that go up or down
 * the tree also pass over objects that are destroyed or, unless asked otherwise, inactive.
 * Destruction sets flags first and World frees the memory later, so a pointer may still reach an
 * object that already reports itself destroyed.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform, hierarchy and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace wy {

class World;

class SceneObject : public Lifetime {
 public:
  ~SceneObject();

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer);  // 0..31; this object only, not its children

  bool active_self() const { return active_self_; }
  // Turns false as soon as the object is marked destroyed, without waiting for the cached flag to
  // be updated.
  bool active_in_hierarchy() const { return active_in_hierarchy_ && !destroyed_; }
  void set_active(bool on);
  bool destroyed() const { return destroyed_; }
  bool persistent() const;
  uint64_t creation_seq() const { return seq_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* root();
  // A cycle is refused with a log line; returns false then.
  bool set_parent(SceneObject* parent, bool keep_world_pose = true);
  bool is_descendant_of(const SceneObject& other) const;
  // A direct child by name, or a path "a/b/c" below this object (inactive ones included).
  SceneObject* find_child(std::string_view name_or_path) const;
  std::string path() const;  // "/root/child"
  int sibling_index() const;

  // Transform.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) { local_position_ = p; touch_transform(); }
  void set_local_rotation(Quat q) { local_rotation_ = q.normalized(); touch_transform(); }
  void set_local_scale(Vec3 s) { local_scale_ = s; touch_transform(); }
  // Rises whenever this object's world transform or layer may have changed (a change of its
  // own or an ancestor's transform, a new parent): a stamp that is the same as before means
  // nothing moved, so physics skips static colliders without reading their poses.
  uint64_t transform_stamp() const {
    uint64_t s = 0;
    // Takes the largest stamp on the way to the root: with 4 here, 9 on the parent and 2 on the
    // root the result is 9, so an ancestor's newer stamp shows in everything below it.
    for (const SceneObject* o = this; o; o = o->parent_) s = s > o->stamp_ ? s : o->stamp_;
    return s;
  }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  void set_pose(Vec3 p, Quat q) { set_position(p); set_rotation(q); }
  Vec3 euler_angles() const { return rotation().euler_degrees(); }
  void set_euler_angles(Vec3 degrees) { set_rotation(euler(degrees)); }
  Vec3 local_euler_angles() const { return local_rotation_.euler_degrees(); }
  void set_local_euler_angles(Vec3 degrees) { set_local_rotation(euler(degrees)); }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }
  void translate(Vec3 delta) { set_position(position() + delta); }
  void rotate(Vec3 euler_degrees);  // in local space

  // Components.
  template <class T> T& add_component();
  Component& add_component(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T> T* get_component() const;
  Component* get_component(const TypeInfo& type) const;
  template <class T> std::vector<T*> get_components() const;
  // Depth-first pre-order over this object and everything below it.
  template <class T> T* get_component_in_children(bool include_inactive = false) const;
  template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T> T* get_component_in_parent(bool include_inactive = false) const;

  // Visits this object and its descendants in depth-first pre-order.
  template <class F> void visit(F&& f);

 private:
  friend class World;
  // Private, so outside code cannot build an object that World does not own and index.
  SceneObject(World& w, std::string name, uint64_t seq);
  void touch_transform();
  void recompute_active(bool parent_active);
  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  // World sets this on the whole subtree at once, while the components' own flags may follow only
  // when the destroy hooks run.
  bool destroyed_ = false;
  bool persistent_ = false;
  // Set on the object put in the destroy queue, not on its descendants; World's teardown uses it
  // to avoid queueing a root twice.
  bool queued_for_destroy_ = false;
  // World sorts its name and tag indexes by this number and searches them by bisection, so it must
  // stay fixed once the object is indexed.
  uint64_t seq_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_ = Vec3::one();
  uint64_t stamp_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// The cast is unchecked: the type info for T must create a T.
template <class T> T& SceneObject::add_component() {
  return static_cast<T&>(add_component(type_info<T>()));
}

// The dynamic_cast lets T be a base class or an interface, and the first match in the list wins.
template <class T> T* SceneObject::get_component() const {
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T> std::vector<T*> SceneObject::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class F> void SceneObject::visit(F&& f) {
  f(*this);
  // Copied after f has run: children that f adds to this object are visited, and later changes to
  // the list do not upset the loop.
  auto kids = children_;
  for (SceneObject* k : kids) k->visit(f);
}

template <class T> T* SceneObject::get_component_in_children(bool include_inactive) const {
  // An inactive object ends the search of its branch, because everything below it is inactive too.
  if (destroyed_ || (!include_inactive && !active_in_hierarchy())) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (SceneObject* k : children_)
    if (T* t = k->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (destroyed_ || (!include_inactive && !active_in_hierarchy())) return out;
  for (T* t : get_components<T>()) out.push_back(t);
  for (SceneObject* k : children_)
    for (T* t : k->get_components_in_children<T>(include_inactive)) out.push_back(t);
  return out;
}

template <class T> T* SceneObject::get_component_in_parent(bool include_inactive) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    // Passes over this object but keeps climbing, since an inactive child can sit under an active
    // parent that has the component.
    if (o->destroyed_ || (!include_inactive && !o->active_in_hierarchy())) continue;
    if (T* t = o->get_component<T>()) return t;
  }
  return nullptr;
}

}  // namespace wy
