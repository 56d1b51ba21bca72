// The relay's rules, driven by raw links that can send anything a broken or hostile client
// might.
#include <gtest/gtest.h>

#include "platform/net/inproc_relay.h"
#include "platform/net/messages.h"

namespace wy::test {
namespace {

using namespace wy::net;

struct RawClient {
  std::unique_ptr<InProcessRelay::Link> link;
  void send(const Message& m) { link->send(encode(m)); }
  std::vector<Message> take() {
    std::vector<Bytes> in;
    link->receive(in);
    std::vector<Message> out;
    for (auto& b : in) out.push_back(*decode(b).message);
    return out;
  }
};

struct RelayRules : ::testing::Test {
  InProcessRelay hub;
  RawClient a{hub.open()}, b{hub.open()}, outsider{hub.open()};
  void SetUp() override {
    a.send(Hello{"1", "eu", "A"});
    a.send(CreateRoom{"r", 4, true, true});
    hub.pump();
    b.send(Hello{"1", "eu", "B"});
    b.send(JoinRoom{"r"});
    outsider.send(Hello{"1", "eu", "C"});
    hub.pump();
    a.send(Instantiate{0, -1, "T", {}, {}, {{kViewsPerActor + 1, 0}}});
    hub.pump();
    a.take();
    b.take();
  }
};

TEST_F(RelayRules, ForgedOrForbiddenMessagesGoNowhere) {
  struct Case { const char* what; Message m; } cases[] = {
      {"call on another's instantiated view", Rpc{0, -1, kViewsPerActor + 1, "Hit", {}, false}},
      {"stream on another's instantiated view", Stream{0, -1, kViewsPerActor + 1, {{1, 2}}}},
      {"stream on a scene view the master owns", Stream{0, -1, 5, {{1, 2}}}},
      {"instantiate with another's view ids", Instantiate{0, -1, "T", {}, {}, {{kViewsPerActor + 7, 0}}}},
      {"instantiate with a scene view id", Instantiate{0, -1, "T", {}, {}, {{5, 0}}}},
      {"set master from a non-master", SetMaster{2}},
      {"level record from a non-master", SetLevel{0, 2}},
      {"take a fixed instantiated view", OwnershipChange{0, kViewsPerActor + 1, 2}},
      {"destroy another's object", Destroy{0, kViewsPerActor + 1}},
      {"a relay-only message", JoinedRoom{}},
      {"a second hello", Hello{"1", "eu", "again"}},
      {"room state from a non-master", RoomState{0, 2, 1, true, {"5\t1"}}},
  };
  for (auto& c : cases) {
    const auto rejected = hub.relay().stats().rejected;
    b.send(c.m);
    hub.pump();
    EXPECT_TRUE(a.take().empty()) << c.what;
    EXPECT_EQ(hub.relay().stats().rejected, rejected + 1) << c.what;
  }
  // A client outside the room reaches nobody in it.
  outsider.send(Rpc{0, -1, 5, "Hit", {}, false});
  hub.pump();
  EXPECT_TRUE(a.take().empty());
  EXPECT_TRUE(b.take().empty());
  // Nothing before hello.
  RawClient fresh{hub.open()};
  fresh.send(JoinRoom{"r"});
  hub.pump();
  EXPECT_TRUE(fresh.take().empty());
}

// The master's room state reaches its one target, stamped; a target outside the room or the
// master itself is refused.
TEST_F(RelayRules, RoomStateGoesFromTheMasterToItsTargetAlone) {
  RawClient c{hub.open()};
  c.send(Hello{"1", "eu", "C2"});
  c.send(JoinRoom{"r"});
  hub.pump();
  a.take();
  b.take();
  c.take();
  a.send(RoomState{0, 2, 3, true, {"5\t1"}});
  hub.pump();
  const auto got = c.take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<RoomState>(got[0]).sender, 1);
  EXPECT_TRUE(b.take().empty());
  for (int target : {1, 9}) {
    const auto rejected = hub.relay().stats().rejected;
    a.send(RoomState{0, 2, target, true, {}});
    hub.pump();
    EXPECT_EQ(hub.relay().stats().rejected, rejected + 1) << target;
  }
  EXPECT_TRUE(b.take().empty());
  EXPECT_TRUE(c.take().empty());
}

TEST_F(RelayRules, TheTrueSenderIsStampedAndScenesViewsTakeAnyMember) {
  b.send(Rpc{1, -1, 5, "Hit", 3, false});  // claims to be actor 1
  b.send(OwnershipChange{0, 5, 2});        // a scene view: any member may take it
  b.send(Stream{0, -1, 5, {{1}}});         // now b's to stream
  hub.pump();
  auto got = a.take();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::get<Rpc>(got[0]).sender, 2);
  EXPECT_EQ(std::get<int>(std::get<Rpc>(got[0]).arg), 3);
  EXPECT_EQ(std::get<OwnershipChange>(got[1]).owner, 2);
  EXPECT_EQ(std::get<Stream>(got[2]).sender, 2);
}

