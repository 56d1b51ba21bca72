// The relay server over loopback UDP under a full house: 1000 rooms of 4 raw protocol peers,
// many peers per client host, every peer sending remote calls. Reports messages relayed per
// second of the relay thread's CPU time, and send-to-arrival times.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/messages.h"
#include "platform/net/relay_server.h"

namespace {

using Clock = std::chrono::steady_clock;
// Senders and receivers are threads of this one process, so they share this starting point and
// their timestamps can be subtracted directly. Counting from here also keeps the values small
// enough for the int that send_calls() puts in a call, which holds about 35 minutes of
// microseconds.
const Clock::time_point epoch = Clock::now();
int64_t now_us() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch).count(); }

// The clock belongs to the calling thread, so the relay's cost can only be read from inside
// RelayThread::loop().
double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ENet copies the bytes into the packet, so the local buffer may go away on return. The packet is
// only queued here; join() and send_calls() flush their hosts afterwards.
void send(ENetPeer* p, const wy::net::Message& m) {
  wy::net::Bytes b = wy::net::encode(m);
  enet_peer_send(p, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
}

// A peer moves through link, up, asked and joined in that order. With next_send at 0, its first
// call is due as soon as calls are allowed.
struct Peer {
  ENetPeer* link = nullptr;
  int room = 0;
  bool creator = false;
  bool up = false, joined = false, asked = false;
  int64_t next_send = 0;
};

// Several client hosts driven by one thread; each host carries many peers.
struct ClientGroup {
  std::vector<ENetHost*> hosts;
  // ENet keeps pointers to these elements once connect_some() has run, so the inner vectors must
  // not be resized after that.
  std::vector<std::vector<Peer>> peers;  // per host
  std::vector<int64_t> latencies_us;     // samples taken while measuring

  void pump(const std::atomic<bool>& measuring) {
    ENetEvent ev;
    for (size_t h = 0; h < hosts.size(); ++h) {
      // One pass over the host's peers, then everything it received.
      for (int r = enet_host_service(hosts[h], &ev, 0); r > 0; r = enet_host_check_events(hosts[h], &ev)) {
        // connect_some() stores this pointer before the host is serviced again, so it is set by
        // the time an event arrives.
        Peer& p = *static_cast<Peer*>(ev.peer->data);
        if (ev.type == ENET_EVENT_TYPE_CONNECT) p.up = true;
        if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
        wy::net::Decoded d = wy::net::decode(std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength));
        // The receiver owns the packet, so it is freed before the check that skips an undecodable
        // message.
        enet_packet_destroy(ev.packet);
        if (!d.message) continue;
        if (std::holds_alternative<wy::net::JoinedRoom>(*d.message)) p.joined = true;
        // The argument is the sender's now_us(), so the difference is the delay from sender
        // through relay to receiver. Calls sent during the warm-up but arriving inside the window
        // count too.
        if (auto* r = std::get_if<wy::net::Rpc>(&*d.message); r && measuring.load(std::memory_order_relaxed))
          latencies_us.push_back(now_us() - std::get<int>(r->arg));
      }
    }
  }

  // A few connects in flight per host at a time, so the relay's socket is never flooded.
  void connect_some(const ENetAddress& to) {
    // A linked peer that has not joined yet takes one of its host's 32 places. With 1000 rooms a
    // host has 500 peers, 125 of them creators: the first pass connects 32 creators, and others
    // follow as those get their rooms.
    for (size_t h = 0; h < hosts.size(); ++h) {
      int in_flight = 0;
      for (Peer& p : peers[h]) {
        if (p.link && !p.joined) ++in_flight;
        if (p.link || in_flight >= 32) continue;
        if (!p.creator && !creators_ready) continue;
        p.link = enet_host_connect(hosts[h], &to, 1, 0);
        p.link->data = &p;
        enet_peer_timeout(p.link, 32, 20000, 20000);
        ++in_flight;
      }
    }
  }
  bool creators_ready = false;

  // Creators ask first; the others once their room exists.
  void join(bool creators_joined) {
    for (auto& host : peers)
      for (Peer& p : host) {
        if (!p.link || !p.up || p.asked || (!p.creator && !creators_joined)) continue;
        p.asked = true;
        const std::string name = "room-" + std::to_string(p.room);
        // Both messages are reliable and on the same channel, so the relay receives the greeting
        // before the room request.
        send(p.link, wy::net::Hello{"1", "eu", "bench"});
        if (p.creator) send(p.link, wy::net::CreateRoom{name, 4, true, true});
        else send(p.link, wy::net::JoinRoom{name});
      }
    for (ENetHost* h : hosts) enet_host_flush(h);
  }

  void send_calls(int64_t interval_us) {
    const int64_t t = now_us();
    for (auto& host : peers)
      for (Peer& p : host)
        if (p.joined && p.next_send <= t) {
          send(p.link, wy::net::Rpc{0, -1, 5, "Add", wy::Arg{static_cast<int>(t)}, false});
          // The next call is timed from this pass, not from when the last one was due, so a late
          // pass never causes a burst of catching up. The real rate is therefore slightly below
          // the nominal one.
          p.next_send = t + interval_us;
        }
    for (ENetHost* h : hosts) enet_host_flush(h);
  }

  bool all_joined() const {
    for (auto& host : peers)
      for (const Peer& p : host)
        if (!p.joined) return false;
    return true;
  }
  bool creators_joined() const {
    for (auto& host : peers)
      for (const Peer& p : host)
        if (p.creator && !p.joined) return false;
    return true;
  }
};

