// Voice frames, sent and received: the room's only traffic outside the ordered event stream.
#include "platform/net/network.h"

namespace wy {

bool Network::send_voice(int sequence, net::Bytes data) {
  if (!online_room() || !link_) return false;
  ++stats_.sent;
  link_->send_voice(net::encode(net::VoiceFrame{0, sequence, std::move(data)}));
  return true;
}

void Network::handle_msg(net::VoiceFrame& m) {
  // The relay stamps the sender and never echoes; anything else is not a room member talking.
  if (!online_room() || m.sender == local_actor_ || !players_.count(m.sender)) {
    ++stats_.rejected;
    return;
  }
  voice_frames_.emit(m.sender, m.sequence, m.data);
}

}  // namespace wy
