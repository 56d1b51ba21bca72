#pragma once
#include "platform/core/world.h"

namespace wy {

enum class ShadowMode { off, hard_only, all };

// Project-wide quality state of one world.
class QualitySettings {
 public:
  explicit QualitySettings(World& w) : world_(w) {}
  static constexpr int kLevels = 3;
  static constexpr const char* kLevelNames[kLevels] = {"Low", "Medium", "High"};

  int level() const { return level_; }
  // 0..2; the current level is a no-op, anything else is refused with a log line.
  void set_level(int level);
  int level_changes() const { return changes_; }

  ShadowMode shadows = ShadowMode::all;
  int vsync_count = 1;          // 0: off
  int target_frame_rate = -1;   // -1: the platform default

 private:
  World& world_;
  int level_ = 2;
  int changes_ = 0;
};

}  // namespace wy
