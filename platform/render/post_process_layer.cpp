/*
 * Names the layer's profile string for the type builder.
 */
#include "platform/render/post_process_layer.h"

namespace wy {

void PostProcessLayer::describe(TypeBuilder<PostProcessLayer>& t) {
  t.field("profile", &PostProcessLayer::profile);
}

}  // namespace wy
