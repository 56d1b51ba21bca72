/*
 * Joins clients to a relay through one shared State, which both the InProcessRelay and its links
 * keep alive. A link's sends and its close go into a single outgoing queue that pump() feeds to
 * the relay; the relay answers through deliver() and drop(), which touch only the per-connection
 * inbox and open flag. Each client then empties its own inbox in receive(). There is no locking,
 * so all of it has to run on one thread or be serialised by the caller.
 */
#include "platform/net/inproc_relay.h"

#include <deque>
#include <map>

namespace wy {

struct InProcessRelay::Link::State : net::RelayOutput {
  struct Conn {
    std::deque<net::Packet> inbox;
    bool held = false;
    bool open = true;  // false once the relay has dropped it or it was cut
    int ping = 0;
  };
  // A close travels in the same queue as messages, so whatever a client sent before closing still
  // reaches the relay first.
  struct Outgoing {
    net::ConnId from;
    net::Bytes bytes;
    bool close;
  };
  explicit State(net::RelaySettings s) : relay(*this, std::move(s)) {}
  void deliver(net::ConnId to, const net::Packet& p) override {
    auto it = conns.find(to);
    if (it != conns.end() && it->second.open) it->second.inbox.push_back(p);
  }
  void drop(net::ConnId who) override {
    auto it = conns.find(who);
    // The entry is only marked, not erased, so the client can still read what was queued before
    // the drop. It goes away when the link's own close is pumped.
    if (it != conns.end()) it->second.open = false;
  }
  net::Relay relay;
  std::map<net::ConnId, Conn> conns;
  std::vector<Outgoing> outgoing;
  net::ConnId next = 1;
  Tap tap;
};

InProcessRelay::InProcessRelay(net::RelaySettings settings)
    : state_(std::make_shared<Link::State>(std::move(settings))) {}
InProcessRelay::~InProcessRelay() = default;

InProcessRelay::Link::~Link() { close(); }

void InProcessRelay::Link::send(net::Bytes message) {
  if (closed_) return;
  state_->outgoing.push_back({conn_, std::move(message), false});
}

bool InProcessRelay::Link::receive(std::vector<net::Bytes>& out) {
  auto it = state_->conns.find(conn_);
  if (closed_ || it == state_->conns.end()) return false;
  auto& c = it->second;
  if (!c.held) {
    while (!c.inbox.empty()) {
      // The tap runs at hand-over, so messages to a held client show up only after its release.
      if (state_->tap) state_->tap(conn_, Direction::to_client, *c.inbox.front());
      out.push_back(*c.inbox.front());
      c.inbox.pop_front();
    }
  }
  // A held client does not learn of a lost link while messages wait. If it is cut with two queued,
  // this returns true until release; the next call then delivers both and returns false.
  return c.open || (c.held && !c.inbox.empty());
}

void InProcessRelay::Link::close() {
  if (closed_) return;
  closed_ = true;
  state_->outgoing.push_back({conn_, {}, true});
}

int InProcessRelay::Link::ping_ms() const {
  auto it = state_->conns.find(conn_);
  return it == state_->conns.end() ? 0 : it->second.ping;
}

std::unique_ptr<InProcessRelay::Link> InProcessRelay::open_on(const std::shared_ptr<Link::State>& s) {
  net::ConnId id = s->next++;
  // The entry must exist before the relay hears of the connection, or anything it delivers from
  // within connected() would be discarded.
  s->conns[id] = {};
  s->relay.connected(id);
  return std::unique_ptr<Link>(new Link(s, id));
}

std::unique_ptr<InProcessRelay::Link> InProcessRelay::open() { return open_on(state_); }

TransportFactory InProcessRelay::factory(std::function<void(net::ConnId)> opened) {
  // The factory may outlive this object; it keeps the shared state.
  std::weak_ptr<Link::State> weak = state_;
  // Only a weak pointer is captured; once the relay object and all links are gone, the factory
  // returns null.
  return [weak, opened](const ConnectSettings&) -> std::unique_ptr<ClientTransport> {
    auto s = weak.lock();
    if (!s) return nullptr;
    auto link = open_on(s);
    if (opened) opened(link->conn());
    return link;
  };
}

void InProcessRelay::pump() {
  auto& s = *state_;
  // Messages sent while the relay works (none today) wait for the next pump.
  auto batch = std::move(s.outgoing);
  s.outgoing.clear();
  for (auto& o : batch) {
    auto it = s.conns.find(o.from);
    if (it == s.conns.end()) continue;
    if (o.close) {
      // A connection that was dropped or cut is already finished for the relay, so its close only
      // removes the entry.
      if (it->second.open) s.relay.disconnected(o.from);
      s.conns.erase(it);
      continue;
    }
    if (!it->second.open) continue;
    if (s.tap) s.tap(o.from, Direction::to_relay, o.bytes);
    s.relay.received(o.from, o.bytes);
  }
}

void InProcessRelay::hold(net::ConnId c) {
  if (auto it = state_->conns.find(c); it != state_->conns.end()) it->second.held = true;
}
void InProcessRelay::release(net::ConnId c) {
  if (auto it = state_->conns.find(c); it != state_->conns.end()) it->second.held = false;
}
bool InProcessRelay::held(net::ConnId c) const {
  auto it = state_->conns.find(c);
  return it != state_->conns.end() && it->second.held;
}
void InProcessRelay::set_ping(net::ConnId c, int ms) {
  if (auto it = state_->conns.find(c); it != state_->conns.end()) it->second.ping = ms;
}
void InProcessRelay::cut(net::ConnId c) {
  auto it = state_->conns.find(c);
  if (it == state_->conns.end() || !it->second.open) return;
  // Marked closed before the relay is told, so nothing it sends while handling the disconnect
  // lands in this inbox.
  it->second.open = false;
  state_->relay.disconnected(c);
}
void InProcessRelay::set_time(double seconds) { state_->relay.set_time(seconds); }
void InProcessRelay::set_tap(Tap tap) { state_->tap = std::move(tap); }
net::Relay& InProcessRelay::relay() { return state_->relay; }
size_t InProcessRelay::queued() const { return state_->outgoing.size(); }

}  // namespace wy