// Reads the groups without a lock, so the client threads must have finished. With 200 samples, p50
// is the sorted element 100 and p99 is element 198.
void report_latencies(benchmark::State& state, const std::vector<ClientGroup>& groups) {
  std::vector<int64_t> lat;
  for (auto& g : groups) lat.insert(lat.end(), g.latencies_us.begin(), g.latencies_us.end());
  if (lat.empty()) return;
  std::sort(lat.begin(), lat.end());
  state.counters["p50_us"] = static_cast<double>(lat[lat.size() / 2]);
  state.counters["p99_us"] = static_cast<double>(lat[lat.size() * 99 / 100]);
}

constexpr int kGroups = 4, kHostsPerGroup = 2;

// The relay server on its own thread; it snapshots its CPU clock and counters as the measured
// window opens (phase 1) and closes (phase 2), and says so through `seen`.
struct RelayThread {
  explicit RelayThread(wy::net::RelayServerSettings s) : server(std::move(s)) {}
  bool start(std::string& error) {
    if (!server.start(error)) return false;
    server.relay().log().set_console(false);
    thread = std::thread([this] { loop(); });
    return true;
  }
  // Snapshots are taken between service calls on the relay's own thread. The arrays are plain
  // memory: storing `seen` last is what lets the thread waiting in mark() read them.
  void loop() {
    while (!stop.load()) {
      server.service(1);
      const int ph = phase.load();
      if (ph != seen.load() && ph >= 1 && ph <= 2) {
        cpu[ph - 1] = thread_cpu_seconds();
        in[ph - 1] = server.relay().stats().received;
        out[ph - 1] = server.relay().stats().delivered;
        seen.store(ph);
      }
    }
  }
  // Returns once the relay thread has taken its snapshot, so that thread must be running.
  void mark(int ph) {
    phase.store(ph);
    while (seen.load() != ph) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  void finish() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
  wy::net::RelayServer server;
  std::thread thread;
  std::atomic<int> phase{0}, seen{0};
  std::atomic<bool> stop{false};
  double cpu[2] = {0, 0};
  uint64_t in[2] = {0, 0}, out[2] = {0, 0};
};

// The peers of `rooms` rooms spread over the groups' hosts, in room order.
std::vector<ClientGroup> make_groups(int rooms) {
  const int peers_total = rooms * 4;
  // Rounds up so that all peers fit: 4000 peers give 500 per host. With 3 rooms it is 2 per host,
  // so six hosts take the 12 peers and the last two get none.
  const int per_host = (peers_total + kGroups * kHostsPerGroup - 1) / (kGroups * kHostsPerGroup);
  std::vector<ClientGroup> groups(kGroups);
  int next = 0;
  for (auto& g : groups)
    for (int h = 0; h < kHostsPerGroup; ++h) {
      const int count = std::max(0, std::min(per_host, peers_total - next));
      ENetHost* host = enet_host_create(nullptr, static_cast<size_t>(std::max(count, 1)), 1, 0, 0);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
      g.hosts.push_back(host);
      for (Peer& p : g.peers.emplace_back(static_cast<size_t>(count))) {
        p.room = next / 4;
        p.creator = next % 4 == 0;
        ++next;
      }
    }
  return groups;
}

// One thread per group: connects, joins, and once told, sends calls at the given interval.
struct ClientThreads {
  void start(std::vector<ClientGroup>& groups, ENetAddress to, int64_t interval_us) {
    for (auto& g : groups) threads.emplace_back([this, &g, to, interval_us] { loop(g, to, interval_us); });
  }
  void loop(ClientGroup& g, ENetAddress to, int64_t interval_us) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool counted = false, creators_counted = false;
    while (!stop.load() && Clock::now() < deadline) {
      g.pump(measuring);
      // A room's peers can fall into different groups. With 10 rooms each group has 10 peers, so
      // room 2 has its creator in the first group and two members in the second. Members therefore
      // wait for the creators of every group.
      g.creators_ready = creators_in.load() >= kGroups;
      g.connect_some(to);
      g.join(g.creators_ready);
      // The local flags let each group add itself once, so a count of kGroups means that all
      // groups are done.
      if (!counted && g.all_joined()) counted = true, joined.fetch_add(1);
      if (!creators_counted && g.creators_joined()) creators_counted = true, creators_in.fetch_add(1);
      if (go.load()) g.send_calls(interval_us);
      // An arriving call may wait out this sleep before pump() sees it, and the reported latencies
      // include that wait.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  bool wait_until_joined() {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (joined.load() < kGroups && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return joined.load() == kGroups;
  }
  void finish() {
    stop = true;
    for (auto& t : threads) t.join();
    threads.clear();
  }
  std::vector<std::thread> threads;
  std::atomic<bool> measuring{false}, go{false}, stop{false};
  std::atomic<int> joined{0}, creators_in{0};  // groups all joined; groups whose creators have rooms
};

// Rooms, calls per peer per second, the relay's tick.
void BM_RelayServerLoopback(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  wy::net::RelayServerSettings settings;
  settings.max_clients = static_cast<size_t>(rooms * 4);
  settings.peer_timeout_ms = 20000;
  settings.relay.max_messages_per_second = 0;
  settings.tick_us = static_cast<int>(state.range(2));
  RelayThread relay(settings);
  std::string error;
  if (!relay.start(error)) return state.SkipWithError(error.c_str());
  ENetAddress to{};
  enet_address_set_host(&to, "127.0.0.1");
  to.port = relay.server.port();
  std::vector<ClientGroup> groups = make_groups(rooms);
  ClientThreads clients;
  // Turns calls per second into microseconds between calls: 10 gives 100000, and 30 gives 33333
  // after truncation.
  clients.start(groups, to, 1'000'000 / state.range(1));

  for (auto _ : state) {
    if (!clients.wait_until_joined()) {
      state.SkipWithError("the rooms did not fill in time");
      break;
    }
    clients.go = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm up
    // Latency sampling opens before the relay's first snapshot and closes after its second, so it
    // spans slightly more than the counters do.
    clients.measuring = true;
    relay.mark(1);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    relay.mark(2);
    clients.measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = relay.cpu[1] - relay.cpu[0];
    const double calls_in = static_cast<double>(relay.in[1] - relay.in[0]);
    const double delivered = static_cast<double>(relay.out[1] - relay.out[0]);
    state.counters["calls_in_per_s"] = calls_in / wall;
    state.counters["relay_cpu_share"] = cpu / wall;
    // Counts work in both directions. For instance, 120,000 calls in and 360,000 delivered over
    // 1.5 CPU seconds give 320,000 here and 240,000 forwards.
    state.counters["relayed_per_cpu_s"] = (calls_in + delivered) / cpu;
    state.counters["forwards_per_cpu_s"] = delivered / cpu;
  }
  // The client threads use the hosts and the latency vectors, so they are joined before either is
  // read or destroyed.
  clients.finish();
  relay.finish();
  report_latencies(state, groups);
  for (auto& g : groups)
    for (ENetHost* h : g.hosts) enet_host_destroy(h);
}
// The work happens on other threads while this one mostly sleeps, so real time is reported instead
// of this thread's CPU time.
BENCHMARK(BM_RelayServerLoopback)
    ->ArgNames({"rooms", "calls_per_s", "tick_us"})
    ->Args({10, 10, 1000})
    ->Args({1000, 2, 1000})
    ->Args({1000, 10, 1000})
    ->Args({1000, 30, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
