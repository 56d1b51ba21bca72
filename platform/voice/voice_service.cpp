/*
 * Carries voice both ways for one world. Sending pulls a captured frame, encodes it and numbers
 * it; receiving uses that number to order each speaker's packets before decoding them into the
 * streams. The end-of-frame stage then updates the streams and forgets speakers who are gone.
 */
#include "platform/voice/voice_service.h"

#include "platform/audio/voice_streams.h"
#include "platform/net/network.h"

namespace wy {

VoiceService::VoiceService(World& world) : world_(world), streams_(world.get<VoiceStreams>()) {
  frames_ = world.get<Network>().voice_frames().connect(
      [this](int actor, int sequence, const net::Bytes& data) { world_.guard(nullptr, "voice frame", [&] { receive(actor, sequence, data); }); });
}

VoiceService::~VoiceService() = default;

bool VoiceService::transmit_frame() {
  if (!capture_) {
    if (!warned_no_source_) world_.log().warn("voice: no capture source; nothing is transmitted");
    warned_no_source_ = true;
    return false;
  }
  voice::Frame pcm{};
  if (!capture_->next_frame(pcm)) return false;
  if (!encoder_) encoder_ = std::make_unique<voice::Encoder>();
  net::Bytes data = encoder_->encode(pcm);
  if (data.empty()) {
    world_.log().warn("voice: a frame could not be encoded");
    return false;
  }
  // The number advances only after a successful send, so a refused frame leaves no gap for
  // receivers to conceal.
  if (!world_.get<Network>().send_voice(sequence_, std::move(data))) return false;
  ++sequence_;
  ++sent_;
  return true;
}

void VoiceService::receive(int actor, int sequence, std::span<const uint8_t> data) {
  const double now = world_.clock().time();
  // The first packet creates the speaker, and its number is accepted as the start, whatever it is.
  Speaker& s = speakers_[actor];
  if (s.started && sequence < s.next) {  // late or a duplicate: its moment has passed
    streams_.dropped(actor);
    return;
  }
  if (s.started && sequence > s.next) {
    // Expecting 5 and receiving 10 means five lost frames, of which three are concealed; next
    // still becomes 11.
    const int lost = std::min(sequence - s.next, kMaxConcealed);
    for (int i = 0; i < lost; ++i) streams_.play(actor, s.decoder.conceal(), true, now);
  }
  s.started = true;
  // This advances before decoding, so an undecodable packet is counted as dropped and not
  // concealed later as well.
  s.next = sequence + 1;
  if (auto pcm = s.decoder.decode(data)) streams_.play(actor, *pcm, false, now);
  else streams_.dropped(actor);
}

void VoiceService::stage(Stage st) {
  if (st != Stage::end_of_frame) return;
  streams_.update(world_.clock().time());
  // A speaker who left takes his decoder and his stream with him.
  const Network& net = world_.get<Network>();
  for (auto it = speakers_.begin(); it != speakers_.end();) {
    if (net.in_room() && net.player(it->first)) {
      ++it;
      continue;
    }
    streams_.remove(it->first);
    it = speakers_.erase(it);
  }
}

}  // namespace wy
