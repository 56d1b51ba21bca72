#pragma once
// What the ENet-backed relay server and client transport share: the library's lifetime, address
// conversion and the caps every host takes from the wire limits. Private to platform/net.
#include <enet/enet.h>

#include <cstdint>
#include <string>

#include "platform/net/wire.h"

namespace wy::net::detail {

// Holds the library initialised while any host lives; false when it cannot start.
class EnetLibrary {
 public:
  EnetLibrary();
  ~EnetLibrary();
  EnetLibrary(const EnetLibrary&) = delete;
  EnetLibrary& operator=(const EnetLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// IPv4 in network byte order, as the resolved relay address holds it.
inline ENetAddress enet_address(uint32_t ipv4_network_order, uint16_t port) {
  ENetAddress a{};
  a.host = ipv4_network_order;
  a.port = port;
  return a;
}

std::string address_text(const ENetAddress& a);

// A whole message is at most the decoder's cap with room for the decoder to see, refuse and
// count a message a little over it; anything larger ENet never reassembles. A peer may keep
// a few whole messages waiting for dispatch, never the library's 32 MiB default.
void apply_limits(ENetHost& host, const WireLimits& limits);

// The peer gives up on a link when a reliable packet stays unacknowledged this long.
void apply_timeout(ENetPeer& peer, int timeout_ms);

}  // namespace wy::net::detail
