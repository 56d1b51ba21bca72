/*
 * Wraps one ENet host with a single peer. The constructor starts connecting and returns at once;
 * receive() then drives the link, since the connect event it handles sets `up` and releases the
 * messages send() had queued. Channel 0 carries the reliable messages and channel 1 voice. A
 * disconnect and close() both meet in end(), after which the link stays closed; the two factories
 * return null for a link that is closed straight after construction.
 */
#include "platform/net/udp_transport.h"

#include <deque>

#include "platform/net/detail/enet_support.h"

namespace wy {

struct UdpLink::Impl {
  UdpLinkSettings settings;
  net::detail::EnetLibrary library;
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool up = false;
  bool closed = false;
  std::deque<net::Bytes> waiting;  // sent before the link was up

  void put(const net::Bytes& m) {
    ENetPacket* p = enet_packet_create(m.data(), m.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes ownership of a packet when the send succeeds; one it refuses is still ours to
    // destroy.
    if (p && enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
  }

  // Leaves the host alive, because receive() calls this while it is still looping over that host's
  // events.
  void end() {
    closed = true;
    up = false;
    peer = nullptr;
    waiting.clear();
  }

  void destroy_host() {
    if (host) enet_host_destroy(host);
    host = nullptr;
  }
};

UdpLink::UdpLink(const RelayAddress& relay, const UdpLinkSettings& settings) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.settings = settings;
  if (s.library.ok()) s.host = enet_host_create(nullptr, 1, 2, 0, 0);
  if (!s.host) {
    s.closed = true;
    return;
  }
  net::detail::apply_limits(*s.host, settings.limits);
  ENetAddress to = net::detail::enet_address(relay.ipv4, relay.port);
  s.peer = enet_host_connect(s.host, &to, 2, settings.service);
  if (!s.peer) {
    s.end();
    return;
  }
  // Holds until the connect event, where receive() puts the link timeout in its place.
  net::detail::apply_timeout(*s.peer, settings.connect_timeout_ms);
  enet_host_flush(s.host);
}

UdpLink::~UdpLink() {
  // Closing comes first: the disconnect uses the peer, whose memory belongs to the host.
  close();
  impl_->destroy_host();
}

void UdpLink::send(net::Bytes message) {
  Impl& s = *impl_;
  if (s.closed) return;
  if (!s.up) s.waiting.push_back(std::move(message));
  else s.put(message);
}

void UdpLink::send_voice(net::Bytes message) {
  Impl& s = *impl_;
  if (s.closed || !s.up) return;
  ENetPacket* p = enet_packet_create(message.data(), message.size(), 0);
  if (p && enet_peer_send(s.peer, 1, p) != 0) enet_packet_destroy(p);
}

bool UdpLink::receive(std::vector<net::Bytes>& out) {
  Impl& s = *impl_;
  if (s.closed || !s.host) return false;
  ENetEvent ev;
  // One pass over the socket without waiting, then the events already queued are drained; a
  // disconnect ends the loop through `closed`.
  for (int r = enet_host_service(s.host, &ev, 0); r > 0 && !s.closed; r = enet_host_check_events(s.host, &ev)) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        s.up = true;
        net::detail::apply_timeout(*s.peer, s.settings.link_timeout_ms);
        // Sent here in order, before a later send() can go straight to put(), so the early
        // messages keep their place.
        while (!s.waiting.empty()) {
          s.put(s.waiting.front());
          s.waiting.pop_front();
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (ev.channelID <= 1) out.emplace_back(ev.packet->data, ev.packet->data + ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: s.end(); break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return !s.closed;
}

void UdpLink::close() {
  Impl& s = *impl_;
  if (s.closed) return;
  // Told at once and once: the relay drops the peer on this or on its timeout.
  if (s.peer) enet_peer_disconnect_now(s.peer, 0);
  s.end();
}

int UdpLink::ping_ms() const {
  const Impl& s = *impl_;
  return s.up && s.peer ? static_cast<int>(s.peer->roundTripTime) : 0;
}

void UdpLink::flush() {
  if (impl_->host && !impl_->closed) enet_host_flush(impl_->host);
}

bool UdpLink::established() const { return impl_->up; }
bool UdpLink::closed() const { return impl_->closed; }

void UdpLink::vanish() {
  impl_->end();
  impl_->destroy_host();
}

TransportFactory udp_transport_factory(const NetworkConfig& config) {
  UdpLinkSettings settings;
  settings.connect_timeout_ms = config.connect_timeout_ms;
  settings.link_timeout_ms = config.link_timeout_ms;
  // Copied, so the factory stays usable after the config has gone.
  auto relays = config.relays;
  return [relays, settings](const ConnectSettings& cs) -> std::unique_ptr<ClientTransport> {
    auto it = relays.find(cs.region);
    if (it == relays.end()) return nullptr;
    auto link = std::make_unique<UdpLink>(it->second, settings);
    if (link->closed()) return nullptr;
    return link;
  };
}

std::function<std::unique_ptr<ClientTransport>()> udp_chat_factory(const NetworkConfig& config) {
  UdpLinkSettings settings;
  settings.connect_timeout_ms = config.connect_timeout_ms;
  settings.link_timeout_ms = config.link_timeout_ms;
  settings.service = 2;
  const RelayAddress chat = config.chat;
  return [chat, settings]() -> std::unique_ptr<ClientTransport> {
    if (chat.port == 0) return nullptr;
    auto link = std::make_unique<UdpLink>(chat, settings);
    if (link->closed()) return nullptr;
    return link;
  };
}

}  // namespace wy
