#pragma once
// The push-to-talk transmitter: while `transmit` is on and the world is in an online room it
// takes the capture source's frames due by game time (50 a second), encodes them and sends
// them to the room's other members.
#include "platform/core/component.h"

namespace wy {

class VoiceTransmitter : public Component {
  WY_COMPONENT(VoiceTransmitter)
 public:
  static void describe(TypeBuilder<VoiceTransmitter>& t);
  bool transmit = false;
  void set_transmit(bool on) { transmit = on; }
  void on_tick() override;

 private:
  bool talking_ = false;
  double since_ = 0;   // game time the current transmission began
  long long due_sent_ = 0;  // frames of it sent so far
};

}  // namespace wy
