#include "platform/voice/transmitter.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/voice/voice_service.h"

namespace wy {

void VoiceTransmitter::describe(TypeBuilder<VoiceTransmitter>& t) { t.field("transmit", &VoiceTransmitter::transmit); }

void VoiceTransmitter::on_tick() {
  World& w = world();
  const Network& net = w.get<Network>();
  if (!transmit || !net.in_room() || net.offline_mode()) {
    talking_ = false;
    return;
  }
  const double now = w.clock().time();
  if (!talking_) {
    talking_ = true;
    since_ = now;
    due_sent_ = 0;
  }
  // Frames due by game time, the first at once; after a long frame the oldest due ones are
  // skipped rather than sent in a burst the relay would refuse.
  const auto due = static_cast<long long>(std::floor((now - since_) * voice::kFramesPerSecond)) + 1;
  if (due - due_sent_ > VoiceService::kMaxFramesPerTick) due_sent_ = due - VoiceService::kMaxFramesPerTick;
  auto& voice = w.get<VoiceService>();
  while (due_sent_ < due) {
    ++due_sent_;
    if (!voice.transmit_frame()) break;
  }
}

}  // namespace wy
