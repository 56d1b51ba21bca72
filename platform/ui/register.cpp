/*
 * Adds the UI component types to the shared TypeRegistry in one call.
 */
#include "platform/ui/register.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/state_fade.h"

namespace wy {

// The shared bases Graphic and TextField are not added, only the types built on them; a new UI
// component needs a line here as well as its own describe.
void register_ui_types() {
  auto& r = TypeRegistry::instance();
  r.add<Canvas>();
  r.add<FadeGroup>();
  r.add<UiRect>();
  r.add<Image>();
  r.add<Button>();
  r.add<Label>();
  r.add<RichLabel>();
  r.add<InputField>();
  r.add<RichInputField>();
  r.add<Slider>();
  r.add<Joystick>();
  r.add<ScrollView>();
  r.add<DragEvents>();
  r.add<StateFade>();
}

}  // namespace wy
