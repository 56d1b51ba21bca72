// The voice codec, the receiving side's sequence rules, and voice across a room.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_record.h"
#include "platform/audio/voice_streams.h"
#include "platform/net/network.h"
#include "platform/net/testing/room_harness.h"
#include "platform/voice/capture.h"
#include "platform/voice/codec.h"
#include "platform/voice/register.h"
#include "platform/voice/transmitter.h"
#include "platform/voice/voice_service.h"

namespace wy {
namespace {

// Squares are summed as doubles, because an int total of 16-bit squares would overflow after a few
// loud samples. For samples 3 and 4 the result is sqrt(25 / 2), about 3.54. An empty span divides
// zero by zero and gives NaN.
double rms(std::span<const int16_t> s) {
  double sum = 0;
  for (int16_t v : s) sum += double(v) * v;
  return std::sqrt(sum / double(s.size()));
}

TEST(VoiceCodec, ATone440RoundTripsInPitchAndLevel) {
  voice::Encoder enc;
  voice::Decoder dec;
  ASSERT_TRUE(enc.ok() && dec.ok());
  voice::ToneSource tone(440, 0.3);
  std::vector<int16_t> in, out;
  for (int i = 0; i < 50; ++i) {
    voice::Frame f{};
    ASSERT_TRUE(tone.next_frame(f));
    in.insert(in.end(), f.begin(), f.end());
    const net::Bytes b = enc.encode(f);
    ASSERT_FALSE(b.empty());
    // 512 bytes is also the largest frame the relay lets through, as the last test here shows; a
    // bigger packet from the encoder would be lost on the way.
    EXPECT_LE(b.size(), 512u);
    auto pcm = dec.decode(b);
    ASSERT_TRUE(pcm);
    out.insert(out.end(), pcm->begin(), pcm->end());
  }
  // Past the codec's delay and its first frames' settling.
  const size_t skip = static_cast<size_t>(enc.lookahead()) + 5 * voice::kFrameSamples;
  std::span<const int16_t> tail(out.data() + skip, out.size() - skip);
  int crossings = 0;
  // A sine changes sign twice a period, so half the crossings over the seconds give the pitch: 792
  // crossings in 0.9 s are 440 Hz. Zero counts as positive, so a sample exactly on the axis is not
  // counted twice.
  for (size_t i = 1; i < tail.size(); ++i) crossings += (tail[i - 1] < 0) != (tail[i] < 0);
  const double hz = crossings / 2.0 / (double(tail.size()) / voice::kSampleRate);
  EXPECT_NEAR(hz, 440.0, 440.0 * 0.02);
  // The input window is not shifted by the codec's delay; a steady tone has the same level
  // wherever it is cut. Twice the amplitude would be 6 dB and fail, while the 3 dB allowed is a
  // factor of about 1.41.
  const double db = 20 * std::log10(rms(tail) / rms(std::span<const int16_t>(in.data() + skip, tail.size())));
  EXPECT_LT(std::abs(db), 3.0);
}

TEST(VoiceCodec, BytesThatAreNotOneFrameAreRefused) {
  voice::Decoder dec;
  voice::Encoder enc;
  voice::Frame f{};
  const net::Bytes good = enc.encode(f);
  // An empty packet, an overlong one and two short ones. The good frame is decoded afterwards by
  // the same decoder, so a refusal must also leave the decoder usable.
  const std::vector<net::Bytes> bad = {{}, net::Bytes(4000, 0xff), {0xff, 0xff, 0xff}, {0x03}};
  for (const auto& b : bad) EXPECT_FALSE(dec.decode(b)) << b.size();
  EXPECT_TRUE(dec.decode(good));
}

// One client of a room hearing actor 2, fed by hand.
struct Hearing : ::testing::Test {
  RoomHarness h{2};
  voice::Encoder enc;
  voice::ToneSource tone{300, 0.2};
  VoiceService* voice = nullptr;
  void SetUp() override {
    ASSERT_TRUE(h.start_room("r"));
    voice = &h.world(0).get<VoiceService>();
  }
  // Frames come from one tone and one encoder in call order, while the caller picks the sequence
  // number. A loss is therefore feigned by skipping a number, not by throwing a frame away.
  net::Bytes frame() {
    voice::Frame f{};
    tone.next_frame(f);
    return enc.encode(f);
  }
  // The pointer is not checked, so actor 2 must have a stream, that is, a frame must have been
  // received, before this is called.
  const VoiceStream& stream() { return *voice->streams().stream(2); }
};

TEST_F(Hearing, LostFramesAreConcealedUpToThreeAndLateDuplicateAndBadOnesDropped) {
  for (int seq : {0, 1, 3}) voice->receive(2, seq, frame());  // 2 lost
  EXPECT_EQ(stream().decoded, 3u);
  EXPECT_EQ(stream().concealed, 1u);
  // Numbers 4 to 19 are missing. Three of the sixteen are concealed, which takes the count from 1
  // to 4, and the other thirteen do not add to it.
  voice->receive(2, 20, frame());  // 16 lost: three made up, the rest silence
  EXPECT_EQ(stream().concealed, 4u);
  voice->receive(2, 2, frame());   // late
  voice->receive(2, 20, frame());  // duplicate
  voice->receive(2, 21, net::Bytes{0xde, 0xad});  // not a frame
  EXPECT_EQ(stream().dropped, 3u);
  EXPECT_EQ(stream().decoded, 4u);
  voice->receive(2, 22, frame());  // the garbage took its slot; no gap
  EXPECT_EQ(stream().concealed, 4u);
  EXPECT_EQ(stream().decoded, 5u);
  // Five decoded and four concealed frames make nine; the thirteen lost ones that were not
  // concealed leave no samples here.
  EXPECT_EQ(stream().recent.size(), size_t(9 * voice::kFrameSamples));
  EXPECT_TRUE(voice->streams().speaking(2));
}

TEST(VoiceRoom, OnesToneReachesTheOthersAtFiftyASecondAndNeverHimself) {
  register_voice_types();
  RoomHarness h(3);
  ASSERT_TRUE(h.start_room("r"));
  auto& talker = h.world(0).create_object("Recorder").add_component<VoiceTransmitter>();
  h.world(0).get<VoiceService>().set_capture(std::make_unique<voice::ToneSource>(440, 0.3));
  for (int i = 1; i < 3; ++i) h.world(i).get<VoiceService>();  // listening
  talker.set_transmit(true);
  const uint64_t start = h.frame();
  ASSERT_TRUE(h.run_until([&] { return h.world(1).get<VoiceStreams>().speaking(1); }, 12));  // within 0.2 s
  h.step(60);
  for (int i = 1; i < 3; ++i) {
    const VoiceStream* s = h.world(i).get<VoiceStreams>().stream(1);
    ASSERT_TRUE(s) << i;
    // The harness counts 60 frames a second. If speech was noticed after 6 frames, the 60 stepped
    // since make 66, or 1.1 s, and between 49.5 and 60.5 decoded frames pass.
    const double seconds = double(h.frame() - start) / 60.0;
    EXPECT_NEAR(double(s->decoded) / seconds, 50.0, 5.0) << i;
    EXPECT_EQ(s->dropped + s->concealed, 0u) << i;
  }
  EXPECT_FALSE(h.world(0).get<VoiceStreams>().stream(1));  // not echoed
  talker.set_transmit(false);
  ASSERT_TRUE(h.run_until([&] { return !h.world(2).get<VoiceStreams>().speaking(1); }, 30));  // within 0.5 s
  const auto& rec = h.world(2).get<AudioRecord>().entries();
  int starts = 0, stops = 0;
  for (const auto& e : rec) {
    // The audio record holds other sources as well, so it is filtered by the name given to actor
    // 1's voice. One play and one stop mean that the speech was heard as a single stretch, without
    // stopping and restarting between frames.
    if (e.source != VoiceStreams::source_name(1)) continue;
    starts += e.kind == AudioRecordEntry::Kind::play;
    stops += e.kind == AudioRecordEntry::Kind::stop;
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  // A speaker who leaves takes his stream along.
  h.net(0).leave_room();
  // Three steps are enough for the departure to pass through the relay to the listeners.
  h.step(3);
  EXPECT_FALSE(h.world(1).get<VoiceStreams>().stream(1));
}

TEST(VoiceRoom, TheRelayRefusesBigFastAndOutsideFrames) {
  RoomHarness h(2);
  auto& relay = h.relay().relay();
  ASSERT_TRUE(h.connect(0));
  h.net(0).send_voice(0, {1});  // not sent at all outside a room
  ASSERT_TRUE(h.start_room("r"));
  uint64_t heard = 0;
  Connection c = h.net(1).voice_frames().connect([&](int, int, const net::Bytes&) { ++heard; });
  // The count is taken once the room stands, so that whatever was refused during the setup does
  // not enter the sums below.
  const uint64_t rejected = relay.stats().rejected;
  h.net(0).send_voice(0, net::Bytes(513, 1));
  // Exactly at the limit, so it passes: one frame heard, and one refused for the byte too many
  // before it.
  h.net(0).send_voice(1, net::Bytes(512, 1));
  h.step(2);
  EXPECT_EQ(heard, 1u);
  EXPECT_EQ(relay.stats().rejected, rejected + 1);
  for (int i = 0; i < 70; ++i) h.net(0).send_voice(2 + i, {1});  // one second's frames at once
  h.step(2);
  // The 512-byte frame already used one of the sixty places, so 59 of the 70 pass and 11 are
  // refused; with the oversized one that makes 12. The oversized frame took no place, or 58 would
  // have passed.
  EXPECT_EQ(heard, 60u);  // 59 more this second
  EXPECT_EQ(relay.stats().rejected, rejected + 12);
}

}  // namespace
}  // namespace wy
