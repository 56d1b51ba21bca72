#pragma once
// Where the transmitter's sound comes from: 20 ms frames of 48 kHz mono 16-bit samples. A
// headless build has none; tests install a tone or a recorded sample.
#include <cstdint>
#include <vector>

#include "platform/voice/codec.h"

namespace wy::voice {

class CaptureSource {
 public:
  virtual ~CaptureSource() = default;
  // The next frame; false when there is nothing to give.
  virtual bool next_frame(Frame& out) = 0;
};

// A sine of `hz` at `amplitude` (0..1 of full scale), continuous across frames.
class ToneSource : public CaptureSource {
 public:
  ToneSource(double hz, double amplitude) : hz_(hz), amplitude_(amplitude) {}
  bool next_frame(Frame& out) override;

 private:
  double hz_, amplitude_;
  uint64_t sample_ = 0;
};

// Samples played in a loop.
class SampleSource : public CaptureSource {
 public:
  explicit SampleSource(std::vector<int16_t> samples) : samples_(std::move(samples)) {}
  bool next_frame(Frame& out) override;

 private:
  std::vector<int16_t> samples_;
  size_t at_ = 0;
};

}  // namespace wy::voice
