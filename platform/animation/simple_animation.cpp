/*
 * Plays clips by bookkeeping alone: play notes the name, the world time and the clip's length, and
 * is_playing works out from those whether the clip has ended. Nothing ticks here, so a clip that
 * runs out leaves active_ and current() as they were until stop or the next play.
 */
#include "platform/animation/simple_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace wy {

void SimpleAnimation::describe(TypeBuilder<SimpleAnimation>& t) {
  t.field("clip", &SimpleAnimation::clip);
  t.field("clips", &SimpleAnimation::clips);
  t.field("clipLengths", &SimpleAnimation::clipLengths);
  t.field("loop", &SimpleAnimation::loop);
  t.field("playOnCreate", &SimpleAnimation::playOnCreate);
  t.field("speed", &SimpleAnimation::speed);
}

void SimpleAnimation::on_create() {
  if (playOnCreate && !clip.empty()) play();
}

float SimpleAnimation::length_of(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i] == name) return i < clipLengths.size() ? clipLengths[i] : -1.0f;
  return -1.0f;
}

bool SimpleAnimation::play(std::string_view name) {
  std::string which = name.empty() ? clip : std::string(name);
  // The default clip is accepted even when clips does not list it; its length is then -1 and it
  // plays until stopped.
  if (which.empty() || (which != clip && std::find(clips.begin(), clips.end(), which) == clips.end())) {
    world().log().warn("animation {}: no clip \"{}\"", describe_location(), which);
    return false;
  }
  playing_ = which;
  started_ = world().time();
  length_ = length_of(which);
  active_ = true;
  return true;
}

void SimpleAnimation::stop() {
  active_ = false;
  playing_.clear();
}

bool SimpleAnimation::is_playing() const {
  if (!active_) return false;
  if (loop || length_ < 0) return true;
  const float rate = std::abs(speed);
  if (rate <= 0) return true;  // frozen in place, still playing
  // At speed 2 or -2 a 3-second clip ends after 1.5 seconds. The current speed applies to the
  // whole elapsed time, so changing it mid-clip moves the end.
  return (world().time() - started_) * rate < length_;
}

}  // namespace wy
