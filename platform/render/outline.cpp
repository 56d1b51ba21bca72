/*
 * Names the outline's colour and width for the type builder.
 */
#include "platform/render/outline.h"

namespace wy {

void Outline::describe(TypeBuilder<Outline>& t) {
  t.field("color", &Outline::color);
  t.field("width", &Outline::width);
}

}  // namespace wy
