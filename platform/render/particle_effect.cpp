/*
 * Names the effect's play-on-create flag for the type builder.
 */
#include "platform/render/particle_effect.h"

namespace wy {

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.field("playOnCreate", &ParticleEffect::playOnCreate);
}

}  // namespace wy
