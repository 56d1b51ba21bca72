/*
 * Counts the users of ENet under a mutex so that the first starts it and the last stops it, and
 * applies size and timeout limits to hosts and peers.
 */
#include "platform/net/detail/enet_support.h"

#include <arpa/inet.h>

#include <algorithm>
#include <mutex>

namespace wy::net::detail {

namespace {
std::mutex library_mutex;
int library_users = 0;
}  // namespace

EnetLibrary::EnetLibrary() {
  std::lock_guard lock(library_mutex);
  // A failed start leaves the count at 0 and ok_ false, so this object's destructor skips the
  // decrement and the next object tries again.
  if (library_users == 0 && enet_initialize() != 0) return;
  ++library_users;
  ok_ = true;
}

EnetLibrary::~EnetLibrary() {
  if (!ok_) return;
  std::lock_guard lock(library_mutex);
  if (--library_users == 0) enet_deinitialize();
}

std::string address_text(const ENetAddress& a) {
  char ip[INET_ADDRSTRLEN] = {};
  in_addr in{};
  in.s_addr = a.host;
  inet_ntop(AF_INET, &in, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(a.port);
}

void apply_limits(ENetHost& host, const WireLimits& limits) {
  host.maximumPacketSize = limits.max_message * 2;
  host.maximumWaitingData = limits.max_message * 16;
}

void apply_timeout(ENetPeer& peer, int timeout_ms) {
  const auto t = static_cast<enet_uint32>(timeout_ms > 0 ? timeout_ms : ENET_PEER_TIMEOUT_MINIMUM);
  // Equal minimum and maximum make t the deadline. A t of 1000 pings every 250 ms; 5000 would give
  // 1250, capped at ENet's default interval.
  enet_peer_timeout(&peer, ENET_PEER_TIMEOUT_LIMIT, t, t);
  // An idle link is pinged often enough that silence is noticed within the timeout.
  enet_peer_ping_interval(&peer, std::clamp<enet_uint32>(t / 4, 20, ENET_PEER_PING_INTERVAL));
}

}  // namespace wy::net::detail
