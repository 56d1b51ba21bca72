/*
 * Binds widget events to component methods by name and calls them. Adding a run-time binding
 * checks the method and its argument at once, while scene bindings are resolved afresh at each
 * invocation. Both kinds are copied into one list before the first call, because a handler may add
 * or remove bindings or destroy its target. Targets that died are skipped, and dead run-time
 * bindings are dropped afterwards.
 */
#include "platform/ui/ui_event.h"

#include <algorithm>

#include "platform/core/world.h"

namespace wy {
namespace {

// A given type name limits the search to that component, which must also declare the method. With
// an empty type, the first live component that declares it is taken, in component order.
Component* resolve(SceneObject& obj, std::string_view type, std::string_view method) {
  if (!type.empty()) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info) return nullptr;
    Component* c = obj.get_component(*info);
    return c && c->type().method(method) ? c : nullptr;
  }
  for (const auto& c : obj.components())
    if (!c->destroyed() && c->type().method(method)) return c.get();
  return nullptr;
}

// The scene lists may be absent or of different lengths; either gives null here, and the caller
// then uses a default.
template <class V> const typename V::value_type* at(const V* list, size_t i) {
  return list && i < list->size() ? &(*list)[i] : nullptr;
}

}  // namespace

bool UiEvent::add(Component& target, std::string_view method, Arg arg) {
  const MethodInfo* m = target.type().method(method);
  if (!m) {
    target.world().log().warn("binding: no method \"{}\" is declared on {}", method,
                              target.describe_location());
    return false;
  }
  // Passing a fixed argument turns the dynamic value off: on a float event, a float method added
  // without an argument gets the widget's value, but one added with 0.5 gets 0.5 each time.
  const bool dynamic = dynamic_ != ArgKind::None && m->arg == dynamic_ &&
                       std::holds_alternative<std::monostate>(arg);
  if (!dynamic && kind_of(arg) != m->arg) {
    target.world().log().warn("binding: method \"{}\" of {} takes {}, was given {}", method,
                              target.describe_location(), to_string(m->arg),
                              to_string(kind_of(arg)));
    return false;
  }
  runtime_.push_back({Ref<Component>(&target), std::string(method), std::move(arg), dynamic});
  return true;
}

bool UiEvent::add_last(Component& target, std::string_view method, Arg arg) {
  if (!add(target, method, std::move(arg))) return false;
  // Keep only the binding just made.
  const Component* t = &target;
  // Starts just below the new last entry, so with three bindings it visits 1, then 0. Going
  // downward keeps the remaining indexes valid after an erase.
  for (size_t i = runtime_.size() - 1; i-- > 0;)
    if (runtime_[i].target.get() == t && runtime_[i].method == method)
      runtime_.erase(runtime_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

int UiEvent::remove(const Component& target, std::string_view method) {
  const size_t before = runtime_.size();
  std::erase_if(runtime_, [&](const Binding& b) {
    return b.target.get() == &target && b.method == method;
  });
  return static_cast<int>(before - runtime_.size());
}

int UiEvent::count(const Component& target, std::string_view method) const {
  return static_cast<int>(std::count_if(runtime_.begin(), runtime_.end(), [&](const Binding& b) {
    return b.target.get() == &target && b.method == method;
  }));
}

void UiEvent::invoke(Component& owner, const PersistentCalls& p, const Arg& value) {
  struct Call {
    Ref<Component> target;
    std::string method;
    Arg arg;
  };
  std::vector<Call> calls;
  Log& log = owner.world().log();

  const size_t n = p.methods ? p.methods->size() : 0;
  for (size_t i = 0; i < n; ++i) {
    const std::string& method = (*p.methods)[i];
    const ObjectRef* objref = at(p.objects, i);
    SceneObject* obj = objref ? objref->get() : nullptr;
    const std::string* type = at(p.types, i);
    Component* c = obj ? resolve(*obj, type ? *type : std::string_view{}, method) : nullptr;
    if (!c) {
      log.warn("{}: scene binding {} (\"{}\") has no live target; skipped",
               owner.describe_location(), i, method);
      continue;
    }
    // Not null: resolve() returns only components that declare the method.
    const MethodInfo* m = c->type().method(method);
    Arg arg;
    if (dynamic_ != ArgKind::None && m->arg == dynamic_) {
      arg = value;
    } else if (m->arg == ArgKind::Int) {
      const int* v = at(p.ints, i);
      arg = v ? *v : 0;
    } else if (m->arg == ArgKind::String) {
      const std::string* v = at(p.strings, i);
      arg = v ? *v : std::string();
    } else if (m->arg != ArgKind::None) {
      log.warn("{}: scene binding {} (\"{}\") takes {}, which scene data cannot give; skipped",
               owner.describe_location(), i, method, to_string(m->arg));
      continue;
    }
    calls.push_back({Ref<Component>(c), method, std::move(arg)});
  }

  // Marks where run-time calls begin, since a dead scene target gives no reason to clean runtime_.
  const size_t first_runtime = calls.size();
  for (const Binding& b : runtime_) calls.push_back({b.target, b.method, b.dynamic ? value : b.arg});

  bool dead = false;
  // A handler may destroy the widget, and this event with it, so runtime_ is touched afterwards
  // only if the owner is still there.
  Ref<Component> self(&owner);
  for (size_t i = 0; i < calls.size(); ++i) {
    Component* c = calls[i].target.get();
    if (!c || c->destroyed()) {
      if (i >= first_runtime) dead = true;
      continue;
    }
    c->call_method(calls[i].method, calls[i].arg);
  }
  // Bindings whose component went away are dropped, unless the widget itself went too.
  if (dead && self.get())
    std::erase_if(runtime_, [](const Binding& b) {
      Component* c = b.target.get();
      return !c || c->destroyed();
    });
}

}  // namespace wy
