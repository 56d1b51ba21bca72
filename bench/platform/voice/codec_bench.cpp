// Encode and decode time of one 20 ms voice frame (48 kHz mono, speech mode, 24 kbit/s).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/voice/capture.h"
#include "platform/voice/codec.h"

namespace {

// One source fills the frames in turn, so they are consecutive pieces of the same tone.
std::vector<wy::voice::Frame> tone_frames(int n) {
  wy::voice::ToneSource tone(440, 0.3);
  std::vector<wy::voice::Frame> frames(static_cast<size_t>(n));
  for (auto& f : frames) tone.next_frame(f);
  return frames;
}

void BM_EncodeFrame(benchmark::State& state) {
  wy::voice::Encoder enc;
  const auto frames = tone_frames(50);
  size_t i = 0;
  // The frames are made before timing starts. The index wraps, so call 50 encodes frame 0 again
  // with the same encoder.
  for (auto _ : state) benchmark::DoNotOptimize(enc.encode(frames[i++ % frames.size()]));
}
BENCHMARK(BM_EncodeFrame);

void BM_DecodeFrame(benchmark::State& state) {
  wy::voice::Encoder enc;
  std::vector<wy::net::Bytes> packets;
  // One encoder produces all packets in order, as a single stream for the decoder to follow.
  for (const auto& f : tone_frames(50)) packets.push_back(enc.encode(f));
  wy::voice::Decoder dec;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(dec.decode(packets[i++ % packets.size()]));
}
BENCHMARK(BM_DecodeFrame);

void BM_ConcealFrame(benchmark::State& state) {
  wy::voice::Encoder enc;
  wy::voice::Decoder dec;
  // Ten real frames go through the decoder first, so concealment has earlier sound to continue
  // from; their output is not needed.
  for (const auto& f : tone_frames(10)) (void)dec.decode(enc.encode(f));
  for (auto _ : state) benchmark::DoNotOptimize(dec.conceal());
}
BENCHMARK(BM_ConcealFrame);

}  // namespace
