/*
 * Two endless sources: one computes a sine from a running sample counter, the other loops over
 * stored samples.
 */
#include "platform/voice/capture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wy::voice {

bool ToneSource::next_frame(Frame& out) {
  const double a = std::clamp(amplitude_, 0.0, 1.0) * 32767.0;
  for (auto& s : out) {
    const double t = static_cast<double>(sample_++) / kSampleRate;
    // Full scale peaks at 32767, so the rounded value fits int16_t at both ends.
    s = static_cast<int16_t>(std::lround(a * std::sin(2 * std::numbers::pi * hz_ * t)));
  }
  return true;
}

bool SampleSource::next_frame(Frame& out) {
  if (samples_.empty()) return false;
  for (auto& s : out) {
    s = samples_[at_];
    at_ = (at_ + 1) % samples_.size();
  }
  return true;
}

}  // namespace wy::voice
