#pragma once
// A slider: value clamped into [min, max]; value-changed fires on every change, also when
// code sets the value or a new min or max re-clamps it. A pointer sets it along its width.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace wy {

class Slider : public Component, public PointerHandler {
  WY_COMPONENT(Slider)
 public:
  static void describe(TypeBuilder<Slider>& t);

  bool interactable = true;

  float min_value() const { return minValue; }
  float max_value() const { return maxValue; }
  float value() const;  // always inside the range
  void set_value(float v);
  void set_value_without_notify(float v);
  // A range given backwards is taken as [smaller, larger].
  void set_min_value(float v);
  void set_max_value(float v);
  float normalized_value() const;

  UiEvent& on_value_changed() { return on_changed_; }

  void on_create() override;
  void on_pointer_down(const PointerEvent& e) override { follow(e); }
  void on_drag(const PointerEvent& e) override { follow(e); }

 private:
  float clamp_to_range(float v) const;
  void notify_if_changed(float before);
  void follow(const PointerEvent& e);
  float minValue = 0;
  float maxValue = 1;
  float value_ = 0;
  UiEvent on_changed_{ArgKind::Float};
  std::vector<ObjectRef> changedObjects;
  std::vector<std::string> changedTypes, changedMethods, changedStrings;
  std::vector<int> changedInts;
};

}  // namespace wy
