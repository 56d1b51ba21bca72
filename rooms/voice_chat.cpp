#include "rooms/voice_chat.h"

#include "platform/core/world.h"

namespace game {

void voiceChat::describe(wy::TypeBuilder<voiceChat>& t) {
  t.field("Recorder", &voiceChat::Recorder);
  t.field("butt", &voiceChat::butt);
  t.field("pushToCall", &voiceChat::pushToCall);
  t.field("view", &voiceChat::view);
  t.method("_Call", &voiceChat::_Call);
}

void voiceChat::on_first_tick() {
  view = object().get_component_in_parent<wy::NetworkView>(true);
  if (Recorder) Recorder->set_transmit(false);
  pushToCall = false;
}

void voiceChat::on_tick() {
  // Only the local player's copy may talk: a remote copy that still holds a button stays mute.
  const bool mine = view && view->is_mine();
  if (Recorder) Recorder->set_transmit(pushToCall && mine);
  if (butt) butt->color = pushToCall ? kTalking : kSilent;
}

}  // namespace game
