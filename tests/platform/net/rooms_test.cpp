// Connection, lobby, rooms, players and the master client, as game code sees them.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "platform/net/nickname.h"

namespace wy::test {
namespace {

// An empty or unknown region ends up as eu, while the known ones are used as asked. Each case gets
// a fresh harness, so no connection carries over.
TEST(NetRooms, RegionFallsBackToEuAndRegionsAreSeparate) {
  struct Case { std::string asked, used; } cases[] = {{"eu", "eu"}, {"ru", "ru"}, {"us", "us"},
                                                      {"asia", "asia"}, {"", "eu"}, {"mars", "eu"}};
  for (auto& c : cases) {
    RoomHarness h(1, with_templates());
    ASSERT_TRUE(h.net(0).connect({"1", c.asked}));
    ASSERT_TRUE(h.run_until([&] { return h.net(0).connected(); })) << c.asked;
    EXPECT_EQ(h.net(0).region(), c.used);
    EXPECT_TRUE(notices(h.world(0)).has("connected"));
  }
  // A room of one region or version is not found from another.
  RoomHarness h(3, with_templates());
  // Clients 1 and 2 each differ from client 0 in one thing, the region for one and the version for
  // the other. Each failed join therefore shows that this one difference is enough to hide the
  // room.
  h.net(0).connect({"1", "us"});
  h.net(1).connect({"1", "eu"});
  h.net(2).connect({"2", "us"});
  h.step(3);
  h.net(0).create_room("r");
  // The room has to exist before the joins are sent, or "not found" would prove nothing.
  h.step(3);
  h.net(1).join_room("r");
  h.net(2).join_room("r");
  h.step(3);
  EXPECT_TRUE(notices(h.world(1)).has("join failed " + std::to_string(net_error_not_found)));
  EXPECT_TRUE(notices(h.world(2)).has("join failed " + std::to_string(net_error_not_found)));
}

TEST(NetRooms, JoinOutcomes) {
  struct Case {
    const char* what;
    // Player cap, listed, open, in that order: {4, false, true} is a room for four that is kept
    // off the list but can be joined by name.
    RoomOptions options;
    const char* name;  // joined by name; null: join random
    std::string outcome;
  } cases[] = {
      {"open room", {4, true, true}, "r", "joined"},
      {"no such room", {4, true, true}, "other", "join failed " + std::to_string(net_error_not_found)},
      {"full room", {1, true, true}, "r", "join failed " + std::to_string(net_error_full)},
      {"closed room", {4, true, false}, "r", "join failed " + std::to_string(net_error_closed)},
      {"unlisted room by name", {4, false, true}, "r", "joined"},
      {"unlisted room at random", {4, false, true}, nullptr, "random failed " + std::to_string(net_error_no_match)},
      {"listed room at random", {4, true, true}, nullptr, "joined"},
      {"full room at random", {1, true, true}, nullptr, "random failed " + std::to_string(net_error_no_match)},
  };
  for (auto& c : cases) {
    RoomHarness h(2, with_templates());
    ASSERT_TRUE(h.connect_all());
    // The creator takes a place itself, so a cap of 1 makes the room full before client 1 tries.
    ASSERT_TRUE(h.net(0).create_room("r", c.options));
    ASSERT_TRUE(h.run_until([&] { return h.net(0).in_room(); }));
    ASSERT_TRUE(c.name ? h.net(1).join_room(c.name) : h.net(1).join_random_room());
    // The request is settled once joining() turns false. The further step gives the notice time to
    // reach the listener before seen is read.
    h.run_until([&] { return !h.net(1).joining(); });
    h.step();
    auto& seen = notices(h.world(1)).seen;
    ASSERT_FALSE(seen.empty()) << c.what;
    // Only the last notice is compared, because connecting has already left its own lines in seen.
    EXPECT_EQ(seen.back(), c.outcome) << c.what;
    EXPECT_EQ(h.net(1).in_room(), c.outcome == "joined") << c.what;
  }
}

TEST(NetRooms, JoinRandomTakesTheOldestOpenRoomAndCreateRefusesATakenName) {
  RoomHarness h(4, with_templates());
  ASSERT_TRUE(h.connect_all());
  h.net(0).create_room("old");
  // Stepping between the two creates fixes their order at the relay, which is what makes "old" the
  // older room.
  h.step(2);
  h.net(1).create_room("new");
  h.step(2);
  h.net(2).join_random_room();
  h.step(2);
  EXPECT_EQ(h.net(2).room().name, "old");
  h.net(3).create_room("new");
  h.step(2);
  // The room "new" is still held by client 1, so the second create under that name fails.
  EXPECT_EQ(notices(h.world(3)).seen.back(), "create failed " + std::to_string(net_error_name_taken));
}

TEST(NetRooms, CreateAndJoinAreRefusedWhileInFlightOrInARoom) {
  RoomHarness h(3, with_templates());
  ASSERT_TRUE(h.connect_all());
  h.net(0).create_room("a");
  h.net(2).create_room("b");
  h.step(2);
  // No step follows until the three attempts below are made, so this request is still waiting for
  // its answer when they are refused.
  ASSERT_TRUE(h.net(1).join_room("a"));
  // In flight: every further attempt is refused locally.
  EXPECT_FALSE(h.net(1).join_room("b"));
  EXPECT_FALSE(h.net(1).join_random_room());
  EXPECT_FALSE(h.net(1).create_room("c"));
  h.step(2);
  ASSERT_TRUE(h.net(1).in_room());
  EXPECT_EQ(h.net(1).room().name, "a");
  // In a room: the once-a-second search never hops it elsewhere.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(h.net(1).join_random_room());
    EXPECT_FALSE(h.net(1).join_room("b"));
    h.step(60);
  }
  EXPECT_EQ(h.net(1).room().name, "a");
  // Still only its creator: none of client 1's attempts on "b" got through.
  EXPECT_EQ(h.net(2).room().player_count, 1);
  EXPECT_TRUE(h.log(1).contains("refused"));
  // A refusal shows as a false return and a log line. It must not also turn up as a failed join
  // with the invalid code.
  EXPECT_FALSE(notices(h.world(1)).has("join failed " + std::to_string(net_error_invalid)));
}

TEST(NetRooms, NotConnectedFailsWithANotice) {
  RoomHarness h(1, with_templates());
  EXPECT_FALSE(h.net(0).create_room("x"));
  EXPECT_FALSE(h.net(0).join_room("x"));
  EXPECT_FALSE(h.net(0).join_random_room());
  // The calls return false at once, but their notices are looked for after a step. They arrive in
  // the order of the calls, one for each kind of attempt.
  h.step();
  const std::string code = std::to_string(net_error_not_connected);
  EXPECT_EQ(notices(h.world(0)).seen,
            (std::vector<std::string>{"create failed " + code, "join failed " + code, "random failed " + code}));
}

TEST(NetRooms, OfflineCreateMakesTheOneLocalRoom) {
  World w;
  add_templates(w);
  w.create_object("Listener").add_component<NoticeLog>();
  Network& net = w.get<Network>();
  net.set_nickname("Solo");
  net.set_offline_mode(true);
  // Offline mode alone puts the client in no room; create_room() is still needed.
  EXPECT_FALSE(net.in_room());
  ASSERT_TRUE(net.create_room("test"));
  w.step();
  // The only notice is "joined": going offline announces no connection.
  EXPECT_EQ(notices(w).seen, (std::vector<std::string>{"joined"}));
  EXPECT_TRUE(net.in_room());
  EXPECT_EQ(net.room().name, "test");
  EXPECT_TRUE(net.is_master_client());
  ASSERT_EQ(net.players().size(), 1u);
  EXPECT_EQ(net.players()[0].actor, 1);
  EXPECT_EQ(net.players()[0].nickname, "Solo");
  EXPECT_EQ(net.ping_ms(), 0);
  SceneObject& car = add_scene_object(w, 5);
  // The sole player is the master, and a scene view with no other owner counts as the master's.
  EXPECT_TRUE(car.get_component<NetworkView>()->is_mine());
  EXPECT_TRUE(car.get_component<NetworkView>()->rpc("HitInt", RpcTarget::all_buffered, 3));
  // There is no step between the call and this check, so the receiver ran inside rpc(), with the
  // local actor 1 as sender.
  EXPECT_EQ(journal(w), (std::vector<std::string>{"Car:HitInt 3 from 1"}));
  SceneObject* thing = net.instantiate("NetTemplates/Thing", {1, 2, 3}, {});
  ASSERT_NE(thing, nullptr);
  EXPECT_TRUE(thing->get_component<NetworkView>()->is_mine());
  // Checked after a room, a buffered call and an instantiate, to show that none of them sent a
  // message.
  EXPECT_EQ(net.stats().sent, 0u);
  EXPECT_FALSE(net.create_room("again"));
  EXPECT_TRUE(net.leave_room());
  w.step();
  EXPECT_TRUE(notices(w).has("left"));
}

TEST(NetRooms, RoomListSendsEveryListedRoomThenChangedEntries) {
  RoomHarness h(4, with_templates());
  ASSERT_TRUE(h.connect_all());
  h.net(1).create_room("a", {2, true, true});
  h.net(2).create_room("hidden", {4, false, true});
  h.step(2);
  // Joined after both rooms exist, so the first update has to be the full list and not a run of
  // changes.
  ASSERT_TRUE(h.net(0).join_lobby());
  h.step(2);
  auto& log0 = notices(h.world(0));
  ASSERT_EQ(log0.lists.size(), 1u);
  ASSERT_EQ(log0.lists[0].size(), 1u);  // the unlisted room never appears
  EXPECT_EQ(log0.lists[0][0].name, "a");
  EXPECT_EQ(log0.lists[0][0].player_count, 1);
  EXPECT_EQ(log0.lists[0][0].max_players, 2);
  // A join changes one entry; the full room stays listed with its count.
  h.net(3).join_room("a");
  h.step(2);
  // One more update, holding only the room that changed.
  ASSERT_EQ(log0.lists.size(), 2u);
  ASSERT_EQ(log0.lists[1].size(), 1u);
  EXPECT_EQ(log0.lists[1][0].player_count, 2);
  EXPECT_FALSE(log0.lists[1][0].removed);
  // The hidden room's changes are never told.
  h.net(2).leave_room();
  h.step(2);
  EXPECT_EQ(log0.lists.size(), 2u);
  // An emptied room is removed.
  h.net(1).leave_room();
  h.net(3).leave_room();
  h.step(2);
  // Two leaves make two updates, taking the total from 2 to 4: the first lowers the count from 2
  // to 1, and the second marks the room removed.
  ASSERT_EQ(log0.lists.size(), 4u);
  EXPECT_EQ(log0.lists[2][0].player_count, 1);
  EXPECT_TRUE(log0.lists[3][0].removed);
  EXPECT_TRUE(h.net(0).room_list().empty());
  // Inside a room no lobby update arrives.
  h.net(0).create_room("mine");
  h.step(2);
  // Counted once client 0 is inside its own room, so an update from before that is not held
  // against it.
  const size_t lists = log0.lists.size();
  h.net(1).create_room("b");
  h.step(2);
  EXPECT_EQ(log0.lists.size(), lists);
}

TEST(NetRooms, MasterSuccessionAndTheSetMasterRule) {
  RoomHarness h(3, with_templates());
  ASSERT_TRUE(h.start_room("r"));
  // Actors are numbered from 1 in the order they joined, so client i starts as actor i + 1. The
  // harness index and the actor number are different things, and the calls below take actor
  // numbers.
  EXPECT_EQ(h.net(0).local_actor(), 1);
  EXPECT_EQ(h.net(1).local_actor(), 2);
  EXPECT_EQ(h.net(2).local_actor(), 3);
  EXPECT_TRUE(h.net(0).is_master_client());

  EXPECT_FALSE(h.net(1).set_master_client(3));  // not the master
  EXPECT_FALSE(h.net(0).set_master_client(1));  // itself
  EXPECT_FALSE(h.net(0).set_master_client(9));  // not in the room
  h.step(2);
  // Read on a third client, to show that none of the refused attempts changed the master for
  // anyone else.
  EXPECT_EQ(h.net(2).master_actor(), 1);

  ASSERT_TRUE(h.net(0).set_master_client(3));
  h.step(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(h.net(i).master_actor(), 3) << i;
  EXPECT_TRUE(notices(h.world(1)).has("master 3"));

  // The master leaves: the lowest remaining actor takes over, after the player-left notice.
  notices(h.world(1)).seen.clear();
  h.net(2).leave_room();
  h.step(2);
  // objects=0 because nobody instantiated anything in this room.
  EXPECT_EQ(notices(h.world(1)).seen, (std::vector<std::string>{"player left 3 objects=0", "master 1"}));
  EXPECT_TRUE(h.net(0).is_master_client());
  // Actor numbers are never reused in a room's life.
  h.net(2).join_room("r");
  h.step(2);
  // The same client was actor 3 before it left, and the number is not handed out again.
  EXPECT_EQ(h.net(2).local_actor(), 4);
  // The list is in actor order with a gap, so an index is not an actor number: players[2] is actor
  // 4. It is client 1's list, which is why the second entry is the local one.
  auto players = h.net(1).players();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0].actor, 1);
  EXPECT_EQ(players[1].actor, 2);
  EXPECT_EQ(players[2].actor, 4);
  EXPECT_TRUE(players[1].is_local);
  EXPECT_TRUE(players[0].is_master);
}

