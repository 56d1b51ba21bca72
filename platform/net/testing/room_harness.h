#pragma once
// A room of N client worlds on one in-process relay, stepped frame by frame in lockstep:
// every world runs one frame in index order, then the relay takes what was sent, so each
// message arrives at the next frame (or later, while its receiver is held). It records the
// remote calls that cross the wire, and each world keeps its own log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/net/inproc_relay.h"
#include "platform/net/network.h"

namespace wy {

struct CallRecord {
  enum class Kind { sent, received };
  Kind kind;
  int client;  // harness index of the client that sent or received it
  int view;
  std::string method;
  Arg arg;
  int sender;  // actor: the sender's own number when sent, the relay's stamp when received
  bool buffered;
  uint64_t frame;  // harness frame in which it crossed
};

struct RoomHarnessSettings {
  net::RelaySettings relay{};
  ConnectSettings connect{};
  double frame_time = 1.0 / 60.0;
  uint64_t seed = 1;
  // Keeps a record of every call that crosses the wire (long runs switch it off).
  bool record_calls = true;
  // Runs on each new world before anything else (register templates, add listeners).
  std::function<void(World&, int index)> setup;
};

class RoomHarness {
 public:
  using Settings = RoomHarnessSettings;
  explicit RoomHarness(int clients, Settings settings = {});
  RoomHarness() : RoomHarness(2) {}
  ~RoomHarness();

  int add_client();  // a further world, not yet connected; returns its index
  // Client i's world gives way to a fresh one, not yet connected (a player coming back on a
  // restarted game); the old world and its link go first.
  void replace_client(int i);
  int size() const { return static_cast<int>(clients_.size()); }
  World& world(int i);
  Network& net(int i);
  Log& log(int i) { return world(i).log(); }
  InProcessRelay& relay() { return relay_; }
  net::ConnId conn(int i) const;  // its current link, 0 when none

  // One lockstep frame of every world, then one relay pass.
  void step(int frames = 1);
  // Steps until done() holds; false when it still does not after max_frames.
  bool run_until(const std::function<bool()>& done, int max_frames = 300);
  uint64_t frame() const { return frame_; }

  // Conveniences that step until the outcome.
  bool connect(int i);
  bool connect_all();
  // Client 0 creates the room and clients 1..n-1 (all when n < 0) join it by name.
  bool start_room(const std::string& name = "room", RoomOptions options = {}, int n = -1);
  bool join(int i, const std::string& name);

  void hold(int i);     // messages to client i wait
  void release(int i);  // and arrive at its next frame
  void set_ping(int i, int ms);

  const std::vector<CallRecord>& calls() const { return calls_; }
  std::vector<CallRecord> calls(CallRecord::Kind kind, int client) const;
  void clear_calls() { calls_.clear(); }

 private:
  struct Client {
    std::unique_ptr<World> world;
    net::ConnId conn = 0;
    bool held = false;
    int ping = 0;
  };
  int index_of(net::ConnId c) const;
  void fill(int index);
  void on_wire(net::ConnId c, InProcessRelay::Direction d, const net::Bytes& bytes);

  Settings settings_;
  InProcessRelay relay_;
  std::vector<Client> clients_;
  std::vector<CallRecord> calls_;
  uint64_t frame_ = 0;
};

}  // namespace wy
