#pragma once
// The push-to-talk transmitter: while `transmit` is on and the world is in an online room it
// takes the capture source's frames due by game time, encodes them and sends them to the room.
#include "platform/core/component.h"

namespace wy {

class VoiceTransmitter : public Component {
  WY_COMPONENT(VoiceTransmitter)
 public:
  static void describe(TypeBuilder<VoiceTransmitter>& t);
  bool transmit = false;
  void set_transmit(bool on) { transmit = on; }
};

}  // namespace wy
