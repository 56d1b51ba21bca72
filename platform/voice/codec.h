#pragma once
// Voice frames and their codec: 20 ms of 48 kHz mono 16-bit samples, encoded for speech at
// 24 kbit/s. No public header names the codec library.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/net/wire.h"

namespace wy::voice {

inline constexpr int kSampleRate = 48000;
inline constexpr int kFrameSamples = 960;
inline constexpr int kFramesPerSecond = kSampleRate / kFrameSamples;
inline constexpr int kBitrate = 24000;
using Frame = std::array<int16_t, kFrameSamples>;

class Encoder {
 public:
  explicit Encoder(int bitrate = kBitrate);
  ~Encoder();
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  bool ok() const;
  // Empty when the codec fails.
  net::Bytes encode(const Frame& pcm);
  int lookahead() const;  // samples of delay the codec adds

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Decoder {
 public:
  Decoder();
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  bool ok() const;
  // Nothing for bytes that are not one whole 20 ms frame of the codec.
  std::optional<Frame> decode(std::span<const uint8_t> data);
  // A frame made up in place of a lost one, from what came before.
  Frame conceal();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wy::voice