TEST(NetRooms, NicknamesAreSharedAndCappedByTheRelay) {
  RoomHarness h(2, with_templates());
  // Set before joining, so it travels with the connection; the later names are changed while
  // already in the room.
  h.net(0).set_nickname("Игрок");
  ASSERT_TRUE(h.start_room("r"));
  EXPECT_EQ(h.net(1).player(1)->nickname, "Игрок");
  // 40 two-byte characters: the relay keeps 32 whole ones.
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "ж";
  h.net(1).set_nickname(long_name);
  h.step(2);
  // The cap is in characters, while substr counts bytes: 32 characters of two bytes each make 64.
  EXPECT_EQ(h.net(0).player(2)->nickname, long_name.substr(0, 64));
  EXPECT_EQ(h.net(1).nickname(), long_name.substr(0, 64));  // the local name agrees with the peers'
  // Control and layout characters go before the cap, on both sides.
  h.net(1).set_nickname("\u202Eevil\nname\u2028" + long_name);
  h.step(2);
  // "evilname" uses 8 of the 32 characters, which leaves 24 two-byte ones, or 48 bytes.
  EXPECT_EQ(h.net(1).nickname(), "evilname" + long_name.substr(0, 48));
  EXPECT_EQ(h.net(0).player(2)->nickname, h.net(1).nickname());
}

