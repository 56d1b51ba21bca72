/*
 * Models playback by time alone: play and play_once note a start time and a clip length and write
 * an AudioRecord entry, and is_playing compares the elapsed world time with those lengths. A main
 * clip that runs out writes no stop entry and leaves playing_ set until stop.
 */
#include "platform/audio/sound_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_record.h"
#include "platform/core/world.h"

namespace wy {

void SoundSource::describe(TypeBuilder<SoundSource>& t) {
  t.field("clip", &SoundSource::clip);
  t.field("volume", &SoundSource::volume_);
  t.field("pitch", &SoundSource::pitch_);
  t.field("loop", &SoundSource::loop);
  t.field("playOnCreate", &SoundSource::playOnCreate);
  t.field("mute", &SoundSource::mute);
}

void SoundSource::on_create() {
  // The described field binds to volume_ itself, so a value set that way has not passed through
  // set_volume's clamp.
  volume_ = clamp01(volume_);
  if (playOnCreate && !clip.empty()) play();
}

void SoundSource::play() {
  if (clip.empty()) {
    world().log().warn("sound source {}: play without a clip", describe_location());
    return;
  }
  playing_ = true;
  started_ = world().time();
  // The length is fixed at the start, so assigning another clip later does not change when this
  // one ends.
  length_ = world().get<AudioClips>().length(clip);
  world().get<AudioRecord>().add({AudioRecordEntry::Kind::play, started_, clip, object().path(),
                                  object().position(), mute ? 0.0f : volume_, pitch_});
}

void SoundSource::stop() {
  // Disabling a source also comes here; one that has nothing to stop adds no entry.
  if (!playing_ && shots_.empty()) return;
  playing_ = false;
  shots_.clear();
  world().get<AudioRecord>().add({AudioRecordEntry::Kind::stop, world().time(), clip,
                                  object().path(), object().position(), 0.0f, pitch_});
}

void SoundSource::play_once(std::string_view clip_name, float volume_scale) {
  if (clip_name.empty()) {
    world().log().warn("sound source {}: play once without a clip", describe_location());
    return;
  }
  const double now = world().time();
  // Finished shots are dropped whenever a new one starts, which keeps the list from growing with
  // each effect played.
  std::erase_if(shots_, [&](const Shot& s) { return !sounding(s.started, s.length); });
  shots_.push_back({now, world().get<AudioClips>().length(clip_name)});
  // A muted shot is still recorded, at volume 0. Otherwise volume 0.5 with scale 3 gives 1.5,
  // clamped to 1.
  world().get<AudioRecord>().add({AudioRecordEntry::Kind::one_shot, now, std::string(clip_name),
                                  object().path(), object().position(),
                                  mute ? 0.0f : clamp01(volume_ * volume_scale), pitch_});
}

bool SoundSource::sounding(double started, float length) const {
  if (length < 0) return true;
  const float rate = std::fabs(pitch_);
  if (rate <= 0) return true;  // held in place, not finished
  // At pitch 2 or -2 a 3-second clip ends after 1.5 seconds. The source's current pitch applies to
  // the main clip and to shots already started.
  return (world().time() - started) * rate < length;
}

bool SoundSource::is_playing() const {
  if (playing_ && (loop || sounding(started_, length_))) return true;
  return std::any_of(shots_.begin(), shots_.end(),
                     [&](const Shot& s) { return sounding(s.started, s.length); });
}

// The record entry is all that is kept: no source holds this clip, so nothing here can stop it or
// ask whether it still plays.
void play_clip_at_point(World& w, std::string_view clip, Vec3 position, float volume) {
  w.get<AudioRecord>().add({AudioRecordEntry::Kind::at_point, w.time(), std::string(clip), "",
                            position, clamp01(volume), 1.0f});
}

}  // namespace wy
