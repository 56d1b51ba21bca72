// Networking costs: one remote call end to end in process, and the relay's fan-out under a
// full load of rooms.
#include <benchmark/benchmark.h>

#include "platform/net/messages.h"
#include "platform/net/relay.h"
#include "platform/net/testing/room_harness.h"

namespace {

class Counter : public wy::Component {
  WY_COMPONENT(Counter)
 public:
  static void describe(wy::TypeBuilder<Counter>& t) { t.receiver("Add", &Counter::Add); }
  int total = 0;
  void Add(int v) { total += v; }
};

wy::NetworkView& add_view(wy::World& w) {
  w.begin_batch();
  auto& o = w.create_object("Car");
  auto& v = o.add_component<wy::NetworkView>();
  v.view_id = 5;
  o.add_component<Counter>();
  w.end_batch();
  return v;
}

// Send (inline run, encode), relay (decode, stamp, encode, fan out), receive (decode,
// dispatch by declared receiver).
void BM_RemoteCallEndToEnd(benchmark::State& state) {
  // The loop sends far faster than any client may; the rate cap is off here.
  wy::RoomHarnessSettings settings;
  settings.relay.max_messages_per_second = 0;
  wy::RoomHarness h(2, settings);
  for (int i = 0; i < 2; ++i) h.log(i).set_console(false);
  h.relay().relay().log().set_console(false);
  wy::NetworkView& a = add_view(h.world(0));
  add_view(h.world(1));
  if (!h.start_room("bench")) state.SkipWithError("no room");
  auto& net_b = h.net(1);
  auto* counter = h.world(1).find("Car")->get_component<Counter>();
  for (auto _ : state) {
    a.rpc("Add", wy::RpcTarget::all, 1);
    h.relay().pump();
    net_b.stage(wy::Stage::network_receive);
  }
  if (counter->total != static_cast<int>(state.iterations())) state.SkipWithError("calls lost");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RemoteCallEndToEnd)->Unit(benchmark::kMicrosecond);

struct NullOutput : wy::net::RelayOutput {
  uint64_t delivered = 0;
  uint64_t dropped = 0;
  void deliver(wy::net::ConnId, const wy::net::Packet&) override { ++delivered; }
  void drop(wy::net::ConnId) override { ++dropped; }
};

// Connects `rooms` rooms of `per_room` clients; the first of each creates its room.
std::vector<wy::net::ConnId> fill_rooms(wy::net::Relay& relay, int rooms, int per_room) {
  using namespace wy::net;
  std::vector<ConnId> conns;
  for (int r = 0; r < rooms; ++r)
    for (int c = 0; c < per_room; ++c) {
      ConnId id = static_cast<ConnId>(conns.size() + 1);
      conns.push_back(id);
      relay.connected(id);
      relay.received(id, encode(Hello{"1", "eu", "p"}));
      relay.received(id, c == 0 ? encode(CreateRoom{"room" + std::to_string(r), 4, true, true})
                                : encode(JoinRoom{"room" + std::to_string(r)}));
    }
  return conns;
}

// 100 rooms of 4 clients, each client sending 60 calls a second: one iteration is one
// second of that load (24,000 calls in, 72,000 forwarded).
void BM_RelayFanOut100Rooms(benchmark::State& state) {
  using namespace wy::net;
  NullOutput out;
  RelaySettings settings;
  settings.max_messages_per_second = 0;  // one "second" here is much shorter than a second
  Relay relay(out, settings);
  relay.log().set_console(false);
  constexpr int kRooms = 100, kPerRoom = 4, kRate = 60;
  const std::vector<ConnId> conns = fill_rooms(relay, kRooms, kPerRoom);
  const Bytes call = encode(Rpc{0, 2, 5, "BenzActive", {}, false});
  const uint64_t before = out.delivered;
  for (auto _ : state)
    for (int tick = 0; tick < kRate; ++tick)
      for (ConnId id : conns) relay.received(id, call);
  const double seconds = static_cast<double>(state.iterations());
  state.counters["calls_in_per_s"] = benchmark::Counter(seconds * kRooms * kPerRoom * kRate, benchmark::Counter::kIsRate);
  state.counters["forwards_per_load_s"] = static_cast<double>(out.delivered - before) / seconds;
  state.SetItemsProcessed(state.iterations() * kRooms * kPerRoom * kRate);
}
BENCHMARK(BM_RelayFanOut100Rooms)->Unit(benchmark::kMillisecond);

// 1,000 rooms of 4 clients at 60 calls a second each, with the relay's rate caps on: its
// clock moves 1/60 s a tick, so each client stays under its cap as in play. One iteration is
// one second of that load (240,000 calls in, 720,000 relayed). relayed_per_core_s is what one
// core relays per second of its time; load_s_per_s how many seconds of the load it keeps up with.
void BM_Relay1000RoomsOfFour(benchmark::State& state) {
  using namespace wy::net;
  NullOutput out;
  Relay relay(out);
  relay.log().set_console(false);
  constexpr int kRooms = 1000, kPerRoom = 4, kRate = 60;
  const std::vector<ConnId> conns = fill_rooms(relay, kRooms, kPerRoom);
  if (relay.room_count() != kRooms) state.SkipWithError("rooms not made");
  const Bytes call = encode(Rpc{0, 2, 5, "BenzActive", {}, false});
  const uint64_t before = out.delivered;
  double clock = 0;
  for (auto _ : state)
    for (int tick = 0; tick < kRate; ++tick) {
      clock += 1.0 / kRate;
      relay.set_time(clock);
      for (ConnId id : conns) relay.received(id, call);
    }
  const uint64_t relayed = out.delivered - before;
  if (out.dropped || relayed != state.iterations() * uint64_t{kRooms} * kPerRoom * kRate * (kPerRoom - 1))
    state.SkipWithError("calls capped or lost");
  state.counters["relayed_per_core_s"] = benchmark::Counter(static_cast<double>(relayed), benchmark::Counter::kIsRate);
  state.counters["load_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * kRooms * kPerRoom * kRate);
}
BENCHMARK(BM_Relay1000RoomsOfFour)->Unit(benchmark::kMillisecond);

}  // namespace
