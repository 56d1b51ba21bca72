#pragma once
// Audio the game starts and stops, on an object or at a world point.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

class World;

class SoundSource : public Component {
  WY_COMPONENT(SoundSource)
 public:
  static void describe(TypeBuilder<SoundSource>& t);

  std::string clip;
  bool loop = false;
  bool playOnCreate = false;
  bool mute = false;

  float volume() const { return volume_; }
  void set_volume(float v) { volume_ = clamp01(v); }
  float pitch() const { return pitch_; }
  void set_pitch(float p) { pitch_ = p; }

  void play();
  void stop();
  // Plays a clip over whatever plays, at volume x scale; does not replace `clip`.
  void play_once(std::string_view clip_name, float volume_scale = 1);
  // The main clip or a one-shot is still sounding.
  bool is_playing() const;

  void on_create() override;
  void on_disable() override { stop(); }

 private:
  bool sounding(double started, float length) const;
  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  double started_ = 0;
  float length_ = -1;
  struct Shot { double started; float length; };
  std::vector<Shot> shots_;
};

// Plays a clip at a world point without a source of the game's own.
void play_clip_at_point(World& w, std::string_view clip, Vec3 position, float volume = 1);

class AudioListener : public Component {
  WY_COMPONENT(AudioListener)
 public:
  static void describe(TypeBuilder<AudioListener>&) {}
};

}  // namespace wy
