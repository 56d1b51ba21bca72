#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace wy {

// Per-world random source; the same seed gives the same sequence on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { seed_with(seed); }
  void seed_with(uint64_t seed);
  uint64_t next_u64();
  // Uniform on [min, max) with max excluded; min when the range is empty.
  int range(int min, int max);
  // Uniform on [min, max] with both ends included.
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }
  Vec3 inside_unit_sphere();

 private:
  uint64_t s_[4]{};
};

}  // namespace wy
