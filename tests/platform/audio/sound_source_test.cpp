/*
 * Drives a SoundSource in simulated time and then reads the world's AudioRecord, so playback is
 * judged by is_playing and by recorded entries, not by sound. The second test fills the record
 * past its limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_record.h"
#include "platform/audio/sound_source.h"
#include "platform/core/world.h"

using namespace wy;

TEST(Audio, IsPlayingEndsWithTheClipAndEverythingIsRecorded) {
  World w(WorldSettings{.name = "audio", .seed = 1, .clock = {.frame_time = 0.1}});
  w.get<AudioClips>().add("din", 0.5f);
  SceneObject& o = w.create_object("MenuLoader");
  SoundSource& s = o.add_component<SoundSource>();
  s.clip = "din";
  s.set_pitch(2);  // plays twice as fast: 0.25 s
  s.play();
  // Two frames reach 0.2 s, still inside the 0.25 s of play; the third reaches 0.3 s and ends it.
  w.run_frames(2);
  EXPECT_TRUE(s.is_playing());
  w.run_frames(1);
  EXPECT_FALSE(s.is_playing());

  s.play_once("din", 0.5f);
  EXPECT_TRUE(s.is_playing());
  s.stop();
  EXPECT_FALSE(s.is_playing());
  s.set_volume(3);
  EXPECT_EQ(s.volume(), 1.0f);
  play_clip_at_point(w, "boom", {1, 2, 3});

  const auto& rec = w.get<AudioRecord>().entries();
  ASSERT_EQ(rec.size(), 4u);
  // Index 1 is the one-shot, so the clip running out by itself added no entry after the play.
  EXPECT_EQ(rec[1].kind, AudioRecordEntry::Kind::one_shot);
  EXPECT_FLOAT_EQ(rec[1].volume, 0.5f);
  EXPECT_EQ(rec[3].kind, AudioRecordEntry::Kind::at_point);
  EXPECT_EQ(rec[3].position, (Vec3{1, 2, 3}));
  EXPECT_EQ(w.get<AudioRecord>().count("din"), 2);
}

TEST(Audio, TheRecordKeepsTheRecentPartOfALongSession) {
  World w;
  auto& rec = w.get<AudioRecord>();
  for (size_t i = 0; i < AudioRecord::kMaxEntries * 3; ++i) play_clip_at_point(w, "step" + std::to_string(i), {});
  EXPECT_LE(rec.entries().size(), AudioRecord::kMaxEntries);
  EXPECT_EQ(rec.entries().back().clip, "step" + std::to_string(AudioRecord::kMaxEntries * 3 - 1));
}
