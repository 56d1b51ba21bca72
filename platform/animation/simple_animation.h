#pragma once
// Clip playback by name, for objects that need no animation controller.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace wy {

// Simple clip playback: named clips with lengths; a clip plays for its length unless it loops.
class SimpleAnimation : public Component {
  WY_COMPONENT(SimpleAnimation)
 public:
  static void describe(TypeBuilder<SimpleAnimation>& t);

  std::string clip;                 // the default clip
  std::vector<std::string> clips;   // known clips ...
  std::vector<float> clipLengths;   // ... and their lengths in seconds (missing: until stopped)
  bool loop = false;
  bool playOnCreate = false;
  float speed = 1;

  // Plays the named clip, or the default one for "". False (logged) for an unknown clip.
  bool play(std::string_view name = {});
  void stop();
  bool is_playing() const;
  bool is_playing(std::string_view name) const { return is_playing() && playing_ == name; }
  const std::string& current() const { return playing_; }

  void on_create() override;
  void on_disable() override { stop(); }

 private:
  float length_of(std::string_view name) const;  // < 0: unknown
  std::string playing_;
  double started_ = 0;
  float length_ = -1;
  bool active_ = false;
};

}  // namespace wy
