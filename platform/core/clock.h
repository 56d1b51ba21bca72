#pragma once
#include <cstdint>

namespace wy {

// Game time of one world. Headless runs and tests use a fixed frame time; interactive runs
// feed measured frame times. Physics runs at its own fixed step, 0..n steps a frame.
struct ClockSettings {
  double frame_time = 1.0 / 60.0;
  double physics_step = 0.02;
  double max_frame_time = 1.0 / 3.0;  // catch-up cap for physics after a long frame
};

class Clock {
 public:
  explicit Clock(ClockSettings s = {}) : settings_(s) {}
  // Frame time as the game reads it: the physics step inside a physics tick.
  float dt() const { return static_cast<float>(in_physics_ ? settings_.physics_step : frame_dt_); }
  double frame_dt() const { return frame_dt_; }
  double time() const { return time_; }
  uint64_t frame() const { return frame_; }
  double physics_step() const { return settings_.physics_step; }
  const ClockSettings& settings() const { return settings_; }
  // Ignored unless finite and positive.
  void set_frame_time(double dt) {
    if (dt > 0 && dt <= 1e9) settings_.frame_time = dt;
  }
  bool in_physics() const { return in_physics_; }
  double physics_time() const { return physics_time_; }

  // Starts a frame: advances time and returns how many physics steps it takes.
  int begin_frame(double measured_dt = -1) {
    frame_dt_ = measured_dt >= 0 ? measured_dt : settings_.frame_time;
    if (frame_dt_ > settings_.max_frame_time) frame_dt_ = settings_.max_frame_time;
    ++frame_;
    time_ += frame_dt_;
    int steps = 0;
    // A small epsilon keeps 1/50 s frames at exactly one step despite rounding.
    while (physics_time_ + settings_.physics_step <= time_ + 1e-9) {
      physics_time_ += settings_.physics_step;
      ++steps;
    }
    return steps;
  }
  void set_in_physics(bool on) { in_physics_ = on; }

 private:
  ClockSettings settings_;
  double frame_dt_ = 0;
  double time_ = 0;
  double physics_time_ = 0;
  uint64_t frame_ = 0;
  bool in_physics_ = false;
};

}  // namespace wy
