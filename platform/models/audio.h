#pragma once
// Audio the game starts and stops. Headless builds keep a record of what played, where and
// how loud; a mixer later turns the same calls into sound.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace wy {

class World;

// Clip lengths by clip name; scene data or asset import fills it.
class AudioClips {
 public:
  void add(std::string name, float seconds) { lengths_[std::move(name)] = seconds; }
  // The length, or -1 for a clip nobody described (it then plays until stopped).
  float length(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> lengths_;
};

struct AudioRecordEntry {
  enum class Kind { play, one_shot, at_point, stop } kind;
  double time;
  std::string clip;
  std::string source;  // object path, or "" for a clip played at a point
  Vec3 position;
  float volume;
  float pitch;
};

class AudioRecord {
 public:
  // Keeps the most recent entries only, so a long session does not grow it without bound.
  static constexpr size_t kMaxEntries = 10000;
  void add(AudioRecordEntry e) {
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back(std::move(e));
  }
  const std::vector<AudioRecordEntry>& entries() const { return entries_; }
  int count(std::string_view clip) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<AudioRecordEntry> entries_;
};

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

// A mixer whose named float parameters the game sets ("volume", "music").
class AudioMixer : public Component {
  WY_COMPONENT(AudioMixer)
 public:
  static void describe(TypeBuilder<AudioMixer>& t);
  std::string asset;  // the mixer asset, for a real backend

  void set_float(std::string_view name, float v);
  // False and `out` untouched when the parameter was never set.
  bool get_float(std::string_view name, float& out) const;

 private:
  std::map<std::string, float, std::less<>> params_;
};

}  // namespace wy
