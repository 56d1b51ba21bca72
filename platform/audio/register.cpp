/*
 * Adds the audio component types to the shared TypeRegistry, ahead of any lookup there.
 */
#include "platform/audio/register.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_source.h"

namespace wy {

void register_audio_types() {
  auto& r = TypeRegistry::instance();
  r.add<SoundSource>();
  r.add<AudioListener>();
  r.add<AudioMixer>();
}

}  // namespace wy
