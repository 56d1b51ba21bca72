/*
 * Adds the voice transmitter component to the shared type registry.
 */
#include "platform/voice/register.h"

#include "platform/core/reflection.h"
#include "platform/voice/transmitter.h"

namespace wy {

void register_voice_types() { TypeRegistry::instance().add<VoiceTransmitter>(); }

}  // namespace wy
