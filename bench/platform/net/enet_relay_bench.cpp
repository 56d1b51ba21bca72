// The relay server over loopback UDP under a full house: 1000 rooms of 4 raw protocol peers,
// many peers per client host, every peer sending remote calls. Reports messages relayed per
// second of the relay thread's CPU time, and send-to-arrival times.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/messages.h"
#include "platform/net/relay_server.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point epoch = Clock::now();
int64_t now_us() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch).count(); }

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void send(ENetPeer* p, const wy::net::Message& m) {
  wy::net::Bytes b = wy::net::encode(m);
  enet_peer_send(p, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
}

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
  std::vector<std::vector<Peer>> peers;  // per host
  std::vector<int64_t> latencies_us;     // samples taken while measuring

  void pump(const std::atomic<bool>& measuring) {
    ENetEvent ev;
    for (size_t h = 0; h < hosts.size(); ++h) {
      // One pass over the host's peers, then everything it received.
      for (int r = enet_host_service(hosts[h], &ev, 0); r > 0; r = enet_host_check_events(hosts[h], &ev)) {
        Peer& p = *static_cast<Peer*>(ev.peer->data);
        if (ev.type == ENET_EVENT_TYPE_CONNECT) p.up = true;
        if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
        wy::net::Decoded d = wy::net::decode(std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength));
        enet_packet_destroy(ev.packet);
        if (!d.message) continue;
        if (std::holds_alternative<wy::net::JoinedRoom>(*d.message)) p.joined = true;
        if (auto* r = std::get_if<wy::net::Rpc>(&*d.message); r && measuring.load(std::memory_order_relaxed))
          latencies_us.push_back(now_us() - std::get<int>(r->arg));
      }
    }
  }

  // A few connects in flight per host at a time, so the relay's socket is never flooded.
  void connect_some(const ENetAddress& to) {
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

// Rooms, calls per peer per second, the relay's tick.
void BM_RelayServerLoopback(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const int calls_per_second = static_cast<int>(state.range(1));
  constexpr int kGroups = 4, kHostsPerGroup = 2;
  const int peers_total = rooms * 4;
  const int per_host = (peers_total + kGroups * kHostsPerGroup - 1) / (kGroups * kHostsPerGroup);

  wy::net::RelayServerSettings settings;
  settings.max_clients = static_cast<size_t>(peers_total);
  settings.peer_timeout_ms = 20000;
  settings.relay.max_messages_per_second = 0;
  settings.tick_us = static_cast<int>(state.range(2));
  wy::net::RelayServer server(settings);
  std::string error;
  if (!server.start(error)) return state.SkipWithError(error.c_str());
  server.relay().log().set_console(false);

  // The relay thread snapshots its CPU clock and counters as the window opens and closes.
  std::atomic<int> phase{0};  // 0 setup, 1 measuring, 2 done
  std::atomic<bool> stop{false};
  double cpu[2] = {0, 0};
  uint64_t in[2] = {0, 0}, out[2] = {0, 0};
  std::thread relay([&] {
    int seen = 0;
    while (!stop.load()) {
      server.service(1);
      int ph = phase.load();
      if (ph != seen && ph <= 2) {
        cpu[ph - 1] = thread_cpu_seconds();
        in[ph - 1] = server.relay().stats().received;
        out[ph - 1] = server.relay().stats().delivered;
        seen = ph;
      }
    }
  });

  ENetAddress to{};
  enet_address_set_host(&to, "127.0.0.1");
  to.port = server.port();
  std::vector<ClientGroup> groups(kGroups);
  int next = 0;
  for (auto& g : groups)
    for (int h = 0; h < kHostsPerGroup; ++h) {
      const int count = std::min(per_host, peers_total - next);
      ENetHost* host = enet_host_create(nullptr, static_cast<size_t>(std::max(count, 1)), 1, 0, 0);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
      g.hosts.push_back(host);
      auto& list = g.peers.emplace_back(static_cast<size_t>(std::max(count, 0)));
      for (Peer& p : list) {
        p.room = next / 4;
        p.creator = next % 4 == 0;
        ++next;
      }
    }

  std::atomic<bool> measuring{false};
  std::atomic<bool> go{false};
  std::atomic<bool> clients_stop{false};
  std::atomic<int> joined_groups{0};
  std::atomic<int> creators_in{0};  // groups whose creators all have their rooms
  const int64_t interval = 1'000'000 / calls_per_second;
  std::vector<std::thread> client_threads;
  for (auto& g : groups)
    client_threads.emplace_back([&, gp = &g] {
      const auto deadline = Clock::now() + std::chrono::seconds(60);
      bool counted = false, creators_counted = false;
      while (!clients_stop.load() && Clock::now() < deadline) {
        gp->pump(measuring);
        gp->creators_ready = creators_in.load() >= kGroups;
        gp->connect_some(to);
        gp->join(gp->creators_ready);
        if (!counted && gp->all_joined()) {
          counted = true;
          joined_groups.fetch_add(1);
        }
        if (!creators_counted && gp->creators_joined()) {
          creators_counted = true;
          creators_in.fetch_add(1);
        }
        if (go.load()) gp->send_calls(interval);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });

  for (auto _ : state) {
    const auto setup_deadline = Clock::now() + std::chrono::seconds(60);
    while (joined_groups.load() < kGroups && Clock::now() < setup_deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (joined_groups.load() < kGroups) {
      for (auto& g : groups) {
        size_t up = 0, joined = 0, asked = 0, n = 0;
        for (auto& host : g.peers)
          for (auto& p : host) up += p.up, joined += p.joined, asked += p.asked, ++n;
        std::fprintf(stderr, "group: %zu peers, %zu up, %zu asked, %zu joined; relay peers %zu rooms %zu\n", n, up, asked, joined, server.peer_count(), server.relay().room_count());
      }
      state.SkipWithError("the rooms did not fill in time");
      break;
    }
    go = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm up
    measuring = true;
    phase = 1;
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    phase = 2;
    measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double relay_cpu = cpu[1] - cpu[0];
    const double calls_in = static_cast<double>(in[1] - in[0]);
    const double delivered = static_cast<double>(out[1] - out[0]);
    state.counters["calls_in_per_s"] = calls_in / wall;
    state.counters["relay_cpu_share"] = relay_cpu / wall;
    state.counters["relayed_per_cpu_s"] = (calls_in + delivered) / relay_cpu;
    state.counters["forwards_per_cpu_s"] = delivered / relay_cpu;
  }
  go = false;
  clients_stop = true;
  for (auto& t : client_threads) t.join();
  stop = true;
  relay.join();

  std::vector<int64_t> lat;
  for (auto& g : groups) lat.insert(lat.end(), g.latencies_us.begin(), g.latencies_us.end());
  if (!lat.empty()) {
    std::sort(lat.begin(), lat.end());
    state.counters["p50_us"] = static_cast<double>(lat[lat.size() / 2]);
    state.counters["p99_us"] = static_cast<double>(lat[lat.size() * 99 / 100]);
  }
  for (auto& g : groups)
    for (ENetHost* h : g.hosts) enet_host_destroy(h);
}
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
