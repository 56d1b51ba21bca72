#pragma once
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"

namespace wy {

class SceneObject;
class World;

// Declares the component type, registered under its C++ name; pair it with
// `static void describe(TypeBuilder<T>&)`.
#define WY_COMPONENT(Type) WY_COMPONENT_NAMED(Type, #Type)

// The same, registered under `Name`: scene data, remote calls, saves and the tools meet the
// component by that string only, so the C++ name is free to read well.
#define WY_COMPONENT_NAMED(Type, Name)                                            \
 public:                                                                          \
  static constexpr const char* type_name() { return Name; }                       \
  const ::wy::TypeInfo& type() const override { return ::wy::type_info<Type>(); } \
                                                                                  \
 private:

class Component : public Lifetime {
 public:
  virtual ~Component();
  virtual const TypeInfo& type() const = 0;

  SceneObject& object() const { return *object_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and its object active in the hierarchy, and not destroyed.
  bool is_active_and_enabled() const;
  bool destroyed() const { return destroyed_; }
  std::string describe_location() const;  // "Type at /path"

  // Hooks. Each runs under the frame loop's guard: an escaping error is logged, not fatal.
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_first_tick() {}
  virtual void on_tick() {}
  virtual void on_late_tick() {}
  virtual void on_physics_tick() {}
  virtual void on_focus(bool) {}
  virtual void on_pause(bool) {}
  virtual void on_destroy() {}
  // Hooks of upper modules (trigger contacts and taps in physics, the interface pass in ui)
  // are interfaces of theirs a component type also derives from; see hook_cast.

  // Delayed and repeating calls of a declared method by name; they end with the component.
  void invoke(std::string_view method, float delay);
  void invoke_repeating(std::string_view method, float first_delay, float period);
  void cancel_invoke(std::string_view method);
  void cancel_invoke();
  bool is_invoking(std::string_view method) const;
  // Timed routines belong to the component: they end with it and stop when its object is
  // deactivated. The routine runs at once up to its first wait.
  RoutineHandle start_routine(Routine routine);
  void stop_routine(const RoutineHandle& h);
  void stop_all_routines();

  // Calls a declared method by name with a checked argument; false (logged) when undeclared
  // or the argument has the wrong shape.
  bool call_method(std::string_view method, const Arg& arg = {});

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool started_ = false;
  bool awake_ = false;
  bool live_ = false;  // last state reported through on_enable/on_disable
  uint64_t eligible_frame_ = 0;
  uint64_t seq_ = 0;
};

// Step 8 of the frame visits the components whose type derives from this, in creation order;
// the module owning that pass (ui) derives its listener interface from it and may run the
// pass more than once a frame (World::set_frame_pass_driver).
class FramePassHook {
 public:
  virtual ~FramePassHook() = default;
  virtual void run_frame_pass() = 0;
};

namespace detail {
int next_interface_id();
template <class I> int interface_id() {
  static const int id = next_interface_id();
  return id;
}
}  // namespace detail

// The component as interface I, or null. Whether a type implements I is asked once per type,
// so delivering a hook to many components that do not implement it stays cheap.
template <class I> I* hook_cast(Component& c) {
  const int id = detail::interface_id<I>();
  const auto& cache = c.type().interfaces();
  const uint8_t known = cache.get(id);
  if (known == 2) return nullptr;
  I* p = dynamic_cast<I*>(&c);
  if (known == 0) cache.set(id, p ? 1 : 2);
  return p;
}

template <class T> const TypeInfo& type_info() {
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name_ = T::type_name();
    i.factory_ = [] { return std::unique_ptr<Component>(new T()); };
    i.test_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if (!std::is_same_v<decltype(&T::on_tick), void (Component::*)()>) i.hooks_ |= hook_tick;
    if (!std::is_same_v<decltype(&T::on_late_tick), void (Component::*)()>) i.hooks_ |= hook_late_tick;
    if (!std::is_same_v<decltype(&T::on_physics_tick), void (Component::*)()>) i.hooks_ |= hook_physics_tick;
    if (std::is_base_of_v<FramePassHook, T>) i.hooks_ |= hook_frame_pass;
    if (!std::is_same_v<decltype(&T::on_first_tick), void (Component::*)()>) i.hooks_ |= hook_first_tick;
    TypeBuilder<T> b(i);
    T::describe(b);
    return i;
  }();
  return info;
}

namespace detail {
template <class T> const TypeInfo* type_ptr() { return &type_info<T>(); }
}  // namespace detail

}  // namespace wy
