/*
 * Keeps a slider's value inside its range and fires value-changed when it really moves. The
 * setters that notify share one pattern: read the old value, apply the change, clamp, then
 * compare. Pointer input ends in set_value, so dragging obeys the same rules as code.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace wy {

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("interactable", &Slider::interactable);
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value_);
  describe_calls(t, "onValueChanged", &Slider::changedObjects, &Slider::changedTypes,
                 &Slider::changedMethods, &Slider::changedInts, &Slider::changedStrings);
}

void Slider::on_create() {
  value_ = clamp_to_range(value_);
  world().get<UiSystem>();
}

float Slider::clamp_to_range(float v) const {
  if (std::isnan(v)) v = minValue;
  // The bounds are sorted first, so a reversed slider with minValue 10 and maxValue 0 still clamps
  // to 0..10.
  return clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::value() const { return clamp_to_range(value_); }

void Slider::set_value_without_notify(float v) { value_ = clamp_to_range(v); }

void Slider::set_value(float v) {
  const float before = value();
  value_ = clamp_to_range(v);
  notify_if_changed(before);
}

void Slider::set_min_value(float v) {
  // Read before the bound changes, as value() clamps to the current range. With a range of 0..10
  // and a value of 3, raising the minimum to 5 moves the value to 5 and notifies; raising it to 2
  // does neither.
  const float before = value();
  minValue = v;
  value_ = clamp_to_range(before);
  notify_if_changed(before);
}

void Slider::set_max_value(float v) {
  const float before = value();
  maxValue = v;
  value_ = clamp_to_range(before);
  notify_if_changed(before);
}

void Slider::notify_if_changed(float before) {
  if (value_ == before) return;
  on_changed_.invoke(*this, {&changedObjects, &changedTypes, &changedMethods, &changedInts,
                             &changedStrings},
                     value_);
}

float Slider::normalized_value() const {
  // An empty range would divide by zero, so it reads as 0.
  if (maxValue == minValue) return 0;
  return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::follow(const PointerEvent& e) {
  if (!interactable) return;
  const Rect r = screen_rect_of(object());
  if (r.width <= 0) return;
  // For an area starting at x 100 and 200 wide, a pointer at 150 is a quarter along, which gives 2
  // on a range of 0..8. Past either end the value stops at the bound.
  set_value(lerp(minValue, maxValue, (e.position.x - r.x) / r.width));
}

}  // namespace wy
