/*
 * Drives one link to a chat server and turns what arrives into listener calls. connect() opens a
 * link through the factory and sends the login, but the state becomes connected only when
 * service() reads the server's answer. Methods never call the listener directly: they queue
 * closures in due_, which service() runs after it has read the link. Subscribing, unsubscribing
 * and publishing share one path that refuses to send before the login is answered.
 */
#include "platform/chat/chat_client.h"

#include "platform/chat/chat_messages.h"

namespace wy {

const char* chat_state_name(ChatState s) {
  switch (s) {
    case ChatState::uninitialized: return "Uninitialized";
    case ChatState::connecting: return "ConnectingToFrontEnd";
    case ChatState::connected: return "ConnectedToFrontEnd";
    case ChatState::disconnecting: return "Disconnecting";
    case ChatState::disconnected: return "Disconnected";
  }
  return "?";
}

ChatClient::ChatClient(ChatListener& listener, ChatTransportFactory factory, Log& log)
    : listener_(listener), factory_(std::move(factory)), log_(log) {}

ChatClient::~ChatClient() {
  // Notices still queued are dropped with the client, so the listener hears nothing about this
  // close.
  if (link_) link_->close();
}

void ChatClient::set_state(ChatState s) {
  // A repeated state queues no second notice. The new state is visible through state() at once,
  // while the listener learns of it in service().
  if (s == state_) return;
  state_ = s;
  due_.push_back([this, s] { listener_.on_chat_state_change(s); });
}

// The common end of a refused login, a lost link, a failed connect and disconnect(). The state
// notice is queued before the disconnected one, and the latter is queued even if the state was
// already disconnected.
void ChatClient::closed() {
  if (link_) link_->close();
  link_.reset();
  set_state(ChatState::disconnected);
  due_.push_back([this] { listener_.on_chat_disconnected(); });
}

bool ChatClient::connect(const std::string& app_id, const std::string& app_version, const std::string& user_id) {
  if (state_ == ChatState::connecting || state_ == ChatState::connected) {
    log_.warn("chat: connect while {}; ignored", chat_state_name(state_));
    return false;
  }
  user_id_ = user_id;
  if (user_id.empty()) {
    log_.warn("chat: no connection with an empty user id");
    closed();
    return false;
  }
  // An unset factory counts as no server, since calling an empty std::function would throw.
  link_ = factory_ ? factory_() : nullptr;
  if (!link_) {
    log_.warn("chat: no chat server to connect to");
    closed();
    return false;
  }
  set_state(ChatState::connecting);
  link_->send(chat::encode(chat::Connect{app_id, app_version, region_, user_id}));
  link_->flush();
  return true;
}

void ChatClient::disconnect() {
  // Without a link there is nothing to end, so a second disconnect() queues no further notices.
  if (!link_) return;
  set_state(ChatState::disconnecting);
  closed();
}

void ChatClient::handle(std::span<const uint8_t> bytes) {
  chat::Decoded d = chat::decode(bytes);
  // An undecodable message is dropped on its own; the link stays open.
  if (!d.message) {
    log_.warn("chat: a message from the server is dropped: {}", d.error);
    return;
  }
  std::visit(
      [this](auto& m) {
        using T = std::remove_cvref_t<decltype(m)>;
        if constexpr (std::is_same_v<T, chat::Connected>) {
          set_state(ChatState::connected);
          due_.push_back([this] { listener_.on_chat_connected(); });
        } else if constexpr (std::is_same_v<T, chat::Refused>) {
          // Queued before closed(), so the listener gets the reason ahead of the disconnected
          // notice.
          due_.push_back([this, r = m.reason] { listener_.on_chat_debug(ChatDebugLevel::error, r); });
          closed();
        } else if constexpr (std::is_same_v<T, chat::Messages>) {
          // Listeners pair senders and texts by index, so lists of unequal length are not passed
          // on.
          if (m.senders.size() != m.texts.size()) return log_.warn("chat: a messages notice with unpaired senders");
          // Captures a copy, because the decoded message is gone by the time the notice runs.
          due_.push_back([this, m] { listener_.on_chat_messages(m.channel, m.senders, m.texts); });
        } else if constexpr (std::is_same_v<T, chat::Subscribed>) {
          due_.push_back([this, c = m.channels] { listener_.on_chat_subscribed(c); });
        } else if constexpr (std::is_same_v<T, chat::Unsubscribed>) {
          due_.push_back([this, c = m.channels] { listener_.on_chat_unsubscribed(c); });
        } else if constexpr (std::is_same_v<T, chat::Debug>) {
          // Levels outside 1 to 3 have no enum value and are shown as info: both 0 and 7 become 3.
          const int lv = m.level >= 1 && m.level <= 3 ? m.level : 3;
          due_.push_back([this, lv, t = m.text] { listener_.on_chat_debug(static_cast<ChatDebugLevel>(lv), t); });
        } else {
          log_.warn("chat: the server sent a client's message ({})", chat::message_name(chat::Message(m)));
        }
      },
      *d.message);
}

void ChatClient::service() {
  if (link_) {
    std::vector<net::Bytes> in;
    const bool open = link_->receive(in);
    for (const auto& b : in) {
      handle(b);
      if (!link_) break;  // refused: the rest is moot
    }
    // Checked after the loop, so messages that arrived before the link closed are still handled. A
    // refusal has already reset link_, and the test keeps closed() from running twice.
    if (!open && link_) closed();
    if (link_) link_->flush();
  }
  // A notice may queue further ones (a subscribe from the connected notice answers later).
  std::deque<std::function<void()>> due;
  // Swapping leaves due_ free for listeners that call back into the client: what they queue waits
  // for the next service() and cannot disturb this loop.
  due.swap(due_);
  for (auto& f : due) f();
}

bool ChatClient::send_when_connected(const char* what, net::Bytes bytes) {
  // The state is tested as well as the link, since a link also exists while the login is still
  // unanswered.
  if (state_ != ChatState::connected || !link_) {
    log_.info("chat: {} while {}; ignored", what, chat_state_name(state_));
    return false;
  }
  link_->send(std::move(bytes));
  link_->flush();
  return true;
}

bool ChatClient::subscribe(const std::vector<std::string>& channels, int from_id, int history) {
  return send_when_connected("subscribe", chat::encode(chat::Subscribe{channels, from_id, history}));
}

bool ChatClient::unsubscribe(const std::vector<std::string>& channels) {
  return send_when_connected("unsubscribe", chat::encode(chat::Unsubscribe{channels}));
}

bool ChatClient::publish(const std::string& channel, const std::string& text) {
  return send_when_connected("publish", chat::encode(chat::Publish{channel, text}));
}

}  // namespace wy
