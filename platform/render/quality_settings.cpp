/*
 * Switches the quality level: out-of-range requests are logged and dropped, and only real changes
 * are counted.
 */
#include "platform/render/quality_settings.h"

namespace wy {

void QualitySettings::set_level(int level) {
  if (level < 0 || level >= kLevels) {
    world_.log().warn("quality level {} does not exist (0..{}); kept {}", level, kLevels - 1, level_);
    return;
  }
  if (level == level_) return;
  level_ = level;
  ++changes_;
}

}  // namespace wy
