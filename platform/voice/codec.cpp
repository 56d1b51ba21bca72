/*
 * Wraps Opus behind two private Impl structs that own the codec handles. A failed creation leaves
 * a null handle, which ok() reports and the other methods test before they call the library. Both
 * codecs carry state from frame to frame, so each stream needs its own object and its frames in
 * order.
 */
#include "platform/voice/codec.h"

#include <opus.h>

namespace wy::voice {

struct Encoder::Impl {
  OpusEncoder* enc = nullptr;
  ~Impl() {
    if (enc) opus_encoder_destroy(enc);
  }
};

Encoder::Encoder(int bitrate) : impl_(std::make_unique<Impl>()) {
  int err = 0;
  impl_->enc = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &err);
  if (err != OPUS_OK) {
    impl_->enc = nullptr;
    return;
  }
  opus_encoder_ctl(impl_->enc, OPUS_SET_BITRATE(bitrate));
}

Encoder::~Encoder() = default;
bool Encoder::ok() const { return impl_->enc != nullptr; }

net::Bytes Encoder::encode(const Frame& pcm) {
  if (!impl_->enc) return {};
  // Opus gets the buffer size as its limit and returns the bytes written or a negative error, so
  // the sign is tested before the cast to size_t.
  net::Bytes out(512);  // the relay's cap; 24 kbit/s frames are far below it
  const opus_int32 n = opus_encode(impl_->enc, pcm.data(), kFrameSamples, out.data(), static_cast<opus_int32>(out.size()));
  if (n < 0) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

int Encoder::lookahead() const {
  opus_int32 v = 0;
  if (impl_->enc) opus_encoder_ctl(impl_->enc, OPUS_GET_LOOKAHEAD(&v));
  return v;
}

struct Decoder::Impl {
  OpusDecoder* dec = nullptr;
  ~Impl() {
    if (dec) opus_decoder_destroy(dec);
  }
};

Decoder::Decoder() : impl_(std::make_unique<Impl>()) {
  int err = 0;
  impl_->dec = opus_decoder_create(kSampleRate, 1, &err);
  if (err != OPUS_OK) impl_->dec = nullptr;
}

Decoder::~Decoder() = default;
bool Decoder::ok() const { return impl_->dec != nullptr; }

std::optional<Frame> Decoder::decode(std::span<const uint8_t> data) {
  // The 3825-byte bound also keeps the casts to opus_int32 in range.
  if (!impl_->dec || data.empty() || data.size() > 1275 * 3) return std::nullopt;
  // Only one 20 ms frame is a voice frame: a packet of another length is refused before it
  // touches the decoder's state.
  const int samples = opus_packet_get_nb_samples(data.data(), static_cast<opus_int32>(data.size()), kSampleRate);
  if (samples != kFrameSamples) return std::nullopt;
  Frame out{};
  const int n = opus_decode(impl_->dec, data.data(), static_cast<opus_int32>(data.size()), out.data(), kFrameSamples, 0);
  if (n != kFrameSamples) return std::nullopt;
  return out;
}

Frame Decoder::conceal() {
  Frame out{};
  // Null data of length zero asks Opus to conceal a loss, which also advances the decoder, so this
  // must run before the next real packet is decoded. Without a decoder the zeroed frame goes out
  // as silence.
  if (impl_->dec && opus_decode(impl_->dec, nullptr, 0, out.data(), kFrameSamples, 0) != kFrameSamples) out.fill(0);
  return out;
}

}  // namespace wy::voice
