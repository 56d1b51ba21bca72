/*
 * Finds clip lengths by name without building a string for the lookup.
 */
#include "platform/audio/audio_clips.h"

namespace wy {

float AudioClips::length(std::string_view name) const {
  auto it = lengths_.find(name);
  return it == lengths_.end() ? -1.0f : it->second;
}

}  // namespace wy
