/*
 * Adds the animation, sound, rendering and camera component types to the shared type registry in
 * one call. Materials and quality settings are not components and so have no entry here; a new
 * component type needs its own line.
 */
#include "platform/models/register.h"

#include "platform/models/animator.h"
#include "platform/models/audio.h"
#include "platform/models/camera.h"
#include "platform/models/camera_rig.h"
#include "platform/models/rendering.h"

namespace wy {

void register_models_types() {
  auto& r = TypeRegistry::instance();
  r.add<Animator>();
  r.add<SimpleAnimation>();
  r.add<IkRig>();
  r.add<TwoBoneIkConstraint>();
  r.add<RigBuilder>();
  r.add<SoundSource>();
  r.add<AudioListener>();
  r.add<AudioMixer>();
  r.add<Light>();
  r.add<Renderer>();
  r.add<ParticleEffect>();
  r.add<Outline>();
  r.add<MinimapOverlay>();
  r.add<PostProcessLayer>();
  r.add<Camera>();
  r.add<CameraRig>();
  r.add<CameraTargetGroup>();
  r.add<CameraBrain>();
}

}  // namespace wy
