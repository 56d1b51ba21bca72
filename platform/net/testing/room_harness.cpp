/*
 * Keeps several client worlds and one relay in step, so that networked play runs frame by frame in
 * one process. Each slot in clients_ holds a world with its link, hold and ping; fill builds the
 * world and hooks it to the relay. Connecting, joining and starting a room make a request and then
 * run frames until the answer shows, while a tap on the relay records the calls passing by.
 */
#include "platform/net/testing/room_harness.h"

#include "platform/net/messages.h"

namespace wy {

RoomHarness::RoomHarness(int clients, Settings settings)
    : settings_(std::move(settings)), relay_(settings_.relay) {
  relay_.set_tap([this](net::ConnId c, InProcessRelay::Direction d, const net::Bytes& b) { on_wire(c, d, b); });
  for (int i = 0; i < clients; ++i) add_client();
}

RoomHarness::~RoomHarness() {
  // on_wire looks into clients_ and their worlds, so the tap goes before they do.
  relay_.set_tap({});
  clients_.clear();
}

int RoomHarness::add_client() {
  const int index = size();
  clients_.emplace_back();
  fill(index);
  return index;
}

// The slot's hold and ping outlive the old world and are given to the new one's link.
void RoomHarness::replace_client(int i) {
  Client& c = clients_.at(static_cast<size_t>(i));
  c.world.reset();
  c.conn = 0;
  fill(i);
}

// A new world in slot `index`, wired to the relay.
void RoomHarness::fill(int index) {
  WorldSettings ws;
  ws.name = "client" + std::to_string(index);
  // Each world gets its own seed, and a replaced one the same again: base 1 gives client 2 the
  // seed 3.
  ws.seed = settings_.seed + static_cast<uint64_t>(index);
  ws.clock.frame_time = settings_.frame_time;
  Client& slot = clients_[static_cast<size_t>(index)];
  slot.world = std::make_unique<World>(ws);
  // Catch up with the others' clock so that every world reads the same game time.
  for (uint64_t f = 0; f < frame_; ++f) slot.world->clock().begin_frame();
  Network& n = slot.world->get<Network>();
  // Captures the index and not the slot, as adding a client can move the slots in memory. A hold
  // or ping set before the link existed takes effect here.
  n.set_transport_factory(relay_.factory([this, index](net::ConnId id) {
    Client& cl = clients_[index];
    cl.conn = id;
    if (cl.held) relay_.hold(id);
    relay_.set_ping(id, cl.ping);
  }));
  if (settings_.setup) settings_.setup(*slot.world, index);
}

World& RoomHarness::world(int i) { return *clients_.at(i).world; }
Network& RoomHarness::net(int i) { return world(i).get<Network>(); }
net::ConnId RoomHarness::conn(int i) const { return clients_.at(i).conn; }

int RoomHarness::index_of(net::ConnId c) const {
  for (size_t i = 0; i < clients_.size(); ++i)
    if (clients_[i].conn == c) return static_cast<int>(i);
  return -1;
}

void RoomHarness::on_wire(net::ConnId c, InProcessRelay::Direction d, const net::Bytes& bytes) {
  if (!settings_.record_calls) return;
  net::Decoded m = net::decode(bytes);
  if (!m.message) return;
  const auto* rpc = std::get_if<net::Rpc>(&*m.message);
  if (!rpc) return;
  const int client = index_of(c);
  const bool sent = d == InProcessRelay::Direction::to_relay;
  int sender = rpc->sender;
  if (sent && client >= 0) sender = net(client).local_actor();
  calls_.push_back({sent ? CallRecord::Kind::sent : CallRecord::Kind::received, client, rpc->view,
                    rpc->method, rpc->arg, sender, rpc->buffered, frame_});
}

void RoomHarness::step(int frames) {
  for (int f = 0; f < frames; ++f) {
    // What a test sent between frames goes out first, so it too arrives at the next frame.
    relay_.pump();
    ++frame_;
    for (auto& c : clients_) c.world->step();
    // Worked out from the frame count and not summed up, so rounding errors do not pile up: frame
    // 60 at 1/60 s is second 1.
    relay_.set_time(static_cast<double>(frame_) * settings_.frame_time);
    relay_.pump();
  }
}

bool RoomHarness::run_until(const std::function<bool()>& done, int max_frames) {
  for (int f = 0; f < max_frames; ++f) {
    // Tested before each frame, so a condition that already holds costs none, and once more after
    // the last.
    if (done()) return true;
    step();
  }
  return done();
}

bool RoomHarness::connect(int i) {
  if (!net(i).connected() && !net(i).connecting() && !net(i).connect(settings_.connect)) return false;
  return run_until([&] { return net(i).connected(); });
}

bool RoomHarness::connect_all() {
  bool ok = true;
  // connect stands first in the &&, so one failure does not keep the later clients from being
  // tried.
  for (int i = 0; i < size(); ++i) ok = connect(i) && ok;
  return ok;
}

bool RoomHarness::start_room(const std::string& name, RoomOptions options, int n) {
  if (n < 0) n = size();
  for (int i = 0; i < n; ++i)
    if (!connect(i)) return false;
  if (!net(0).create_room(name, options) || !run_until([&] { return net(0).in_room(); })) return false;
  for (int i = 1; i < n; ++i)
    if (!join(i, name)) return false;
  // Everyone has heard of everyone.
  return run_until([&] {
    for (int i = 0; i < n; ++i)
      if (net(i).room().player_count != n) return false;
    return true;
  });
}

bool RoomHarness::join(int i, const std::string& name) {
  if (!connect(i)) return false;
  if (!net(i).join_room(name)) return false;
  // Stops as soon as the join is over either way; the second test tells success from failure.
  return run_until([&] { return net(i).in_room() || !net(i).joining(); }) && net(i).in_room();
}

void RoomHarness::hold(int i) {
  clients_.at(i).held = true;
  // Without a link only the flag is kept, and the callback in fill applies it once there is one.
  if (conn(i)) relay_.hold(conn(i));
}

void RoomHarness::release(int i) {
  clients_.at(i).held = false;
  if (conn(i)) relay_.release(conn(i));
}

void RoomHarness::set_ping(int i, int ms) {
  clients_.at(i).ping = ms;
  if (conn(i)) relay_.set_ping(conn(i), ms);
}

std::vector<CallRecord> RoomHarness::calls(CallRecord::Kind kind, int client) const {
  std::vector<CallRecord> out;
  for (auto& c : calls_)
    if (c.kind == kind && c.client == client) out.push_back(c);
  return out;
}

}  // namespace wy
