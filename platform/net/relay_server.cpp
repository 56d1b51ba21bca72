#include "platform/net/relay_server.h"

#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/net/detail/enet_support.h"
#include "platform/net/messages.h"

namespace wy::net {

namespace {
// A peer's connection id lives in its data pointer; 0 is no connection.
ConnId conn_of(const ENetPeer* p) { return static_cast<ConnId>(reinterpret_cast<uintptr_t>(p->data)); }
void set_conn(ENetPeer* p, ConnId c) { p->data = reinterpret_cast<void*>(static_cast<uintptr_t>(c)); }

const uint8_t kVoiceType = static_cast<uint8_t>(Message(VoiceFrame{}).index() + 1);
bool is_voice(const Bytes& m) { return m.size() >= 2 && m[1] == kVoiceType; }
}  // namespace

struct RelayServer::Impl : RelayOutput {
  explicit Impl(RelayServerSettings s) : settings(std::move(s)), relay(*this, settings.relay) {}

  void deliver(ConnId to, const Packet& message) override {
    auto it = peers.find(to);
    if (it == peers.end()) return;
    // The relay hands one packet to every member of a room: wrap it once per pass.
    // Only the rooms speak voice; a late voice frame is worth nothing, so it is not resent.
    const bool voice = !services.count(to) && is_voice(*message);
    if (last_bytes != message) {
      end_pass();
      last_bytes = message;
      last_packet = enet_packet_create(message->data(), message->size(), voice ? 0 : ENET_PACKET_FLAG_RELIABLE);
      if (!last_packet) return;
      unsent = last_packet;
    }
    if (enet_peer_send(it->second, voice ? 1 : 0, last_packet) == 0) {
      unsent = nullptr;
      ++stats.packets_out;
      stats.bytes_out += message->size();
    }
  }

  void drop(ConnId who) override {
    auto it = peers.find(who);
    if (it == peers.end()) return;
    services.erase(who);
    // The relay has forgotten it already: no disconnected() when the peer's goodbye arrives.
    set_conn(it->second, 0);
    enet_peer_disconnect(it->second, 0);
    peers.erase(it);
    ++stats.disconnects;
  }

  // The wrapped packet of the last delivery is kept until the pass ends.
  void end_pass() {
    if (unsent) enet_packet_destroy(unsent);
    unsent = nullptr;
    last_packet = nullptr;
    last_bytes.reset();
  }

  double clock() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
  }