// A buffered call with a cache slot replaces the cached call of its view and slot and goes to
// the end; other slots, other views and slotless calls stay, all in send order.
TEST_F(RelayRules, CacheSlotsKeepTheNewestBufferedCallPerViewAndSlot) {
  const int own = kViewsPerActor + 1;  // a's instantiated view
  struct Send {
    int view, slot;
    const char* method;
  };
  const Send sends[] = {{own, 200, "Claim"}, {own, 201, "ClaimLight"}, {5, 200, "Scene"}, {own, 0, "Plain1"},
                        {own, 200, "Drop"},  {own, 0, "Plain2"},       {own, 200, "Claim2"}};
  for (const Send& s : sends) a.send(Rpc{0, -1, s.view, s.method, {}, true, s.slot});
  a.send(Rpc{0, -1, own, "Unbuffered", {}, false, 200});  // a slot on a live call caches nothing
  hub.pump();
  RawClient late{hub.open()};
  late.send(Hello{"1", "eu", "L"});
  late.send(JoinRoom{"r"});
  hub.pump();
  std::vector<std::string> replayed;
  for (const Message& m : late.take())
    if (const auto* r = std::get_if<Rpc>(&m)) replayed.push_back(r->method);
  EXPECT_EQ(replayed, (std::vector<std::string>{"ClaimLight", "Scene", "Plain1", "Plain2", "Claim2"}));
}

TEST_F(RelayRules, RoomsCapPlayersAndClientsOverTheRateAreDropped) {
  InProcessRelay capped(RelaySettings{.max_players = 2, .max_messages_per_second = 5});
  RawClient x{capped.open()}, y{capped.open()}, z{capped.open()};
  x.send(Hello{"1", "eu", "x"});
  x.send(CreateRoom{"r", 10, true, true});  // asks for more than the cap
  capped.pump();
  auto joined = x.take();
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(std::get<JoinedRoom>(joined[1]).room.max_players, 2);
  y.send(Hello{"1", "eu", "y"});
  y.send(JoinRoom{"r"});
  z.send(Hello{"1", "eu", "z"});
  z.send(JoinRoom{"r"});
  capped.pump();
  auto zs = z.take();
  ASSERT_EQ(zs.size(), 2u);
  EXPECT_EQ(std::get<OpFailed>(zs[1]).message, "Room is full");

  for (int i = 0; i < 6; ++i) y.send(Rpc{0, -1, 5, "Hit", {}, false});
  capped.pump();
  std::vector<Bytes> in;
  EXPECT_FALSE(y.link->receive(in));  // dropped
  EXPECT_TRUE(capped.relay().log().contains("disconnected"));
  auto xs = x.take();
  ASSERT_FALSE(xs.empty());
  EXPECT_TRUE(std::holds_alternative<PlayerLeft>(xs.back()));
  // A new second starts a new count.
  capped.set_time(1.5);
  for (int i = 0; i < 5; ++i) x.send(Rpc{0, -1, 5, "Hit", {}, false});
  capped.pump();
  EXPECT_TRUE(x.link->receive(in));
}

}  // namespace
}  // namespace wy::test

namespace wy::test {
namespace {

// The room cap counts every room on the relay, whatever its region, and frees as rooms close.
TEST(RelayRoomCap, CountsRoomsOfEveryRegionAndFreesAsTheyClose) {
  net::RelaySettings settings;
  settings.max_rooms = 2;
  InProcessRelay hub(settings);
  auto client = [&](const char* region, const char* nick) {
    RawClient c{hub.open()};
    c.send(net::Hello{"1", region, nick});
    return c;
  };
  RawClient eu = client("eu", "A"), us = client("us", "B"), ru = client("ru", "C");
  eu.send(net::CreateRoom{"a", 4, true, true});
  us.send(net::CreateRoom{"a", 4, true, true});  // same name, another region: a second room
  ru.send(net::CreateRoom{"c", 4, true, true});
  hub.pump();
  auto failed = [](std::vector<net::Message> in) -> std::optional<net::OpFailed> {
    for (auto& m : in)
      if (auto* f = std::get_if<net::OpFailed>(&m)) return *f;
    return std::nullopt;
  };
  EXPECT_FALSE(failed(eu.take()));
  EXPECT_FALSE(failed(us.take()));
  const std::optional<net::OpFailed> refused = failed(ru.take());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, net_error_server_full);
  EXPECT_EQ(refused->message, "Too many rooms on this relay");
  EXPECT_EQ(hub.relay().room_count(), 2u);

  us.send(net::LeaveRoom{});
  hub.pump();
  ru.send(net::CreateRoom{"c", 4, true, true});
  hub.pump();
  EXPECT_FALSE(failed(ru.take()));
  EXPECT_EQ(hub.relay().room_count(), 2u);
}

}  // namespace
}  // namespace wy::test