TEST(NetRooms, NicknameCleaningDropsControlsAndCapsWholeCharacters) {
  struct Case {
    std::string in, out;
  };
  // The explicit length of 7 in the second case is needed because a plain literal would end at its
  // embedded zero byte. Its "c" is a separate literal so that it is not read as another hex digit
  // of \x7f. The case with \xe2\x82 ends in the middle of a three-byte character, and the whole
  // fragment is dropped.
  const Case cases[] = {
      {"plain name", "plain name"},
      {std::string("a\0b\x01\x1f\x7f" "c", 7), "abc"},           // C0 and DEL
      {"a\u0085b\u009fc", "abc"},                                  // C1
      {"a\u2028b\u2029c", "abc"},                                  // line and paragraph separators
      {"\u202Ea\u200Eb\u200Fc\u2066d\u2069\u061C", "abcd"},     // bidirectional controls
      {"ok\xff\xc0\xafx\xe2\x82", "okx"},                        // bytes that are not UTF-8
      {"Игрок 😀", "Игрок 😀"},
      {"\n\t\r", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(net::clean_nickname(c.in), c.out) << c.in;
  // The cap counts characters left after cleaning; none is split.
  EXPECT_EQ(net::clean_nickname(std::string(10, '\n') + std::string(40, 'x')), std::string(32, 'x'));
  std::string emoji;
  for (int i = 0; i < 33; ++i) emoji += "😀";
  // Each of these takes four bytes, so 33 of them are cut to 32 * 4 = 128 bytes. The cap counts
  // code points, not bytes.
  EXPECT_EQ(net::clean_nickname(emoji), emoji.substr(0, 32 * 4));
}

TEST(NetRooms, PingIsTheLinksAndZeroOffline) {
  RoomHarness h(1, with_templates());
  // Zero before there is any link, and again below once the link is gone, so an old value never
  // lingers.
  EXPECT_EQ(h.net(0).ping_ms(), 0);
  // Set before connecting, so the first reading on the new link already shows it.
  h.set_ping(0, 87);
  ASSERT_TRUE(h.connect(0));
  EXPECT_EQ(h.net(0).ping_ms(), 87);
  h.net(0).disconnect();
  h.step();
  EXPECT_EQ(h.net(0).ping_ms(), 0);
  EXPECT_TRUE(notices(h.world(0)).has("disconnected"));
}

TEST(NetRooms, DisconnectLeavesTheRoomAndALostLinkIsNoticed) {
  RoomHarness h(2, with_templates());
  ASSERT_TRUE(h.start_room("r"));
  h.net(1).disconnect();
  h.step(2);
  EXPECT_FALSE(h.net(1).in_room());
  auto& seen = notices(h.world(1)).seen;
  // Guards the index two from the end, which would otherwise wrap round on a shorter list.
  ASSERT_GE(seen.size(), 2u);
  // Leaving the room is told before losing the connection, so a listener can clean up the room
  // first.
  EXPECT_EQ(seen[seen.size() - 2], "left");
  EXPECT_EQ(seen.back(), "disconnected");
  // The peer that stayed sees an ordinary departure, the same notice as for leave_room().
  EXPECT_TRUE(notices(h.world(0)).has("player left 2 objects=0"));
  // The relay's side drops the link.
  h.relay().cut(h.conn(0));
  h.step(2);
  EXPECT_FALSE(h.net(0).connected());
  // Client 0 never asked to disconnect, yet its last notice is the same as after a disconnect()
  // call.
  EXPECT_EQ(notices(h.world(0)).seen.back(), "disconnected");
}

}  // namespace
}  // namespace wy::test
