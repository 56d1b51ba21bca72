#pragma once
// What the networking service needs of a link to the relay: ordered, reliable delivery of
// whole encoded messages. The in-process relay implements it for tests; a network transport
// implements it for play. Game code never sees it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/net_types.h"
#include "platform/net/wire.h"

namespace wy {

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  virtual void send(net::Bytes message) = 0;
  // Voice: late is as good as lost, so a network link may send it unreliably, in sequence,
  // apart from the ordered messages. By default it goes with them.
  virtual void send_voice(net::Bytes message) { send(std::move(message)); }
  // Appends the messages that arrived since the last call, in order. False once the link is
  // closed (by the relay or the network); messages that came before are still appended.
  virtual bool receive(std::vector<net::Bytes>& out) = 0;
  virtual void close() = 0;
  virtual int ping_ms() const = 0;
  // Puts what send() queued on the wire now; the service calls it at the end of each frame.
  virtual void flush() {}
};

// Opens a link for the given settings; null when no relay can be reached.
using TransportFactory = std::function<std::unique_ptr<ClientTransport>(const ConnectSettings&)>;

}  // namespace wy
