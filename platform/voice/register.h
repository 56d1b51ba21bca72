#pragma once

namespace wy {

// The voice components scene data may name.
void register_voice_types();

}  // namespace wy
