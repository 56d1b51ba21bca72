/*
 * Implements the nodes of the scene tree: naming, activation, parenting, poses and attached
 * components. Only local poses are stored; world poses are worked out by walking up the parents,
 * so moving a parent moves its whole subtree without touching the children. Changes that others
 * may depend on are reported to the world after the object's own fields are updated. Parent and
 * child links must always agree and never form a loop, because the upward walks end only at a null
 * parent.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/world.h"

namespace wy {

SceneObject::SceneObject(World& w, std::string name, uint64_t seq)
    : world_(&w), name_(std::move(name)), seq_(seq) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_name(std::string name) {
  if (name == name_) return;
  // The old name is kept so the world receives both: the new one from the object, the old one as
  // an argument.
  std::string old = std::move(name_);
  name_ = std::move(name);
  world_->name_changed(*this, old);
}

void SceneObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  world_->tag_changed(*this, old);
}

void SceneObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    world_->log().warn("layer {} out of range for {}", layer, path());
    return;
  }
  layer_ = layer;
  touch_transform();
}

// The clock is shared by the whole world, so a later change has a higher stamp on whichever object
// it happens. Descendants are not stamped, although their world poses change too.
void SceneObject::touch_transform() { stamp_ = ++world_->transform_clock_; }

bool SceneObject::persistent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o->persistent_) return true;
  return false;
}

void SceneObject::set_active(bool on) {
  if (on == active_self_) return;
  active_self_ = on;
  // The whole subtree is updated before the world is told. The call is made even under an inactive
  // parent, where the effective state stays false.
  recompute_active(parent_ ? parent_->active_in_hierarchy_ : true);
  world_->on_activation_changed(*this);
}

void SceneObject::recompute_active(bool parent_active) {
  active_in_hierarchy_ = parent_active && active_self_;
  // A child that is switched off itself stays inactive when its parent comes back.
  for (SceneObject* k : children_) k->recompute_active(active_in_hierarchy_);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// An object does not count as its own descendant, which is why set_parent tests for itself
// separately.
bool SceneObject::is_descendant_of(const SceneObject& other) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

bool SceneObject::set_parent(SceneObject* parent, bool keep_world_pose) {
  if (parent == parent_) return true;
  if (parent == this || (parent && parent->is_descendant_of(*this))) {
    world_->log().warn("refused to parent {} under {}: that would make a cycle", path(),
                       parent->path());
    return false;
  }
  if (parent && &parent->world() != world_) {
    world_->log().error("refused to parent {} under an object of another world", path());
    return false;
  }
  // The world pose must be read before the link changes, since it depends on the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = parent;
  // The object becomes the last sibling under its new parent.
  if (parent_) parent_->children_.push_back(this);
  touch_transform();
  if (keep_world_pose) {
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3::one();
    // World scale 4 under a parent scale of 2 stores 2. On an axis where the parent scale is zero,
    // the world value is stored undivided.
    local_scale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                    ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  bool was = active_in_hierarchy_;
  recompute_active(parent_ ? parent_->active_in_hierarchy_ : true);
  if (was != active_in_hierarchy_) world_->on_activation_changed(*this);
  return true;
}

// Follows a path such as "a/b" downwards, taking the first live child with each name and never
// backtracking to a namesake. Empty parts are skipped, so "a//b" works too, while "" and "/" give
// null. Inactive children are found as well.
SceneObject* SceneObject::find_child(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (SceneObject* k : cur->children_)
      if (!k->destroyed_ && k->name_ == part) { next = k; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
  if (!parent_) return "/" + name_;
  return parent_->path() + "/" + name_;
}

int SceneObject::sibling_index() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Nothing is cached: each level asks its parent for position, rotation and scale, so the cost
// grows faster than the depth.
Vec3 SceneObject::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat SceneObject::rotation() const {
  return parent_ ? (parent_->rotation() * local_rotation_).normalized() : local_rotation_;
}

Vec3 SceneObject::lossy_scale() const {
  return parent_ ? scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

Vec3 SceneObject::transform_point(Vec3 local) const {
  return position() + rotation() * scale(lossy_scale(), local);
}

Vec3 SceneObject::inverse_transform_point(Vec3 w) const {
  // Undoes transform_point in reverse order: translation, rotation, then scale. With an unrotated
  // parent at x = 10 and scale 2, world x = 14 gives local x = 2.
  Vec3 d = rotation().inverse() * (w - position());
  Vec3 s = lossy_scale();
  return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
}

void SceneObject::set_position(Vec3 p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  touch_transform();
}

void SceneObject::set_rotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  local_rotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
  touch_transform();
}

void SceneObject::rotate(Vec3 euler_degrees) {
  // Multiplying on the right turns the object about its own axes, not its parent's.
  set_local_rotation(local_rotation_ * euler(euler_degrees));
}

Component& SceneObject::add_component(const TypeInfo& type) {
  auto c = type.create();
  Component& ref = *c;
  // The owner is set before registration, so the world receives a component that already knows its
  // object. The reference survives the move below because only the owning pointer moves.
  ref.object_ = this;
  components_.push_back(std::move(c));
  world_->register_component(ref);
  return ref;
}

// Returns the first live match in the order added; a component of a derived type also matches.
Component* SceneObject::get_component(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyed() && type.matches(*c)) return c.get();
  return nullptr;
}

}  // namespace wy
