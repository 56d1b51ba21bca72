#pragma once
// The client's link to a relay server over UDP: ordered, reliable messages on one channel,
// one packet per message. Nothing runs in the background: receive() services the link without
// blocking and flush() puts queued packets on the wire.
#include <functional>
#include <memory>

#include "platform/net/network_config.h"
#include "platform/net/transport.h"

namespace wy {

struct UdpLinkSettings {
  int connect_timeout_ms = 5000;  // no answer from the relay by then: the link is closed
  int link_timeout_ms = 5000;     // a reliable packet unacknowledged this long: the link is lost
  net::WireLimits limits{};
  uint32_t service = 1;  // the connect data: which of the server's services (rooms 1, chat 2)
};

class UdpLink : public ClientTransport {
 public:
  UdpLink(const RelayAddress& relay, const UdpLinkSettings& settings);
  ~UdpLink() override;
  // Messages sent before the relay answers wait for the link and go out in order.
  void send(net::Bytes message) override;
  // Unreliable and sequenced on channel 1; dropped while the link is not up yet.
  void send_voice(net::Bytes message) override;
  bool receive(std::vector<net::Bytes>& out) override;
  void close() override;
  int ping_ms() const override;  // the library's mean round trip
  void flush() override;

  bool established() const;
  bool closed() const;
  // Forgets the link without a word to the relay, as a crashed client would (for tests).
  void vanish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens a UdpLink to the relay of the connect settings' region from `config.relays`; null when
// that region has no relay or no socket can be opened.
TransportFactory udp_transport_factory(const NetworkConfig& config);
// Opens a UdpLink to the chat server at `config.chat`; null when none is set or no socket opens.
std::function<std::unique_ptr<ClientTransport>()> udp_chat_factory(const NetworkConfig& config);

}  // namespace wy
