// Voice and the chat over loopback UDP through one relay server serving both, as the relay
// command runs it: voice unreliable on its own channel, the chat picked by connect data.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/audio/voice_streams.h"
#include "platform/chat/chat_client.h"
#include "platform/chat/chat_server.h"
#include "platform/net/network.h"
#include "platform/net/relay_server.h"
#include "platform/net/udp_transport.h"
#include "platform/voice/register.h"
#include "platform/voice/transmitter.h"
#include "platform/voice/voice_service.h"

namespace wy {
namespace {

// Relay, chat server and client worlds live in one process and one thread, so traffic moves when
// step() or run_until() is called. The chat server is built on the relay's output and therefore
// has to be declared after the relay.
struct Loopback {
  net::RelayServer server;
  chat::Server chat{server.output()};
  NetworkConfig config;
  std::vector<std::unique_ptr<World>> worlds;

  // The server must be started before the address is made, as the port is read back from it. Rooms
  // and chat are given the same address, and it is the attached peer service that tells them
  // apart.
  Loopback() {
    server.attach(net::PeerServiceId::chat, chat);
    std::string error;
    EXPECT_TRUE(server.start(error)) << error;
    const std::string at = "127.0.0.1:" + std::to_string(server.port());
    EXPECT_TRUE(resolve_relay_address(at, config.relays["eu"], error)) << error;
    EXPECT_TRUE(resolve_relay_address(at, config.chat, error)) << error;
    config.connect_timeout_ms = config.link_timeout_ms = 1000;
  }
  ~Loopback() { server.shutdown(); }  // while the chat server still hears its peers go
  World& add() {
    WorldSettings ws;
    ws.name = "client" + std::to_string(worlds.size());
    World& w = *worlds.emplace_back(std::make_unique<World>(ws));
    w.get<Network>().set_transport_factory(udp_transport_factory(config));
    w.get<ChatService>().set_transport_factory(udp_chat_factory(config));
    return w;
  }
  // The worlds go first, then the server, so an answer to something sent in this pass reaches a
  // world on the next pass at the earliest.
  void step() {
    for (auto& w : worlds) w->step();
    server.service(1);
  }
  // Tests the condition before stepping, so one that already holds costs no step. Gives up after
  // 3000 passes or five seconds, whichever comes first; the last done() still counts what the
  // final step brought. The condition runs once a pass, so it may do work of its own, as the chat
  // test's does.
  template <class F> bool run_until(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int i = 0; i < 3000 && std::chrono::steady_clock::now() < until; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
};

TEST(EnetVoiceAndChat, AToneReachesTheOtherMemberOverItsOwnChannel) {
  register_voice_types();
  Loopback l;
  World& a = l.add();
  World& b = l.add();
  for (World* w : {&a, &b}) w->get<Network>().connect({"1", "eu"});
  ASSERT_TRUE(l.run_until([&] { return a.get<Network>().connected() && b.get<Network>().connected(); }));
  a.get<Network>().create_room("r");
  ASSERT_TRUE(l.run_until([&] { return a.get<Network>().in_room(); }));
  b.get<Network>().join_room("r");
  // Waiting until the first client counts two players means that the relay has told it of the
  // newcomer before any voice is sent.
  ASSERT_TRUE(l.run_until([&] { return a.get<Network>().players().size() == 2 && b.get<Network>().in_room(); }));
  a.get<VoiceService>().set_capture(std::make_unique<voice::ToneSource>(440, 0.3));
  // Asking for the service is enough to make this world listen; it gets no capture source and no
  // transmitter.
  b.get<VoiceService>();
  a.create_object("Recorder").add_component<VoiceTransmitter>().set_transmit(true);
  const auto& streams = b.get<VoiceStreams>();
  ASSERT_TRUE(l.run_until([&] {
    const VoiceStream* s = streams.stream(1);
    // At about fifty frames a second, 20 decoded frames are some 0.4 s of sound.
    return s && s->decoded >= 20;
  }));
  EXPECT_TRUE(streams.speaking(1));
  EXPECT_EQ(streams.stream(1)->dropped, 0u);
  // Actor 1 is the speaker himself: the relay must not send his voice back to him.
  EXPECT_FALSE(a.get<VoiceStreams>().stream(1));
}

struct Heard : ChatListener {
  std::vector<std::string> lines;
  bool connected = false;
  void on_chat_connected() override { connected = true; }
  void on_chat_messages(const std::string&, const std::vector<std::string>& s,
                        const std::vector<std::string>& m) override {
    // Senders and messages are parallel lists, paired by index.
    for (size_t i = 0; i < s.size(); ++i) lines.push_back(s[i] + ": " + m[i]);
  }
};

TEST(EnetVoiceAndChat, TheGlobalChannelOnTheSamePortAsTheRooms) {
  Loopback l;
  World& w = l.add();
  Heard ha, hb;
  auto a = w.get<ChatService>().create(ha);
  auto b = w.get<ChatService>().create(hb);
  ASSERT_TRUE(a->connect("chat", "1", "Ann"));
  ASSERT_TRUE(b->connect("chat", "1", "Bob"));
  // The two chat clients are serviced inside the condition, so they get their turn on each pass of
  // run_until() beside the worlds and the server.
  auto service = [&] {
    a->service();
    b->service();
  };
  ASSERT_TRUE(l.run_until([&] {
    service();
    return ha.connected && hb.connected;
  }));
  a->subscribe({"globalChat"}, 0, -1);
  b->subscribe({"globalChat"}, 0, -1);
  a->publish("globalChat", "hi");
  // The sender waits for his own line too, since the channel echoes it to him as a subscriber.
  ASSERT_TRUE(l.run_until([&] {
    service();
    return !hb.lines.empty() && !ha.lines.empty();
  }));
  EXPECT_EQ(hb.lines[0], "Ann: hi");
  // Two clients heard the line, yet the server keeps one copy of it.
  EXPECT_EQ(l.chat.kept("chat", "1", "eu", "globalChat"), 1u);
  EXPECT_EQ(l.server.relay().room_count(), 0u);  // the rooms never saw these peers
}

}  // namespace
}  // namespace wy
