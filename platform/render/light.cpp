/*
 * Names the light's intensity, range and colour for the type builder.
 */
#include "platform/render/light.h"

namespace wy {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("color", &Light::color);
}

}  // namespace wy
