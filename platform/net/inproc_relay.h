#pragma once
// A relay in the same process, reached through links that carry the very bytes a network
// transport would. Nothing moves by itself: pump() hands everything sent since the last pump
// to the relay in send order, and the relay's answers wait for each client's next receive,
// so worlds stepped in lockstep see a message one frame after it was sent.
#include <functional>
#include <memory>

#include "platform/net/relay.h"
#include "platform/net/transport.h"

namespace wy {

class InProcessRelay {
 public:
  explicit InProcessRelay(net::RelaySettings settings = {});
  ~InProcessRelay();
  InProcessRelay(const InProcessRelay&) = delete;
  InProcessRelay& operator=(const InProcessRelay&) = delete;

  class Link : public ClientTransport {
   public:
    ~Link() override;
    void send(net::Bytes message) override;
    bool receive(std::vector<net::Bytes>& out) override;
    void close() override;
    int ping_ms() const override;
    net::ConnId conn() const { return conn_; }

   private:
    friend class InProcessRelay;
    struct State;
    Link(std::shared_ptr<State> s, net::ConnId c) : state_(std::move(s)), conn_(c) {}
    std::shared_ptr<State> state_;
    net::ConnId conn_;
    bool closed_ = false;
  };

  std::unique_ptr<Link> open();
  // For Network::set_transport_factory; `opened` hears the id of every link it opens.
  TransportFactory factory(std::function<void(net::ConnId)> opened = {});

  void pump();
  // Messages to a held client stay queued until it is released.
  void hold(net::ConnId c);
  void release(net::ConnId c);
  bool held(net::ConnId c) const;
  void set_ping(net::ConnId c, int ms);
  // Closes a client's link from the relay's side, as a lost connection would.
  void cut(net::ConnId c);
  void set_time(double seconds);

  enum class Direction { to_relay, to_client };
  // Sees every message as it enters the relay or reaches a client.
  using Tap = std::function<void(net::ConnId, Direction, const net::Bytes&)>;
  void set_tap(Tap tap);

  net::Relay& relay();
  size_t queued() const;  // messages waiting for pump()

 private:
  static std::unique_ptr<Link> open_on(const std::shared_ptr<Link::State>& s);
  std::shared_ptr<Link::State> state_;
};

}  // namespace wy
