/*
 * Implements the component calls that need the owning object or its world. Timed calls and
 * routines go to the world's scheduler with the component itself as owner, and a changed enabled
 * flag is passed on to the world. These calls follow object_ without a null check, so the
 * component must be attached to an object first.
 */
#include "platform/core/component.h"

#include <atomic>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace wy {

Component::~Component() = default;

// Hands out 0, 1, 2 and so on. The counter is atomic because the statics in interface_id for
// different interfaces may be initialised on different threads at once.
int detail::next_interface_id() {
  static std::atomic<int> next{0};
  return next.fetch_add(1);
}

std::unique_ptr<Component> TypeInfo::create() const { return factory_(); }

World& Component::world() const { return object_->world(); }

void Component::set_enabled(bool on) {
  if (on == enabled_) return;
  // Stored before update_live runs, so the world sees the new value when it looks at the
  // component.
  enabled_ = on;
  world().update_live(*this);
}

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroyed_ && object_->active_in_hierarchy();
}

std::string Component::describe_location() const {
  return type().name() + " at " + object_->path();
}

void Component::invoke(std::string_view method, float delay) {
  world().scheduler().invoke(*this, method, delay, 0, false);
}

void Component::invoke_repeating(std::string_view method, float first_delay, float period) {
  world().scheduler().invoke(*this, method, first_delay, period, true);
}

void Component::cancel_invoke(std::string_view method) { world().scheduler().cancel(*this, method); }
void Component::cancel_invoke() { world().scheduler().cancel_all(*this); }
bool Component::is_invoking(std::string_view method) const {
  return world().scheduler().is_invoking(*this, method);
}

RoutineHandle Component::start_routine(Routine routine) {
  return world().scheduler().start(*this, std::move(routine));
}
void Component::stop_routine(const RoutineHandle& h) { world().scheduler().stop(h); }
void Component::stop_all_routines() { world().scheduler().stop_all(*this); }

bool Component::call_method(std::string_view name, const Arg& arg) {
  const MethodInfo* m = type().method(name);
  if (!m) {
    world().log().warn("no method \"{}\" is declared on {}", name, describe_location());
    return false;
  }
  if (kind_of(arg) != m->arg) {
    world().log().warn("method \"{}\" of {} takes {}, was given {}", name, describe_location(),
                       to_string(m->arg), to_string(kind_of(arg)));
    return false;
  }
  // The true below means the call was made; the result of guard is not looked at.
  world().guard(this, m->name.c_str(), [&] { m->call(*this, arg); });
  return true;
}

}  // namespace wy
