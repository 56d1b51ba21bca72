#pragma once
// Click and value-change bindings of a widget. Two kinds, both by declared method name:
//  - persistent calls from scene data, held in declared list fields of the widget (target
//    object, component type, method, optional int or string argument), never changed by code;
//  - run-time bindings that code adds and removes; a handler is identified by (component
//    instance, method), adding it again makes a second binding, removing it removes all.
// Invoking runs a snapshot taken at that moment: persistent calls first, then run-time
// bindings in the order they were made, each once, whatever the handlers change meanwhile.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/value.h"

namespace wy {

// Views of a widget's declared persistent-call lists (parallel, by index).
struct PersistentCalls {
  const std::vector<ObjectRef>* objects = nullptr;
  const std::vector<std::string>* types = nullptr;    // "" or missing: first that declares it
  const std::vector<std::string>* methods = nullptr;
  const std::vector<int>* ints = nullptr;             // argument of int methods
  const std::vector<std::string>* strings = nullptr;  // argument of string methods
};

class UiEvent {
 public:
  // `dynamic`: the kind of value the widget passes (a slider's float); methods taking it
  // receive the value, others their fixed argument.
  explicit UiEvent(ArgKind dynamic = ArgKind::None) : dynamic_(dynamic) {}

  // False (logged) when the method is not declared or the argument does not fit it.
  bool add(Component& target, std::string_view method, Arg arg = {});
  // Removes every earlier binding of the handler, then appends one: a handler bound again
  // moves to the end instead of piling up.
  bool add_last(Component& target, std::string_view method, Arg arg = {});
  // Removes every run-time binding of (target, method); returns how many went.
  int remove(const Component& target, std::string_view method);
  void remove_all() { runtime_.clear(); }
  int count(const Component& target, std::string_view method) const;
  size_t size() const { return runtime_.size(); }

  // Runs the snapshot; `owner` is the widget (its world logs, its lifetime is watched).
  void invoke(Component& owner, const PersistentCalls& persistent, const Arg& value = {});

 private:
  struct Binding {
    Ref<Component> target;
    std::string method;
    Arg arg;
    bool dynamic = false;
  };
  std::vector<Binding> runtime_;
  ArgKind dynamic_;
};

// Declares a widget's five persistent-call list fields as <prefix>Objects, <prefix>Types,
// <prefix>Methods, <prefix>Ints, <prefix>Strings.
template <class T>
void describe_calls(TypeBuilder<T>& t, const std::string& prefix, std::vector<ObjectRef> T::*objects,
                    std::vector<std::string> T::*types, std::vector<std::string> T::*methods,
                    std::vector<int> T::*ints, std::vector<std::string> T::*strings) {
  t.field(prefix + "Objects", objects);
  t.field(prefix + "Types", types);
  t.field(prefix + "Methods", methods);
  t.field(prefix + "Ints", ints);
  t.field(prefix + "Strings", strings);
}

}  // namespace wy
