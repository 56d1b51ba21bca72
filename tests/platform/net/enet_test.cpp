// Worlds in one room on a relay server over loopback UDP: the same room behaviour as in process,
// plus what only a real link does (timeouts, a relay that dies, packets it must refuse).
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <thread>

#include "net_fixture.h"
#include "platform/net/relay_server.h"
#include "platform/net/udp_transport.h"

namespace wy::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kShortTimeoutMs = 400;

// A relay server and worlds linked to it, stepped together in this thread.
struct EnetRoom {
  explicit EnetRoom(int clients, net::RelayServerSettings s = {}) {
    s.peer_timeout_ms = kShortTimeoutMs;
    server = std::make_unique<net::RelayServer>(s);
    std::string error;
    EXPECT_TRUE(server->start(error)) << error;
    std::string resolve_error;
    EXPECT_TRUE(resolve_relay_address("127.0.0.1:" + std::to_string(server->port()), relay, resolve_error));
    for (int i = 0; i < clients; ++i) add_client();
  }

  int add_client() {
    const int i = static_cast<int>(worlds.size());
    WorldSettings ws;
    ws.name = "client" + std::to_string(i);
    worlds.push_back(std::make_unique<World>(ws));
    links.push_back(nullptr);
    World& w = *worlds.back();
    add_templates(w);
    w.create_object("Listener").add_component<NoticeLog>();
    add_scene_object(w, 5, "Car");
    UdpLinkSettings ls;
    ls.connect_timeout_ms = kShortTimeoutMs;
    ls.link_timeout_ms = kShortTimeoutMs;
    w.get<Network>().set_transport_factory([this, i, ls](const ConnectSettings&) -> std::unique_ptr<ClientTransport> {
      auto link = std::make_unique<UdpLink>(relay, ls);
      links[static_cast<size_t>(i)] = link.get();
      return link;
    });
    w.get<Network>().set_nickname("p" + std::to_string(i));
    return i;
  }

  World& world(int i) { return *worlds.at(static_cast<size_t>(i)); }
  Network& net(int i) { return world(i).get<Network>(); }
  NoticeLog& log(int i) { return notices(world(i)); }

  // One frame of every world, then whatever reached the relay.
  void step() {
    for (auto& w : worlds) w->step();
    if (server && server->running()) server->service(1);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Steps until `done`, at most 3000 frames and 5 seconds.
  template <class F> bool run_until(F done) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    for (int i = 0; i < 3000 && Clock::now() < until; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  bool connect(int i) {
    net(i).connect({"1", "eu"});
    return run_until([&] { return net(i).connected() || !net(i).connecting(); }) && net(i).connected();
  }

  bool join(int i, const std::string& room) {
    if (!connect(i)) return false;
    if (i == 0 ? !net(i).create_room(room) : !net(i).join_room(room)) return false;
    return run_until([&] { return !net(i).joining(); }) && net(i).in_room();
  }

  // Every client in the room, and every member knows every other.
  bool start_room(const std::string& room, int count) {
    for (int i = 0; i < count; ++i)
      if (!join(i, room)) return false;
    return run_until([&] {
      for (int i = 0; i < count; ++i)
        if (static_cast<int>(net(i).players().size()) != count) return false;
      return true;
    });
  }

  bool heard(int i, const std::string& start) {
    for (auto& l : log(i).seen)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  }

  NetworkView& car(int i) { return *world(i).find("Car", true)->get_component<NetworkView>(); }

  RelayAddress relay;
  std::unique_ptr<net::RelayServer> server;
  std::vector<std::unique_ptr<World>> worlds;
  std::vector<UdpLink*> links;  // the latest link of each world
};

TEST(EnetRoom, FourWorldsShareCallsStreamsInstancesTheCacheAndTheMaster) {
  EnetRoom r(4);
  ASSERT_TRUE(r.start_room("r", 3));

  r.car(1).rpc("HitInt", RpcTarget::all_buffered, 1);
  r.car(2).rpc("Hit", RpcTarget::all);
  r.car(1).rpc("HitStr", RpcTarget::all_buffered, std::string("two"));
  SceneObject* thing = r.net(0).instantiate("NetTemplates/Thing", {1, 2, 3}, {});
  ASSERT_NE(thing, nullptr);
  thing->get_component<Gauge>()->i = 42;
  ASSERT_TRUE(r.run_until([&] { return journal(r.world(0)).size() >= 3; }));
  // Different senders' calls may interleave; one sender's keep their order and true stamp.
  auto from = [&](const std::string& actor) {
    std::vector<std::string> out;
    for (auto& line : journal(r.world(0)))
      if (line.ends_with(" from " + actor)) out.push_back(line);
    return out;
  };
  EXPECT_EQ(journal(r.world(0)).size(), 3u);
  EXPECT_EQ(from("2"), (std::vector<std::string>{"Car:HitInt 1 from 2", "Car:HitStr two from 2"}));
  EXPECT_EQ(from("3"), std::vector<std::string>{"Car:Hit from 3"});
  // Many calls from one sender, spread over frames, arrive whole and in order.
  journal(r.world(0)).clear();
  std::vector<std::string> burst;
  for (int n = 0; n < 60; ++n) {
    r.car(2).rpc("HitInt", RpcTarget::all, n);
    burst.push_back("Car:HitInt " + std::to_string(n) + " from 3");
    if (n % 7 == 0) r.step();
  }
  ASSERT_TRUE(r.run_until([&] { return journal(r.world(0)).size() >= burst.size(); }));
  EXPECT_EQ(journal(r.world(0)), burst);
  auto streamed = [&](int i) {
    auto things = r.world(i).find_all_with_tag("Net", true);
    return things.size() == 1 && things[0]->get_component<Gauge>()->i == 42;
  };
  ASSERT_TRUE(r.run_until([&] { return streamed(1) && streamed(2); }));

  // The late joiner gets the instance and the buffered calls, not the plain one.
  ASSERT_TRUE(r.join(3, "r"));
  ASSERT_TRUE(r.run_until([&] { return streamed(3) && journal(r.world(3)).size() >= 2; }));
  EXPECT_EQ(journal(r.world(3)), (std::vector<std::string>{"Car:HitInt 1 from 2", "Car:HitStr two from 2"}));

  ASSERT_TRUE(r.net(0).set_master_client(3));
  ASSERT_TRUE(r.run_until([&] {
    for (int i = 0; i < 4; ++i)
      if (r.net(i).master_actor() != 3) return false;
    return true;
  }));
  EXPECT_TRUE(r.log(3).has("master 3"));
  EXPECT_EQ(r.server->relay().stats().rejected, 0u);
}

TEST(EnetRoom, ALeaverAndAVanishedClientLeaveTheRoomForTheOthers) {
  EnetRoom r(3);
  ASSERT_TRUE(r.start_room("r", 3));
  r.net(0).disconnect();  // the master closes its link
  ASSERT_TRUE(r.run_until([&] { return r.heard(1, "player left 1") && r.heard(2, "player left 1"); }));
  EXPECT_TRUE(r.log(1).has("master 2"));
  EXPECT_TRUE(r.net(1).is_master_client());

  r.links[2]->vanish();  // no goodbye: the relay drops it at its timeout
  const auto t0 = Clock::now();
  ASSERT_TRUE(r.run_until([&] { return r.heard(1, "player left 3"); }));
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(kShortTimeoutMs / 2));
  EXPECT_EQ(r.net(1).players().size(), 1u);
}

TEST(EnetRoom, ARelayThatStopsOrDiesLeavesEveryClientOutOfTheRoomAndDisconnected) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "shut down");
    EnetRoom r(2);
    ASSERT_TRUE(r.start_room("r", 2));
    if (killed) r.server->abandon();
    else r.server->shutdown();
    r.server.reset();
    ASSERT_TRUE(r.run_until([&] { return r.log(0).has("disconnected") && r.log(1).has("disconnected"); }));
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(r.log(i).has("left"));
      EXPECT_FALSE(r.net(i).connected());
    }
  }
}

