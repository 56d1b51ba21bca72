/*
 * Turns voice frames into a window of recent samples per speaker and start and stop entries in the
 * audio record. A decoded frame opens a spell of speaking in play, and update, which has to be
 * called regularly, closes it once kSpeakingWindow has passed without another.
 */
#include "platform/audio/voice_streams.h"

#include "platform/audio/audio_record.h"
#include "platform/core/world.h"

namespace wy {

VoiceStreams::VoiceStreams(World& world) : record_(world.get<AudioRecord>()) {}

void VoiceStreams::play(int actor, std::span<const int16_t> samples, bool concealed, double now) {
  VoiceStream& s = streams_[actor];
  // Made-up samples enter the window too. The excess leaves at the front: 48000 held plus a frame
  // of 960 drops the oldest 960.
  s.recent.insert(s.recent.end(), samples.begin(), samples.end());
  while (s.recent.size() > VoiceStream::kRecentSamples) s.recent.pop_front();
  ++(concealed ? s.concealed : s.decoded);
  if (concealed) return;  // made-up sound neither starts nor keeps a speaker talking
  s.last_frame = now;
  if (!s.speaking) {
    s.speaking = true;
    record_.add({AudioRecordEntry::Kind::play, now, "voice", source_name(actor), {}, 1, 1});
  }
}

void VoiceStreams::update(double now) {
  for (auto& [actor, s] : streams_) {
    // A gap of exactly the window already ends the spell.
    if (!s.speaking || now - s.last_frame < kSpeakingWindow) continue;
    s.speaking = false;
    record_.add({AudioRecordEntry::Kind::stop, now, "voice", source_name(actor), {}, 1, 1});
  }
}

void VoiceStreams::remove(int actor) {
  auto it = streams_.find(actor);
  if (it == streams_.end()) return;
  // No current time is passed in, so the stop is dated to the last decoded frame and may be
  // earlier than entries already in the record.
  if (it->second.speaking) record_.add({AudioRecordEntry::Kind::stop, it->second.last_frame, "voice", source_name(actor), {}, 1, 1});
  streams_.erase(it);
}

const VoiceStream* VoiceStreams::stream(int actor) const {
  auto it = streams_.find(actor);
  return it == streams_.end() ? nullptr : &it->second;
}

bool VoiceStreams::speaking(int actor) const {
  // Going through stream keeps a query about an unknown actor from creating a stream for him.
  const VoiceStream* s = stream(actor);
  return s && s->speaking;
}

}  // namespace wy
