#pragma once
// The push-to-talk button of the local player: each press toggles transmission, which
// follows the toggle at the next frame tick; the button shows green while it transmits.
#include "platform/core/component.h"
#include "platform/net/network_view.h"
#include "platform/ui/graphic.h"
#include "platform/voice/transmitter.h"

namespace game {

class voiceChat : public wy::Component {
  WY_COMPONENT(voiceChat)
 public:
  static void describe(wy::TypeBuilder<voiceChat>& t);
  // Channels on the 0-to-1 scale, so these draw as full green and white.
  static constexpr wy::Color kTalking{0, 255, 0, 255};
  static constexpr wy::Color kSilent{255, 255, 225, 255};
  wy::Ref<wy::VoiceTransmitter> Recorder;
  wy::Ref<wy::Image> butt;
  bool pushToCall = false;
  wy::Ref<wy::NetworkView> view;
  void _Call() { pushToCall = !pushToCall; }
  void on_first_tick() override;
  void on_tick() override;
};

}  // namespace game