  void on_event(ENetEvent& ev) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerService* service = nullptr;
        if (ev.data != 0 && ev.data != static_cast<uint32_t>(PeerServiceId::rooms)) {
          auto a = attached.find(ev.data);
          if (a == attached.end()) {  // a service this server does not run
            enet_peer_disconnect(ev.peer, 0);
            break;
          }
          service = a->second;
        }
        const ConnId id = next_conn++;
        set_conn(ev.peer, id);
        detail::apply_timeout(*ev.peer, settings.peer_timeout_ms);
        peers[id] = ev.peer;
        ++stats.connects;
        if (service) {
          services[id] = service;
          service->connected(id);
        } else {
          relay.connected(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const ConnId id = conn_of(ev.peer);
        ++stats.packets_in;
        stats.bytes_in += ev.packet->dataLength;
        if (id != 0) {
          const std::span<const uint8_t> bytes(ev.packet->data, ev.packet->dataLength);
          if (auto sv = services.find(id); sv != services.end()) sv->second->received(id, bytes);
          else relay.received(id, bytes);
        }
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const ConnId id = conn_of(ev.peer);
        set_conn(ev.peer, 0);
        if (id != 0 && peers.erase(id)) {
          ++stats.disconnects;
          disconnected(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
    end_pass();
  }

  void disconnected(ConnId id) {
    auto sv = services.find(id);
    if (sv == services.end()) return relay.disconnected(id);
    PeerService* service = sv->second;
    services.erase(sv);
    service->disconnected(id);
  }

  void set_time(double t) {
    relay.set_time(t);
    for (auto& [id, service] : attached) service->set_time(t);
  }

  void close_host() {
    if (host) enet_host_destroy(host);
    host = nullptr;
    peers.clear();
  }

  RelayServerSettings settings;
  Relay relay;
  detail::EnetLibrary library;
  ENetHost* host = nullptr;
  ENetAddress bound{};
  std::map<ConnId, ENetPeer*> peers;
  std::map<uint32_t, PeerService*> attached;  // by connect data
  std::map<ConnId, PeerService*> services;    // peers of a service other than the rooms
  ConnId next_conn = 1;
  RelayServerStats stats;
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_pass{};
  Packet last_bytes;
  ENetPacket* last_packet = nullptr;
  ENetPacket* unsent = nullptr;  // created but not queued on any peer yet
};

RelayServer::RelayServer(RelayServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

RelayServer::~RelayServer() { shutdown(); }

bool RelayServer::start(std::string& error) {
  Impl& s = *impl_;
  if (s.host) return true;
  if (!s.library.ok()) {
    error = "the network library failed to start";
    return false;
  }
  ENetAddress addr{};
  if (enet_address_set_host(&addr, s.settings.bind.c_str()) != 0) {
    error = "cannot resolve bind address \"" + s.settings.bind + "\"";
    return false;
  }
  addr.port = s.settings.port;
  const size_t peers = std::min<size_t>(std::max<size_t>(s.settings.max_clients, 1), ENET_PROTOCOL_MAXIMUM_PEER_ID);
  s.host = enet_host_create(&addr, peers, 2, 0, 0);  // channel 0 ordered, 1 voice
  if (!s.host) {
    error = "cannot listen on " + detail::address_text(addr) + " (address in use or not local)";
    return false;
  }
  detail::apply_limits(*s.host, s.settings.relay.limits);
  // The library's 256 KiB socket buffers overflow under thousands of peers, and every datagram
  // lost there costs a retransmission a round trip later; the system may grant less.
  enet_socket_set_option(s.host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
  enet_socket_set_option(s.host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
  s.bound = addr;
  ENetAddress actual{};
  if (enet_socket_get_address(s.host->socket, &actual) == 0) s.bound.port = actual.port;
  return true;
}

bool RelayServer::running() const { return impl_->host != nullptr; }
uint16_t RelayServer::port() const { return impl_->bound.port; }
std::string RelayServer::address() const { return detail::address_text(impl_->bound); }

void RelayServer::service(int timeout_ms) {
  Impl& s = *impl_;
  if (!s.host) return;
  const auto tick = std::chrono::microseconds(s.settings.tick_us);
  const auto since = std::chrono::steady_clock::now() - s.last_pass;
  if (since < tick) std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(tick - since, std::chrono::milliseconds(std::max(timeout_ms, 0))));
  s.last_pass = std::chrono::steady_clock::now();
  ENetEvent ev;
  s.set_time(s.clock());
  int r = enet_host_service(s.host, &ev, static_cast<enet_uint32>(std::max(timeout_ms, 0)));
  while (r > 0) {
    s.set_time(s.clock());
    s.on_event(ev);
    r = enet_host_check_events(s.host, &ev);
  }
  enet_host_flush(s.host);
}

void RelayServer::shutdown() {
  Impl& s = *impl_;
  if (!s.host) return;
  // The room logic forgets them after the host is told: its last words go nowhere.
  auto peers = std::move(s.peers);
  s.peers.clear();
  for (auto& [id, peer] : peers) {
    set_conn(peer, 0);
    enet_peer_disconnect(peer, 0);
    s.disconnected(id);
  }
  s.stats.disconnects += peers.size();
  enet_host_flush(s.host);
  // Let the goodbyes be acknowledged (or lost) for a moment; the peers time out otherwise.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  ENetEvent ev;
  while (std::chrono::steady_clock::now() < until) {
    int r = enet_host_service(s.host, &ev, 10);
    if (r > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    bool any = false;
    for (size_t i = 0; i < s.host->peerCount; ++i)
      any |= s.host->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
    if (!any) break;
  }
  s.close_host();
}

void RelayServer::abandon() { impl_->close_host(); }

void RelayServer::attach(PeerServiceId id, PeerService& service) { impl_->attached[static_cast<uint32_t>(id)] = &service; }
RelayOutput& RelayServer::output() { return *impl_; }

size_t RelayServer::peer_count() const { return impl_->peers.size(); }
Relay& RelayServer::relay() { return impl_->relay; }
const RelayServerStats& RelayServer::stats() const { return impl_->stats; }

}  // namespace wy::net
