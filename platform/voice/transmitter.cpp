#include "platform/voice/transmitter.h"

namespace wy {

void VoiceTransmitter::describe(TypeBuilder<VoiceTransmitter>& t) { t.field("transmit", &VoiceTransmitter::transmit); }

}  // namespace wy
