#pragma once
// The relay as a network server: one UDP host whose every peer is one connection of the room
// logic (net::Relay), or of another service the connection asks for by its connect data
// (rooms 1, chat 2). Each message is one reliable packet on channel 0 carrying exactly the
// bytes of its protocol; voice frames go unreliable and sequenced on channel 1.
// Single-threaded: whoever owns it calls service() in a loop.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/relay.h"

namespace wy::net {

struct RelayServerSettings {
  std::string bind = "127.0.0.1";  // an IPv4 address or host name; "0.0.0.0" for every interface
  uint16_t port = 0;               // 0: a free port, see port()
  size_t max_clients = 1024;       // peers at once; the library allows at most 4095
  int peer_timeout_ms = 5000;      // a peer silent this long is dropped as disconnected
  // A busy relay makes at most one pass over its peers per tick: every pass visits every peer,
  // so batching the traffic of a tick is what keeps thousands of peers cheap. 0: no pacing.
  int tick_us = 1000;
  RelaySettings relay;
};

// What a connection's connect data asks for; an old client that sends 0 gets the rooms.
enum class PeerServiceId : uint32_t { rooms = 1, chat = 2 };

// Logic other than the rooms that the server's peers may ask for (the chat server).
class PeerService {
 public:
  virtual ~PeerService() = default;
  virtual void connected(ConnId who) = 0;
  virtual void received(ConnId from, std::span<const uint8_t> message) = 0;
  virtual void disconnected(ConnId who) = 0;
  virtual void set_time(double seconds) = 0;
};

struct RelayServerStats {
  uint64_t connects = 0;
  uint64_t disconnects = 0;  // peers gone: left, timed out or dropped by the relay
  uint64_t packets_in = 0, packets_out = 0;
  uint64_t bytes_in = 0, bytes_out = 0;
};

class RelayServer {
 public:
  explicit RelayServer(RelayServerSettings settings = {});
  ~RelayServer();  // shutdown()
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Binds and listens; false with `error` when the address cannot be resolved or bound.
  bool start(std::string& error);
  bool running() const;
  uint16_t port() const;
  std::string address() const;  // "ip:port" as bound

  // Waits up to timeout_ms for traffic, then hands everything that arrived to the relay and
  // sends its answers. The relay's clock is the steady clock.
  void service(int timeout_ms);
  // Disconnects every peer, sends what is queued and closes the host.
  void shutdown();
  // Closes the host without a word to the peers, as a killed process would (for tests).
  void abandon();

  // Serves `service` to peers that ask for it by id; it answers through output(). A peer
  // asking for a service not attached is refused. The service must outlive shutdown(), which
  // tells it of every peer that goes.
  void attach(PeerServiceId id, PeerService& service);
  RelayOutput& output();

  size_t peer_count() const;
  Relay& relay();
  const RelayServerStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wy::net
