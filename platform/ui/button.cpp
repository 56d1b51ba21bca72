/*
 * Ties a clickable UI element to its image and to the calls that scene data lists for it. press
 * fires only when the button is reachable, while click fires regardless.
 */
#include "platform/ui/button.h"

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace wy {

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable).saved();
  t.field("image", &Button::image);
  describe_calls(t, "onClick", &Button::onClickObjects, &Button::onClickTypes,
                 &Button::onClickMethods, &Button::onClickInts, &Button::onClickStrings);
}

void Button::on_create() {
  // An image set beforehand is kept; otherwise the one on the button's own object is used.
  if (!image) image = Ref<Image>(object().get_component<Image>());
  world().get<UiSystem>();
}

Image* Button::target_image() const { return image.get(); }

// Returns the first obstacle found, or null when there is none. The destroyed test leads because
// later ones use object().
const char* Button::why_unreachable() const {
  if (destroyed()) return "destroyed";
  if (!object().active_in_hierarchy()) return "object inactive";
  if (!canvas_shown(object())) return "no enabled canvas";
  if (effective_opacity(object()) <= 0) return "faded out";
  if (!enabled()) return "button disabled";
  if (!interactable) return "not interactable";
  const Image* img = image.get();
  if (!img) return "no image";
  if (!img->is_active_and_enabled()) return "image disabled";
  return nullptr;
}

PersistentCalls Button::persistent() const {
  return {&onClickObjects, &onClickTypes, &onClickMethods, &onClickInts, &onClickStrings};
}

void Button::click() { on_click_.invoke(*this, persistent()); }

bool Button::press() {
  if (!reachable()) return false;
  click();
  return true;
}

}  // namespace wy
