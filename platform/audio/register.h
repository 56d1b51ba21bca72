/*
 * Declares the call that enters the audio component types in the registry.
 */
#pragma once

namespace wy {
void register_audio_types();
}
