#pragma once
// A connection to the chat service, owned by one component: connect, subscribe, unsubscribe
// and publish; every notice reaches its listener inside service(), on the caller's thread, and
// none without it. Closing it (or destroying it) ends the link.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/net/transport.h"

namespace wy {

enum class ChatState { uninitialized, connecting, connected, disconnecting, disconnected };
enum class ChatDebugLevel { error = 1, warning = 2, info = 3 };
const char* chat_state_name(ChatState s);

class ChatListener {
 public:
  virtual ~ChatListener() = default;
  virtual void on_chat_connected() {}
  virtual void on_chat_disconnected() {}
  virtual void on_chat_messages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                                const std::vector<std::string>& /*messages*/) {}
  virtual void on_chat_state_change(ChatState) {}
  virtual void on_chat_debug(ChatDebugLevel, const std::string&) {}
  virtual void on_chat_private_message(const std::string& /*sender*/, const std::string& /*message*/,
                                       const std::string& /*channel*/) {}
  virtual void on_chat_status_update(const std::string& /*user*/, int /*status*/, bool /*got_message*/,
                                     const std::string& /*message*/) {}
  virtual void on_chat_subscribed(const std::vector<std::string>& /*channels*/) {}
  virtual void on_chat_unsubscribed(const std::vector<std::string>& /*channels*/) {}
  virtual void on_chat_user_subscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
  virtual void on_chat_user_unsubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
};

// Opens a link to the chat server; null when none can be reached.
using ChatTransportFactory = std::function<std::unique_ptr<ClientTransport>()>;

class ChatClient {
 public:
  ChatClient(ChatListener& listener, ChatTransportFactory factory, Log& log);
  ~ChatClient();
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  void set_region(std::string region) { region_ = std::move(region); }
  const std::string& region() const { return region_; }
  // False (logged, a disconnected notice follows) with an empty user id, while connected or
  // connecting, or when no link opens.
  bool connect(const std::string& app_id, const std::string& app_version, const std::string& user_id);
  void disconnect();
  // Receives what arrived and delivers every notice due.
  void service();
  // False (logged) unless connected.
  bool subscribe(const std::vector<std::string>& channels, int from_id, int history);
  bool unsubscribe(const std::vector<std::string>& channels);
  bool publish(const std::string& channel, const std::string& text);

  ChatState state() const { return state_; }
  const std::string& user_id() const { return user_id_; }

 private:
  void set_state(ChatState s);
  void closed();
  void handle(std::span<const uint8_t> bytes);
  bool send_when_connected(const char* what, net::Bytes bytes);

  ChatListener& listener_;
  ChatTransportFactory factory_;
  Log& log_;
  std::string region_ = "eu";
  std::string user_id_;
  ChatState state_ = ChatState::uninitialized;
  std::unique_ptr<ClientTransport> link_;
  std::deque<std::function<void()>> due_;  // notices waiting for service()
};

// The world's way to the chat service: how a connection reaches the server.
class ChatService : public Service {
 public:
  explicit ChatService(World& world) : world_(world) {}
  void set_transport_factory(ChatTransportFactory f) { factory_ = std::move(f); }
  std::unique_ptr<ChatClient> create(ChatListener& listener) {
    return std::make_unique<ChatClient>(listener, factory_, world_.log());
  }

 private:
  World& world_;
  ChatTransportFactory factory_;
};

}  // namespace wy
