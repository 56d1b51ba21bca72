#pragma once
// Text input fields, plain and rich: text, value-changed and submit bindings, and activation
// for typing. Typing reaches only the active field, and only while it takes input.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace wy {

class TextField : public Component, public PointerHandler {
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: none

  const std::string& text() const { return text_; }
  // Fires value-changed when the text changes.
  void set_text(std::string t);
  void set_text_without_notify(std::string t);
  // Typing: appended at the end within the character limit.
  void type(std::string_view chars);
  // Ends the line: fires submit with the text, and leaves typing.
  void submit();

  void activate();    // ready for typing
  void deactivate();
  bool is_focused() const { return focused_; }
  bool takes_typing() const;

  UiEvent& on_value_changed() { return on_changed_; }
  UiEvent& on_submit() { return on_submit_; }

  void on_pointer_down(const PointerEvent&) override { activate(); }
  void on_create() override;
  void on_disable() override { deactivate(); }

 protected:
  template <class T> static void describe_field(TypeBuilder<T>& t) {
    t.field("text", static_cast<std::string T::*>(&TextField::text_));
    t.field("interactable", static_cast<bool T::*>(&TextField::interactable));
    t.field("characterLimit", static_cast<int T::*>(&TextField::characterLimit));
    describe_calls<T>(t, "onValueChanged", &T::changedObjects, &T::changedTypes,
                      &T::changedMethods, &T::changedInts, &T::changedStrings);
    describe_calls<T>(t, "onSubmit", &T::submitObjects, &T::submitTypes, &T::submitMethods,
                      &T::submitInts, &T::submitStrings);
  }
  std::string text_;
  std::vector<ObjectRef> changedObjects, submitObjects;
  std::vector<std::string> changedTypes, changedMethods, changedStrings;
  std::vector<std::string> submitTypes, submitMethods, submitStrings;
  std::vector<int> changedInts, submitInts;

 private:
  friend class UiSystem;
  std::string limited(std::string t) const;
  UiEvent on_changed_{ArgKind::String};
  UiEvent on_submit_{ArgKind::String};
  bool focused_ = false;
};

class InputField : public TextField {
  WY_COMPONENT(InputField)
 public:
  static void describe(TypeBuilder<InputField>& t) { describe_field(t); }
};

// Its text is rich-label markup; outside text typed into it stays as typed.
class RichInputField : public TextField {
  WY_COMPONENT(RichInputField)
 public:
  static void describe(TypeBuilder<RichInputField>& t) { describe_field(t); }
};

}  // namespace wy
