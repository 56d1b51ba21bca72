#pragma once
// The audio model's voices: one stream per speaker holding his most recent samples (48 kHz
// mono) and what became of his frames. A speaker is speaking while a frame arrived in the last
// 200 ms; the audio record notes when he starts and stops.
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>

namespace wy {

class AudioRecord;
class World;

struct VoiceStream {
  static constexpr size_t kRecentSamples = 48000;  // one second
  std::deque<int16_t> recent;
  uint64_t decoded = 0, concealed = 0, dropped = 0;
  double last_frame = -1;  // game time of the last frame that played, -1 for none
  bool speaking = false;
};

class VoiceStreams {
 public:
  static constexpr double kSpeakingWindow = 0.2;
  explicit VoiceStreams(AudioRecord& record) : record_(record) {}
  explicit VoiceStreams(World& world);  // world.get<VoiceStreams>(): on the world's audio record
  // A frame that played: decoded, or made up for one that was lost.
  void play(int actor, std::span<const int16_t> samples, bool concealed, double now);
  void dropped(int actor) { ++streams_[actor].dropped; }
  // Ends speaking where the window has passed (noted in the audio record).
  void update(double now);
  void remove(int actor);
  const VoiceStream* stream(int actor) const;
  bool speaking(int actor) const;
  const std::map<int, VoiceStream>& all() const { return streams_; }
  static std::string source_name(int actor) { return "voice/actor " + std::to_string(actor); }

 private:
  AudioRecord& record_;
  std::map<int, VoiceStream> streams_;
};

}  // namespace wy
