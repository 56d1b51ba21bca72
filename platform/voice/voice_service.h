#pragma once
// Voice for one world: the capture source and the encoder the transmitter uses, and on the
// receiving side a decoder per speaker (gone when he leaves) that conceals up to three lost
// frames, drops late, duplicate and undecodable ones, and plays the rest into the audio
// model's voice streams. world.get<wy::VoiceService>().
#include <map>
#include <memory>

#include "platform/core/signal.h"
#include "platform/core/world.h"
#include "platform/voice/capture.h"
#include "platform/voice/codec.h"

namespace wy {

class VoiceStreams;

class VoiceService : public Service {
 public:
  static constexpr int kMaxConcealed = 3;  // lost frames made up in a row; a longer gap is silence
  static constexpr int kMaxFramesPerTick = 5;  // a long frame sends at most this many; the rest is skipped
  explicit VoiceService(World& world);
  ~VoiceService() override;

  void set_capture(std::unique_ptr<voice::CaptureSource> source) { capture_ = std::move(source); }
  voice::CaptureSource* capture() const { return capture_.get(); }
  // Takes a frame from the capture source, encodes it and sends it to the room; false (logged
  // once) without a source, or when it could not be sent.
  bool transmit_frame();
  // A frame from another member, as the network delivers it.
  void receive(int actor, int sequence, std::span<const uint8_t> data);
  VoiceStreams& streams() { return streams_; }
  uint64_t frames_sent() const { return sent_; }

  void stage(Stage s) override;

 private:
  struct Speaker {
    voice::Decoder decoder;
    int next = 0;  // the sequence number expected next
    bool started = false;
  };
  World& world_;
  VoiceStreams& streams_;
  std::unique_ptr<voice::CaptureSource> capture_;
  std::unique_ptr<voice::Encoder> encoder_;
  std::map<int, Speaker> speakers_;
  int sequence_ = 0;
  uint64_t sent_ = 0;
  bool warned_no_source_ = false;
  Connection frames_;
};

}  // namespace wy
