/*
 * Connects the player to a shared chat channel, shows the latest lines and sends what he types.
 * The first tick creates the client with this component as its listener; each tick then services
 * it, and the callbacks subscribe and collect messages. Sending runs as a routine that blocks
 * further sends until the cooldown ends.
 */
#include "rooms/global_chat.h"

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_config.h"

namespace game {

void worldChat228::describe(wy::TypeBuilder<worldChat228>& t) {
  t.field("chatText", &worldChat228::chatText);
  t.field("textMessage", &worldChat228::textMessage);
  t.field("timeCoolDown", &worldChat228::timeCoolDown);
  t.field("maskedWord", &worldChat228::maskedWord);
  t.field("userID", &worldChat228::userID);
  t.field("ChatTime", &worldChat228::ChatTime);
  t.method("SendButton", &worldChat228::SendButton);
}

void worldChat228::on_first_tick() {
  auto& w = world();
  // The network nickname replaces whatever the scene stored in userID, so it must be set before
  // this tick.
  userID = w.get<wy::Network>().nickname();
  chatClient = w.get<wy::ChatService>().create(*this);
  chatClient->set_region("eu");
  const auto& config = w.get<wy::NetworkConfig>();
  chatClient->connect(config.chat_app_id, config.app_version, userID);
}

void worldChat228::on_tick() {
  if (chatClient) chatClient->service();
}

// Subscribing waits for this callback instead of following connect, which only starts the
// connection.
void worldChat228::on_chat_connected() { chatClient->subscribe({kChannel}, 0, -1); }

void worldChat228::on_chat_disconnected() { chatClient->unsubscribe({kChannel}); }

void worldChat228::on_chat_messages(const std::string&, const std::vector<std::string>& senders,
                                    const std::vector<std::string>& messages) {
  // Senders and messages are paired by index, and the shorter list sets the end.
  for (size_t i = 0; i < senders.size() && i < messages.size(); ++i) {
    lines_.push_back("\n" + senders[i] + ": " + messages[i]);
    // Dropping the oldest line after each addition keeps the history at kMaxLines at most.
    if (lines_.size() > kMaxLines) lines_.pop_front();
  }
  // Without a label the lines are still kept, and appear in full with the first message after one
  // is set.
  if (!chatText) return;
  std::string text;
  for (const auto& l : lines_) text += l;
  chatText->text = std::move(text);
}

void worldChat228::on_chat_state_change(wy::ChatState state) { world().log().info("{}", wy::chat_state_name(state)); }

void worldChat228::on_chat_debug(wy::ChatDebugLevel level, const std::string& message) {
  world().log().info("{}, {}", static_cast<int>(level), message);
}

void worldChat228::SendButton() {
  // ChatTime is true while the cooldown runs; presses in that time are ignored and the typed text
  // stays.
  if (ChatTime || !textMessage || textMessage->text().empty()) return;
  start_routine(CoolDown());
}

wy::Routine worldChat228::CoolDown() {
  ChatTime = true;
  const std::string text = textMessage ? textMessage->text() : std::string();
  if (chatClient) {
    // Compares the whole message with the word. A match also means textMessage is set, since
    // without it the text is empty and cannot equal a non-empty word.
    if (!maskedWord.empty() && text == maskedWord) {
      textMessage->set_text("****");
      chatClient->publish(kChannel, "****");
    } else {
      // Nothing is added to the shown lines here; they grow only in on_chat_messages.
      chatClient->publish(kChannel, text);
      if (textMessage) textMessage->set_text("");
    }
  }
  co_await wy::wait_seconds(timeCoolDown);
  ChatTime = false;
}

}  // namespace game
