/*
 * Stores a mixer's float parameters by name, creating each on its first set.
 */
#include "platform/audio/audio_mixer.h"

namespace wy {

void AudioMixer::describe(TypeBuilder<AudioMixer>& t) { t.field("asset", &AudioMixer::asset); }

void AudioMixer::set_float(std::string_view name, float v) {
  // The map's std::less<> lets find take the view directly; a string is built only for a new name.
  auto it = params_.find(name);
  if (it == params_.end()) params_.emplace(std::string(name), v);
  else it->second = v;
}

bool AudioMixer::get_float(std::string_view name, float& out) const {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  out = it->second;
  return true;
}

}  // namespace wy