TEST(EnetRoom, AConnectWhereNothingListensEndsDisconnected) {
  EnetRoom r(1);
  r.server->shutdown();  // its port is free again: nothing answers there
  r.net(0).connect({"1", "eu"});
  ASSERT_TRUE(r.run_until([&] { return r.log(0).has("disconnected"); }));
  EXPECT_FALSE(r.log(0).has("connected"));
  EXPECT_FALSE(r.net(0).connected());
}

TEST(EnetRoom, ACreateBeyondTheRoomCapFails) {
  net::RelayServerSettings s;
  s.relay.max_rooms = 1;
  EnetRoom r(2, s);
  ASSERT_TRUE(r.join(0, "a"));
  ASSERT_TRUE(r.connect(1));
  ASSERT_TRUE(r.net(1).create_room("b"));
  ASSERT_TRUE(r.run_until([&] { return !r.net(1).joining(); }));
  EXPECT_TRUE(r.log(1).has("create failed " + std::to_string(net_error_server_full)));
  EXPECT_TRUE(r.world(1).log().contains("Too many rooms on this relay"));
  // The first room is still joinable.
  EXPECT_TRUE(r.net(1).join_room("a"));
  EXPECT_TRUE(r.run_until([&] { return r.net(1).in_room(); }));
}

// A raw protocol peer with the library's own caps, to send what our link never would.
struct RawPeer {
  explicit RawPeer(uint16_t port) {
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress a{};
    enet_address_set_host(&a, "127.0.0.1");
    a.port = port;
    peer = enet_host_connect(host, &a, 2, 0);
    enet_peer_timeout(peer, 32, kShortTimeoutMs, kShortTimeoutMs);
  }
  ~RawPeer() { enet_host_destroy(host); }
  void send(const std::vector<uint8_t>& bytes) {
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
  }
  // Services once; true while connected.
  bool pump() {
    ENetEvent ev;
    while (enet_host_service(host, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) up = true;
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) up = false, gone = true;
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    }
    return up;
  }
  ENetHost* host;
  ENetPeer* peer;
  bool up = false, gone = false;
};

TEST(EnetRoom, OversizedAndGarbagePacketsAreRefusedAndCounted) {
  EnetRoom r(0);
  RawPeer raw(r.server->port());
  ASSERT_TRUE(r.run_until([&] { return raw.pump(); }));
  const auto& stats = r.server->relay().stats();
  const net::WireLimits limits;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"garbage", {0xde, 0xad, 0xbe, 0xef}},
      {"just over the message cap", std::vector<uint8_t>(limits.max_message + 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t refused = stats.rejected;
    raw.send(c.bytes);
    EXPECT_TRUE(r.run_until([&] {
      raw.pump();
      return stats.rejected == refused + 1;
    }));
  }
  EXPECT_EQ(r.server->relay().room_count(), 0u);

  // Far over every cap: never reassembled, never handed on; the sender's link stalls until
  // it gives up, and the relay then drops it at its own timeout.
  const uint64_t packets = r.server->stats().packets_in;
  raw.send(std::vector<uint8_t>(limits.max_message * 4, 1));
  EXPECT_TRUE(r.run_until([&] {
    raw.pump();
    return raw.gone && r.server->peer_count() == 0;
  }));
  EXPECT_EQ(r.server->stats().packets_in, packets);
}

}  // namespace
}  // namespace wy::test
