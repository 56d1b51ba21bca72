/*
 * Names the overlay's full-screen flag for the type builder.
 */
#include "platform/render/minimap_overlay.h"

namespace wy {

void MinimapOverlay::describe(TypeBuilder<MinimapOverlay>& t) {
  t.field("fullScreen", &MinimapOverlay::fullScreen);
}

}  // namespace wy
