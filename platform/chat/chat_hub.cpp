/*
 * Joins chat clients to a chat server by direct calls instead of a network. Each HubLink has an id
 * and an inbox in the shared State; send() runs the server at once, the server's answers land in
 * inboxes through deliver(), and receive() empties the link's own. The server and a link can each
 * end the connection: the server's side only marks the inbox closed, the link's side removes it.
 */
#include "platform/chat/chat_hub.h"

#include <map>
#include <vector>

namespace wy {

struct ChatHub::State : net::RelayOutput {
  explicit State(chat::ServerSettings s) : server(*this, s) {}
  struct Inbox {
    std::vector<net::Bytes> messages;
    bool open = true;
  };
  void deliver(net::ConnId to, const net::Packet& m) override {
    if (auto it = inboxes.find(to); it != inboxes.end() && it->second.open) it->second.messages.push_back(*m);
  }
  void drop(net::ConnId who) override {
    // The inbox stays, so a last message such as a refusal can still be read before receive()
    // reports the link closed.
    if (auto it = inboxes.find(who); it != inboxes.end()) it->second.open = false;
  }
  chat::Server server;
  std::map<net::ConnId, Inbox> inboxes;
  net::ConnId next = 1;
};

namespace {

class HubLink : public ClientTransport {
 public:
  HubLink(std::shared_ptr<ChatHub::State> s, std::function<double()> clock)
      : s_(std::move(s)), clock_(std::move(clock)), id_(s_->next++) {
    // The inbox must exist before the server can answer, as deliver() ignores ids without one.
    s_->inboxes[id_];
    s_->server.connected(id_);
  }
  ~HubLink() override { close(); }
  void send(net::Bytes message) override {
    auto it = s_->inboxes.find(id_);
    if (it == s_->inboxes.end() || !it->second.open) return;
    // Without a clock the server's time stays where set_time() left it.
    if (clock_) s_->server.set_time(clock_());
    s_->server.received(id_, message);
  }
  bool receive(std::vector<net::Bytes>& out) override {
    auto it = s_->inboxes.find(id_);
    if (it == s_->inboxes.end()) return false;
    for (auto& m : it->second.messages) out.push_back(std::move(m));
    it->second.messages.clear();
    return it->second.open;
  }
  void close() override {
    auto it = s_->inboxes.find(id_);
    if (it == s_->inboxes.end()) return;
    const bool known = it->second.open;  // the server forgot a dropped one already
    // Erased before the server is told, so nothing more can be delivered to this id and a second
    // close() returns early.
    s_->inboxes.erase(it);
    if (known) s_->server.disconnected(id_);
  }
  int ping_ms() const override { return 0; }

 private:
  // Shared ownership keeps the server alive for open links after the hub itself is destroyed.
  std::shared_ptr<ChatHub::State> s_;
  std::function<double()> clock_;
  net::ConnId id_;
};

}  // namespace

ChatHub::ChatHub(chat::ServerSettings settings) : state_(std::make_shared<State>(settings)) {}
ChatHub::~ChatHub() = default;

ChatTransportFactory ChatHub::factory(std::function<double()> clock) {
  // A weak reference, so a stored factory does not keep the server alive; once the hub and its
  // links are gone it returns null.
  std::weak_ptr<State> weak = state_;
  return [weak, clock]() -> std::unique_ptr<ClientTransport> {
    auto s = weak.lock();
    if (!s) return nullptr;
    return std::make_unique<HubLink>(std::move(s), clock);
  };
}

void ChatHub::set_time(double seconds) { state_->server.set_time(seconds); }
chat::Server& ChatHub::server() { return state_->server; }

void ChatHub::cut_all() {
  for (auto& [id, box] : state_->inboxes) {
    if (!box.open) continue;
    // Unread messages stay in the inbox; the link's next receive() hands them over and then
    // reports the close.
    box.open = false;
    state_->server.disconnected(id);
  }
}

}  // namespace wy
