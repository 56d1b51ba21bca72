#pragma once
// A world holds everything one client owns. Several worlds live in one process and tick one
// after another; nothing of one world is reachable from another.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/signal.h"

namespace wy {

// Steps of the frame at which services (networking, input, physics, scenes) do their work.
enum class Stage {
  network_receive,  // 1: incoming messages and service notices
  input,            // 2: input state for this frame, UI presses
  physics_step,     // 4: after the physics-tick hooks of one fixed step
  end_of_frame,     // 9: state streams and outgoing flush, after end-of-frame waits
  after_destroy,    // 9: after deferred destroys (a requested scene load)
};

// A per-world subsystem with work at fixed steps of the frame.
class Service {
 public:
  virtual ~Service() = default;
  virtual void stage(Stage) {}
};

struct WorldSettings {
  std::string name = "world";
  uint64_t seed = 1;
  ClockSettings clock{};
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& name() const { return settings_.name; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  float dt() const { return clock_.dt(); }
  double time() const { return clock_.time(); }
  uint64_t frame() const { return clock_.frame(); }
  Random& random() { return random_; }
  uint64_t seed() const { return settings_.seed; }  // what random() started from
  Log& log() { return log_; }
  Scheduler& scheduler() { return scheduler_; }

  // Objects.
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // Destroy: the object leaves lookups at once; its destroy hooks run at the end of the frame
  // with its hierarchy intact; then handles to it read unset.
  void destroy(SceneObject& obj, float delay = 0);
  void destroy(Component& c);
  // Destroys now, hooks included (scene unload, world teardown).
  void destroy_immediate(SceneObject& obj);
  void set_persistent(SceneObject& obj);
  // Clone with everything below it; references inside the hierarchy point at the clone's own.
  SceneObject& clone(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject& clone(const SceneObject& source, Vec3 position, Quat rotation,
                     SceneObject* parent = nullptr);
  // Builds objects without hooks, then wakes them (creation and enable hooks, in order). Used
  // by scene loading and cloning so that references are complete when the hooks run.
  void begin_batch();
  void end_batch();
  std::vector<SceneObject*> roots() const;  // not destroyed, in creation order
  size_t object_count() const;
  size_t component_count() const;

  // Lookups. Active objects only unless include_inactive; ties go to creation order.
  SceneObject* find_with_tag(std::string_view tag, bool include_inactive = false) const;
  std::vector<SceneObject*> find_all_with_tag(std::string_view tag, bool include_inactive = false) const;
  SceneObject* find(std::string_view name, bool include_inactive = false) const;
  // "/a/b" from the roots, or "a/b"; inactive objects included.
  SceneObject* find_path(std::string_view path) const;
  template <class T> T* find_component(bool include_inactive = false) const;
  template <class T> std::vector<T*> find_components(bool include_inactive = false) const;
  Component* find_component(const TypeInfo& type, bool include_inactive = false) const;

  // Layers: the name table comes from scene data.
  void set_layer_name(int layer, std::string name);
  int layer_from_name(std::string_view name) const;  // -1 when unknown
  const std::string& layer_name(int layer) const;

  // Per-world singletons: services (with stage work) and the game's "static" values.
  template <class T> T& get();
  template <class T> T* find() const;

  // Frame loop.
  void step(double measured_dt = -1);
  void run_frames(int n) { for (int i = 0; i < n; ++i) step(); }
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  // Focus and pause changes reach every active component (from the input pass).
  void notify_focus(bool focus);
  void notify_pause(bool paused);
  // Step 8 runs the frame pass (FramePassHook) once, or as often as the installed driver
  // calls the function it is given (ui runs it once per queued interface event, then once
  // to repaint). Null restores the single pass.
  using FramePassDriver = std::function<void(const std::function<void()>& run_pass)>;
  void set_frame_pass_driver(FramePassDriver driver) { frame_pass_driver_ = std::move(driver); }

  // Each component as it joins the world, before its creation hook, in creation order: a
  // service that serves components by an interface they implement connects them here.
  Signal<Component&>& component_added() { return component_added_; }

  // Runs f as a hook of c: an escaping error is logged with the type and path, not fatal.
  template <class F> void guard(Component* c, const char* hook, F&& f);
  // Frame-time statistics of headless runs.
  uint64_t hook_errors() const { return hook_errors_; }

 private:
  friend class SceneObject;
  friend class Component;
  struct Slot {
    std::unique_ptr<void, void (*)(void*)> ptr{nullptr, nullptr};
    Service* service = nullptr;
  };
  void register_component(Component& c);
  void wake(Component& c);
  void on_activation_changed(SceneObject& obj);
  void update_live(Component& c);
  void index_add(std::unordered_map<std::string, std::vector<SceneObject*>>& idx,
                 const std::string& key, SceneObject* o);
  void index_remove(std::unordered_map<std::string, std::vector<SceneObject*>>& idx,
                    const std::string& key, SceneObject* o);
  void tag_changed(SceneObject& o, const std::string& old_tag);
  void name_changed(SceneObject& o, const std::string& old_name);
  void mark_destroyed(SceneObject& o);
  void free_object(SceneObject* o);
  void run_destroy_hooks(SceneObject& o);
  void flush_destroys();
  void run_stage(Stage s);
  template <class F> void run_list(std::vector<Component*>& list, const char* hook, F&& f);
  void compact_lists();

  WorldSettings settings_;
  Log log_;
  Clock clock_;
  Random random_;
  Scheduler scheduler_;
  uint64_t next_seq_ = 1;
  uint64_t transform_clock_ = 0;  // source of SceneObject transform stamps
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::unordered_map<std::string, std::vector<SceneObject*>> by_tag_;
  std::unordered_map<std::string, std::vector<SceneObject*>> by_name_;
  std::vector<Component*> all_components_;  // creation order
  std::vector<Component*> first_tick_, tick_, late_tick_, physics_tick_, frame_pass_;
  bool lists_dirty_ = false;
  std::vector<SceneObject*> destroy_queue_;
  std::vector<Component*> component_destroy_queue_;
  struct DelayedDestroy { Ref<SceneObject> obj; double due; };
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<std::pair<std::type_index, Slot>> singletons_;
  std::vector<Service*> services_;
  std::array<std::string, 32> layer_names_;
  FramePassDriver frame_pass_driver_;
  int batch_depth_ = 0;
  std::vector<Ref<Component>> batch_;  // handles: a creation hook may destroy a later member
  bool quit_requested_ = false;
  bool tearing_down_ = false;
  uint64_t hook_errors_ = 0;
  Signal<Component&> component_added_;
};

template <class T> T& World::get() {
  for (auto& [t, slot] : singletons_)
    if (t == std::type_index(typeid(T))) return *static_cast<T*>(slot.ptr.get());
  T* p;
  if constexpr (std::is_constructible_v<T, World&>) p = new T(*this);
  else p = new T();
  Slot slot;
  slot.ptr = std::unique_ptr<void, void (*)(void*)>(p, [](void* q) { delete static_cast<T*>(q); });
  if constexpr (std::is_base_of_v<Service, T>) {
    slot.service = p;
    services_.push_back(p);
  }
  singletons_.emplace_back(std::type_index(typeid(T)), std::move(slot));
  return *p;
}

template <class T> T* World::find() const {
  for (auto& [t, slot] : singletons_)
    if (t == std::type_index(typeid(T))) return static_cast<T*>(slot.ptr.get());
  return nullptr;
}

template <class F> void World::guard(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ++hook_errors_;
    log_.error("{} in {}: {}", hook, c ? c->describe_location() : std::string("world"), e.what());
  } catch (...) {
    ++hook_errors_;
    log_.error("{} in {}: unknown error", hook, c ? c->describe_location() : std::string("world"));
  }
}

template <class T> T* World::find_component(bool include_inactive) const {
  for (Component* c : all_components_)
    if (c && !c->destroyed() && (include_inactive || c->object().active_in_hierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T> std::vector<T*> World::find_components(bool include_inactive) const {
  std::vector<T*> out;
  for (Component* c : all_components_)
    if (c && !c->destroyed() && (include_inactive || c->object().active_in_hierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

}  // namespace wy
