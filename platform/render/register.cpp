/*
 * Adds the render component types to the one TypeRegistry instance. Each type listed supplies a
 * static describe that names its fields, so a new entry needs one too.
 */
#include "platform/render/register.h"

#include "platform/render/light.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/minimap_overlay.h"
#include "platform/render/outline.h"
#include "platform/render/particle_effect.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/renderer.h"

namespace wy {

void register_render_types() {
  auto& r = TypeRegistry::instance();
  r.add<Light>();
  r.add<Renderer>();
  r.add<MeshHolder>();
  r.add<ParticleEffect>();
  r.add<Outline>();
  r.add<MinimapOverlay>();
  r.add<PostProcessLayer>();
}

}  // namespace wy
