#pragma once
// A button: an interactable flag, an image that is its hit target, and click bindings from
// scene data and from code (see ui_event.h for the binding rules).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace wy {

class Button : public Component, public PointerHandler {
  WY_COMPONENT(Button)
 public:
  static void describe(TypeBuilder<Button>& t);

  bool interactable = true;
  Ref<Image> image;  // the hit target; unset: the image on the button's own object

  // Run-time click bindings by declared method name.
  bool add_listener(Component& target, std::string_view method, Arg arg = {}) {
    return on_click_.add(target, method, std::move(arg));
  }
  bool add_listener_last(Component& target, std::string_view method, Arg arg = {}) {
    return on_click_.add_last(target, method, std::move(arg));
  }
  int remove_listener(const Component& target, std::string_view method) {
    return on_click_.remove(target, method);
  }
  void remove_all_listeners() { on_click_.remove_all(); }
  int listener_count(const Component& target, std::string_view method) const {
    return on_click_.count(target, method);
  }
  size_t listener_count() const { return on_click_.size(); }
  size_t scene_binding_count() const { return onClickMethods.size(); }

  Image* target_image() const;
  // The press-reach rule: the object active in the hierarchy, every enclosing canvas enabled,
  // not faded out, the button enabled and interactable, its image set and enabled.
  bool reachable() const { return why_unreachable() == nullptr; }
  // Which part of the rule fails first, or null when the press reaches.
  const char* why_unreachable() const;
  // Runs the bindings held now, without the reach rule (code acting for the button).
  void click();
  // A press as a finger makes it: runs the bindings only when reachable; returns that.
  bool press();

  void on_create() override;
  bool takes_drags() const override { return false; }

 private:
  PersistentCalls persistent() const;
  UiEvent on_click_;
  std::vector<ObjectRef> onClickObjects;
  std::vector<std::string> onClickTypes;
  std::vector<std::string> onClickMethods;
  std::vector<int> onClickInts;
  std::vector<std::string> onClickStrings;
};

}  // namespace wy
