/*
 * Creates, clones, looks up and destroys the objects of one world and drives its frame. A
 * component goes from registered to awake to live, and step ticks only live ones, in a fixed order
 * with physics, services and scheduled work. Hooks can add or destroy things while lists are being
 * walked, so destruction marks first and frees in flush_destroys, which leaves nulls in the hook
 * lists until compact_lists closes the gaps. The name and tag indexes are kept in creation order,
 * which decides which of several matches a lookup returns.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace wy {

namespace {
// A frame time from settings is refused like any other invalid value: NaN would stop game
// time for good, and a frame above the cap would be cut short without a word.
ClockSettings checked(ClockSettings s, Log& log) {
  const ClockSettings fallback;
  // The cap is settled first, because the frame time is then compared with it.
  if (!std::isfinite(s.max_frame_time) || s.max_frame_time <= 0) {
    log.error("clock: frame time cap {} refused; using {} s", s.max_frame_time, fallback.max_frame_time);
    s.max_frame_time = fallback.max_frame_time;
  }
  if (!std::isfinite(s.frame_time) || s.frame_time <= 0) {
    log.error("clock: frame time {} refused; using {} s", s.frame_time, fallback.frame_time);
    s.frame_time = fallback.frame_time;
  } else if (s.frame_time > s.max_frame_time) {
    log.warn("clock: frame time {} s is above the cap of {} s; frames are cut to the cap", s.frame_time, s.max_frame_time);
  }
  return s;
}
}  // namespace

// Members are initialised in the order of their declaration, so settings_ and log_ must stay
// declared before clock_, which reads the first and logs to the second.
World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.name),
      clock_(checked(settings_.clock, log_)),
      random_(settings_.seed),
      scheduler_(*this) {
  layer_names_[0] = "Default";
}

World::~World() {
  tearing_down_ = true;
  // Only roots are queued, since an object's hooks and its freeing take its descendants along;
  // roots already in the queue are left alone.
  for (auto& o : objects_)
    if (o && !o->parent_ && !o->queued_for_destroy_) {
      mark_destroyed(*o);
      o->queued_for_destroy_ = true;
      destroy_queue_.push_back(o.get());
    }
  flush_destroys();
  objects_.clear();
  // Services and statics go in reverse order of creation.
  services_.clear();
  while (!singletons_.empty()) singletons_.pop_back();
}

// ---------------------------------------------------------------- objects

SceneObject& World::create_object(std::string name, SceneObject* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), next_seq_++));
  SceneObject& o = *obj;
  objects_.push_back(std::move(obj));
  index_add(by_name_, o.name_, &o);
  index_add(by_tag_, o.tag_, &o);
  if (parent) o.set_parent(parent, false);
  return o;
}

void World::register_component(Component& c) {
  // Objects and components draw on the same counter, so the numbers order both by creation.
  c.seq_ = next_seq_++;
  all_components_.push_back(&c);
  unsigned h = c.type().hooks();
  if (h & hook_first_tick) first_tick_.push_back(&c);
  if (h & hook_tick) tick_.push_back(&c);
  if (h & hook_late_tick) late_tick_.push_back(&c);
  if (h & hook_physics_tick) physics_tick_.push_back(&c);
  if (h & hook_frame_pass) frame_pass_.push_back(&c);
  // Ticks start in the next frame at the earliest; update_live sets this again on each enabling.
  c.eligible_frame_ = frame() + 1;
  component_added_.emit(c);
  // Inside a batch the wake waits for end_batch, so clone can fill in the fields before on_create
  // sees them.
  if (batch_depth_ > 0) batch_.emplace_back(&c);
  else wake(c);
}

void World::wake(Component& c) {
  if (c.awake_ || c.destroyed_) return;
  c.awake_ = true;
  // Runs even while the object is inactive; on_enable waits until update_live finds it active.
  guard(&c, "on_create", [&] { c.on_create(); });
  update_live(c);
}

void World::begin_batch() { ++batch_depth_; }

void World::end_batch() {
  // Batches nest, and only the outermost end wakes anything.
  if (--batch_depth_ > 0) return;
  auto batch = std::move(batch_);
  batch_.clear();
  for (const Ref<Component>& r : batch)
    if (Component* c = r.get(); c && !c->object().destroyed()) wake(*c);
}

void World::update_live(Component& c) {
  if (!c.awake_) return;
  bool live = c.enabled_ && !c.destroyed_ && c.object_->active_in_hierarchy();
  if (live == c.live_) return;
  // Set before the hook, so a nested call from inside it sees the new state and does not run the
  // hook twice.
  c.live_ = live;
  if (live) {
    c.eligible_frame_ = frame() + 1;
    guard(&c, "on_enable", [&] { c.on_enable(); });
  } else {
    guard(&c, "on_disable", [&] { c.on_disable(); });
  }
}

void World::on_activation_changed(SceneObject& obj) {
  // Collected before any hook runs, so hooks can change the hierarchy without disturbing the walk.
  std::vector<Component*> comps;
  obj.visit([&](SceneObject& o) {
    for (auto& c : o.components_) comps.push_back(c.get());
  });
  for (Component* c : comps) {
    // Routines end when the object becomes inactive; calls scheduled by name are left pending.
    if (!c->object_->active_in_hierarchy()) scheduler_.stop_all(*c);
    update_live(*c);
  }
}

void World::index_add(std::unordered_map<std::string, std::vector<SceneObject*>>& idx,
                      const std::string& key, SceneObject* o) {
  auto& v = idx[key];
  // Kept sorted by creation number, so lookups meet the oldest match first.
  auto it = std::lower_bound(v.begin(), v.end(), o, [](SceneObject* a, SceneObject* b) {
    return a->seq_ < b->seq_;
  });
  v.insert(it, o);
}

void World::index_remove(std::unordered_map<std::string, std::vector<SceneObject*>>& idx,
                         const std::string& key, SceneObject* o) {
  auto found = idx.find(key);
  if (found == idx.end()) return;
  auto& v = found->second;
  auto it = std::lower_bound(v.begin(), v.end(), o, [](SceneObject* a, SceneObject* b) {
    return a->seq_ < b->seq_;
  });
  if (it != v.end() && *it == o) v.erase(it);
  // Empty entries are dropped so that names no longer in use do not pile up in the map.
  if (v.empty()) idx.erase(found);
}

void World::tag_changed(SceneObject& o, const std::string& old_tag) {
  // The object already carries the new tag, so the old one has to be passed in to find its entry.
  index_remove(by_tag_, old_tag, &o);
  index_add(by_tag_, o.tag_, &o);
}

void World::name_changed(SceneObject& o, const std::string& old_name) {
  index_remove(by_name_, old_name, &o);
  index_add(by_name_, o.name_, &o);
}

void World::set_persistent(SceneObject& obj) {
  if (obj.parent_) {
    log_.warn("only root objects can persist across scene loads: {}", obj.path());
    return;
  }
  obj.persistent_ = true;
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->parent_ && !o->destroyed_) out.push_back(o.get());
  return out;
}

size_t World::object_count() const {
  size_t n = 0;
  for (const auto& o : objects_) n += o && !o->destroyed_;
  return n;
}

size_t World::component_count() const {
  size_t n = 0;
  for (Component* c : all_components_) n += c && !c->destroyed_;
  return n;
}

// ---------------------------------------------------------------- clone

namespace {
struct CloneMaps {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

// Redirects a reference to the copy when its target was cloned too and leaves other references as
// they are; lists are handled element by element. If a crate's component points at the crate's own
// lid and at a door outside, the clone points at its own lid and at the same door.
Value remap(const Value& v, const CloneMaps& m) {
  if (const auto* o = std::get_if<ObjectRef>(&v)) {
    auto it = m.objects.find(o->get());
    return it != m.objects.end() ? Value(ObjectRef(it->second)) : v;
  }
  if (const auto* c = std::get_if<ComponentRef>(&v)) {
    auto it = m.components.find(c->get());
    return it != m.components.end() ? Value(ComponentRef(it->second)) : v;
  }
  if (const auto* l = std::get_if<ValueList>(&v)) {
    ValueList out;
    out.reserve(l->size());
    for (const auto& e : *l) out.push_back(remap(e, m));
    return out;
  }
  return v;
}
}  // namespace

// Works in three passes: copy the tree with its components, attach the root, then copy the field
// values. Fields come last because one may refer to an object that the walk reaches later, and
// remap needs the finished maps.
SceneObject& World::clone(const SceneObject& source, SceneObject* parent) {
  CloneMaps maps;
  begin_batch();
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<SceneObject&(const SceneObject&, SceneObject*, bool)> copy =
      [&](const SceneObject& src, SceneObject* into, bool is_root) -> SceneObject& {
    // Cloning Crate with a child Lid gives Crate(Clone) with a child Lid.
    SceneObject& dst = create_object(is_root ? src.name_ + "(Clone)" : src.name_, nullptr);
    dst.tag_ = "Untagged";
    dst.set_tag(src.tag_);
    dst.layer_ = src.layer_;
    dst.local_position_ = src.local_position_;
    dst.local_rotation_ = src.local_rotation_;
    dst.local_scale_ = src.local_scale_;
    dst.touch_transform();
    dst.active_self_ = src.active_self_;
    if (into) {
      dst.parent_ = into;
      into->children_.push_back(&dst);
    }
    dst.recompute_active(into ? into->active_in_hierarchy_ : true);
    maps.objects[&src] = &dst;
    for (const auto& c : src.components_) {
      // Parts already marked destroyed are not copied, so references to them are not redirected.
      if (c->destroyed_) continue;
      Component& nc = dst.add_component(c->type());
      nc.enabled_ = c->enabled_;
      maps.components[c.get()] = &nc;
      pairs.emplace_back(c.get(), &nc);
    }
    for (SceneObject* k : src.children_)
      if (!k->destroyed_) copy(*k, &dst, false);
    return dst;
  };
  // The root joins its parent only once the copy is complete: the parent may lie inside the
  // source, whose hierarchy the copy walks.
  SceneObject& root = copy(source, nullptr, true);
  if (parent) {
    root.parent_ = parent;
    parent->children_.push_back(&root);
    root.recompute_active(parent->active_in_hierarchy_);
  }
  for (auto& [src, dst] : pairs)
    for (const auto& f : src->type().fields()) f.set(*dst, remap(f.get(*src), maps));
  end_batch();
  return root;
}

SceneObject& World::clone(const SceneObject& source, Vec3 position, Quat rotation,
                          SceneObject* parent) {
  // Place the root before any hook of the clone runs.
  begin_batch();
  // Starting from no batch, the depth is 1 here and 2 inside the inner clone; its end_batch goes
  // back to 1 and wakes nothing.
  SceneObject& root = clone(source, parent);
  root.set_position(position);
  root.set_rotation(rotation);
  end_batch();
  return root;
}

// ---------------------------------------------------------------- destroy

void World::destroy(SceneObject& obj, float delay) {
  if (obj.destroyed_) return;
  if (delay > 0) {
    // Held by Ref, since the object may be gone before the time comes.
    delayed_destroys_.push_back({Ref<SceneObject>(&obj), time() + delay});
    return;
  }
  mark_destroyed(obj);
  obj.queued_for_destroy_ = true;
  destroy_queue_.push_back(&obj);
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  // Marked now, so ticks skip it at once; its hooks run in the next flush.
  c.destroyed_ = true;
  component_destroy_queue_.push_back(&c);
}

void World::destroy_immediate(SceneObject& obj) {
  destroy(obj);
  // Flushes everything queued so far, not only obj, and may run inside a hook.
  flush_destroys();
}

void World::mark_destroyed(SceneObject& o) {
  // The components are not marked here, which is why the tick loops also test the object's flag.
  o.visit([](SceneObject& x) { x.destroyed_ = true; });
}

void World::run_destroy_hooks(SceneObject& o) {
  // The parent's hooks run first, with the whole hierarchy still in place.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // A component gets on_disable only if it is live, and on_destroy only if it has been woken.
    if (c->live_) {
      c->live_ = false;
      guard(c, "on_disable", [&] { c->on_disable(); });
    }
    if (c->awake_) {
      c->awake_ = false;  // once: its object, an ancestor and itself may all be queued
      guard(c, "on_destroy", [&] { c->on_destroy(); });
    }
    c->destroyed_ = true;
  }
  auto kids = o.children_;
  for (SceneObject* k : kids) run_destroy_hooks(*k);
}

void World::free_object(SceneObject* o) {
  for (SceneObject* k : o->children_) free_object(k);
  for (auto& c : o->components_) {
    // Calls and routines are ended before the component is deleted, since a routine's frame may
    // hold references to it.
    scheduler_.cancel_all(*c);
    scheduler_.stop_all(*c);
    c->end_lifetime();
  }
  index_remove(by_name_, o->name_, o);
  index_remove(by_tag_, o->tag_, o);
  o->end_lifetime();
  auto it = std::lower_bound(objects_.begin(), objects_.end(), o->seq_,
                             [](const std::unique_ptr<SceneObject>& a, uint64_t seq) {
                               return a ? a->seq_ < seq : true;
                             });
  // Nulls left by earlier frees break the ordering the search relies on; fall back to a scan.
  if (it == objects_.end() || it->get() != o)
    it = std::find_if(objects_.begin(), objects_.end(),
                      [o](const std::unique_ptr<SceneObject>& a) { return a.get() == o; });
  o->children_.clear();
  o->components_.clear();
  // The slot is emptied, not erased; flush_destroys removes all empty slots in one pass.
  if (it != objects_.end()) it->reset();
}

void World::flush_destroys() {
  // Hooks run for all that is queued before this flush frees anything, so a hook can still read
  // the other objects going with it.
  std::vector<SceneObject*> objs;
  std::vector<Component*> comps;
  // Destroy hooks may destroy more; bounded so a hook that always re-destroys cannot hang.
  for (int round = 0; round < 64 && (!destroy_queue_.empty() || !component_destroy_queue_.empty());
       ++round) {
    // Taking the queue leaves it empty for what the hooks destroy: if A's hook destroys B, B is
    // handled in the next round.
    auto q = std::move(destroy_queue_);
    destroy_queue_.clear();
    auto cq = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    // An object queued with one of its ancestors gets its hooks from the ancestor's, after it.
    const std::unordered_set<SceneObject*> queued(q.begin(), q.end());
    for (SceneObject* o : q) {
      bool under_queued = false;
      for (SceneObject* p = o->parent_; p && !under_queued; p = p->parent_)
        under_queued = queued.count(p) > 0;
      if (!under_queued) run_destroy_hooks(*o);
      objs.push_back(o);
    }
    for (Component* c : cq) {
      // The flags keep the hooks from running twice when the component's object was queued as
      // well.
      if (c->live_) {
        c->live_ = false;
        guard(c, "on_disable", [&] { c->on_disable(); });
      }
      if (c->awake_) {
        c->awake_ = false;
        guard(c, "on_destroy", [&] { c->on_destroy(); });
      }
      comps.push_back(c);
    }
  }
  if (objs.empty() && comps.empty()) return;
  // This may run inside a hook (an immediate destroy), while the frame walks these lists by
  // index: entries are cleared in place and the lists compacted between frames.
  for (auto* list : {&all_components_, &first_tick_, &tick_, &late_tick_, &physics_tick_, &frame_pass_})
    for (Component*& c : *list)
      if (c && c->destroyed_) {
        c = nullptr;
        lists_dirty_ = true;
      }
  for (Component* c : comps) {
    // Single components go before objects, because freeing an object deletes its components and c
    // would dangle.
    auto& v = c->object_->components_;
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    if (it == v.end()) continue;  // its object went in this flush as well
    scheduler_.cancel_all(*c);
    scheduler_.stop_all(*c);
    c->end_lifetime();
    v.erase(it);
  }
  std::unordered_set<SceneObject*> freed;
  for (SceneObject* o : objs) {
    // Tested before o is read, because o may have been freed along with an ancestor.
    if (freed.count(o)) continue;
    bool inside_other = false;
    for (SceneObject* p = o->parent_; p; p = p->parent_)
      if (std::find(objs.begin(), objs.end(), p) != objs.end()) inside_other = true;
    if (inside_other) continue;  // freed with its destroyed ancestor
    // A surviving parent must drop the child, or its list would keep a pointer to freed memory.
    if (o->parent_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::find(sib.begin(), sib.end(), o));
      o->parent_ = nullptr;
    }
    o->visit([&](SceneObject& x) { freed.insert(&x); });
    free_object(o);
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& p) { return !p; });
}

void World::compact_lists() {
  // Called by step where none of its lists is being walked, since closing the gaps shifts the
  // indexes.
  if (!lists_dirty_) return;
  lists_dirty_ = false;
  for (auto* list : {&all_components_, &first_tick_, &tick_, &late_tick_, &physics_tick_, &frame_pass_})
    std::erase(*list, nullptr);
}

// ---------------------------------------------------------------- lookups

SceneObject* World::find_with_tag(std::string_view tag, bool include_inactive) const {
  auto it = by_tag_.find(std::string(tag));
  if (it == by_tag_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (!o->destroyed_ && (include_inactive || o->active_in_hierarchy())) return o;
  return nullptr;
}

std::vector<SceneObject*> World::find_all_with_tag(std::string_view tag, bool include_inactive) const {
  std::vector<SceneObject*> out;
  auto it = by_tag_.find(std::string(tag));
  if (it == by_tag_.end()) return out;
  for (SceneObject* o : it->second)
    if (!o->destroyed_ && (include_inactive || o->active_in_hierarchy())) out.push_back(o);
  return out;
}

SceneObject* World::find(std::string_view name, bool include_inactive) const {
  // A slash makes it a path, which also finds inactive objects whatever the flag says.
  if (name.find('/') != std::string_view::npos) return find_path(name);
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (!o->destroyed_ && (include_inactive || o->active_in_hierarchy())) return o;
  return nullptr;
}

SceneObject* World::find_path(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // UI/Panel/Ok gives UI as the first part and leaves Panel/Ok for find_child; without a slash the
  // whole string is the first part.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->parent_ || o->destroyed_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) return o.get();
    // Several roots may share the name, so a failed descent goes on to the next one.
    if (SceneObject* c = o->find_child(path.substr(slash + 1))) return c;
  }
  return nullptr;
}

Component* World::find_component(const TypeInfo& type, bool include_inactive) const {
  for (Component* c : all_components_)
    if (c && !c->destroyed_ && (include_inactive || c->object_->active_in_hierarchy()) &&
        type.matches(*c))
      return c;
  return nullptr;
}

void World::set_layer_name(int layer, std::string name) {
  if (layer >= 0 && layer < 32) layer_names_[layer] = std::move(name);
}

int World::layer_from_name(std::string_view name) const {
  // An empty name matches nothing; otherwise it would return the first layer without a name.
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && layer_names_[i] == name) return i;
  return -1;
}

const std::string& World::layer_name(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < 32 ? layer_names_[layer] : none;
}

// ---------------------------------------------------------------- frame loop

void World::run_stage(Stage s) {
  auto services = services_;
  for (Service* svc : services) guard(nullptr, "service", [&] { svc->stage(s); });
}

template <class F> void World::run_list(std::vector<Component*>& list, const char* hook, F&& f) {
  // Iterate a snapshot by index: components added meanwhile start next frame, and
  // destroyed ones stay allocated until the end of the frame.
  const size_t n = list.size();
  const uint64_t now = frame();
  for (size_t i = 0; i < n; ++i) {
    // Read from the list each time: an immediate destroy in a hook may have put null here.
    Component* c = list[i];
    // A component enabled in frame 7 has eligible_frame_ 8 and is passed over for the rest of
    // frame 7.
    if (!c || !c->live_ || c->destroyed_ || c->object_->destroyed_ || now < c->eligible_frame_) continue;
    guard(c, hook, [&] { f(*c); });
  }
}

void World::step(double measured_dt) {
  compact_lists();
  int physics_steps = clock_.begin_frame(measured_dt);
  scheduler_.begin_frame();
  const uint64_t now = frame();

  run_stage(Stage::network_receive);  // 1
  run_stage(Stage::input);            // 2

  {  // 3: first ticks, in creation order
    const size_t n = first_tick_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = first_tick_[i];
      // A component that is not live yet stays in the list and gets its first tick in a later
      // frame.
      if (!c || c->started_ || !c->live_ || c->destroyed_ || c->object_->destroyed_ ||
          now < c->eligible_frame_)
        continue;
      c->started_ = true;
      guard(c, "on_first_tick", [&] { c->on_first_tick(); });
    }
    std::erase_if(first_tick_, [](Component* c) { return c && c->started_; });
  }

  for (int s = 0; s < physics_steps; ++s) {  // 4
    clock_.set_in_physics(true);
    run_list(physics_tick_, "on_physics_tick", [](Component& c) { c.on_physics_tick(); });
    run_stage(Stage::physics_step);
    clock_.set_in_physics(false);
  }

  run_list(tick_, "on_tick", [](Component& c) { c.on_tick(); });  // 5
  scheduler_.run_due();                                            // 6
  run_list(late_tick_, "on_late_tick", [](Component& c) { c.on_late_tick(); });  // 7

  {  // 8: the frame pass, as often as its driver asks
    const std::function<void()> pass = [this] {
      run_list(frame_pass_, "on_gui", [](Component& c) {
        if (auto* h = hook_cast<FramePassHook>(c)) h->run_frame_pass();
      });
    };
    if (frame_pass_driver_) frame_pass_driver_(pass);
    else pass();
  }

  // 9: end of frame
  scheduler_.run_end_of_frame();
  run_stage(Stage::end_of_frame);
  if (!delayed_destroys_.empty()) {
    // Moved out so that entries not yet due can be put back during the loop.
    auto pending = std::move(delayed_destroys_);
    delayed_destroys_.clear();
    for (auto& d : pending) {
      SceneObject* o = d.obj.get();
      if (!o) continue;
      // With a delay of 1 asked for at time 10, the object goes at the end of the first frame
      // whose time is at least about 10.99999.
      if (d.due <= time() + 1e-5) destroy(*o);
      else delayed_destroys_.push_back(std::move(d));
    }
  }
  flush_destroys();
  run_stage(Stage::after_destroy);
  compact_lists();
}

void World::notify_focus(bool focus) {
  // By index: a hook may create components (they wait for the next notice) or destroy some.
  const size_t n = all_components_.size();
  // The test is live_, not eligible_frame_, so a component enabled in this frame is told as well.
  for (size_t i = 0; i < n; ++i)
    if (Component* c = all_components_[i]; c && c->live_ && !c->destroyed_)
      guard(c, "on_focus", [&] { c->on_focus(focus); });
}

void World::notify_pause(bool paused) {
  // By index: a hook may create components (they wait for the next notice) or destroy some.
  const size_t n = all_components_.size();
  // Components that are not live miss the notice and are not told later by this code.
  for (size_t i = 0; i < n; ++i)
    if (Component* c = all_components_[i]; c && c->live_ && !c->destroyed_)
      guard(c, "on_pause", [&] { c->on_pause(paused); });
}

}  // namespace wy
