// The wire format: every message survives a round trip, and malformed input is rejected with
// a reason, never over-read, and changes nothing at the relay.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/net/inproc_relay.h"
#include "platform/net/messages.h"

namespace wy::test {
namespace {

using namespace wy::net;

// Holds at least one sample of every message type; the round trip test fails for a type that has
// none, so a new message needs an entry here. Several values sit at edges on purpose: non-ASCII
// text, negative numbers, empty lists and empty arguments.
std::vector<Message> samples() {
  // One at a time: a single braced list of these trips a false uninitialised warning in g++ 12.
  std::vector<Message> m;
  m.push_back(Hello{"1.2", "asia", "Игрок"});
  m.push_back(JoinLobby{});
  m.push_back(CreateRoom{"12345", 4, false, true});
  m.push_back(JoinRoom{"12345"});
  m.push_back(JoinRandom{});
  m.push_back(LeaveRoom{});
  m.push_back(SetNickname{"n"});
  m.push_back(SetMaster{3});
  m.push_back(SetLevel{1, 2});
  // The five calls carry an int, a string, a float and, twice, no argument, so each of these kinds
  // is encoded. The last also sets the final field, which the others leave at its default.
  m.push_back(Rpc{2, 2, 100001, "ClaimObject", 42, true});
  m.push_back(Rpc{2, -1, 5, "Say", std::string("привет"), false});
  m.push_back(Rpc{1, 0, 5, "F", 1.5f, false});
  m.push_back(Rpc{1, 0, 5, "Drop", {}, false});
  m.push_back(Rpc{1, 0, 100001, "Drop", {}, true, 201});
  m.push_back(Instantiate{1, 2, "NetTemplates/PlayerManager", {1, -2, 3}, {0, 0.7071f, 0, 0.7071f},
                          {{100001, 0}, {100002, 1}}});
  m.push_back(Stream{3, 2, 7, {{1, 2, 3}, {}}});
  m.push_back(OwnershipChange{1, 5, 2});
  m.push_back(OwnershipRequest{2, 5});
  m.push_back(Destroy{1, 100001});
  m.push_back(Welcome{});
  m.push_back(LobbyJoined{});
  RoomList list;
  list.rooms.push_back({"a", false, 2, 4, true, true});
  list.rooms.push_back({"b", true, 0, 0, false, false});
  m.push_back(list);
  JoinedRoom joined;
  joined.room = {"a", false, 2, 4, true, true};
  joined.actor = 2;
  joined.master = 1;
  joined.level = 3;
  joined.players = {{1, "x"}, {2, "y"}};
  m.push_back(joined);
  m.push_back(OpFailed{Op::join_random, 5, "No open room found"});
  m.push_back(LeftRoom{});
  m.push_back(PlayerEntered{{2, "y"}});
  m.push_back(PlayerLeft{2});
  m.push_back(MasterSwitched{1});
  m.push_back(NicknameChanged{{1, "z"}});
  m.push_back(OwnershipTable{{{5, 2}}});
  m.push_back(RoomState{1, 2, 3, false, {"5\t1\tUntagged", ""}});
  m.push_back(VoiceFrame{2, 7, {0xfc, 0xff, 0xfe}});
  return m;
}

TEST(NetWire, EveryMessageSurvivesARoundTrip) {
  auto all = samples();
  std::vector<bool> seen(std::variant_size_v<Message>);
  for (auto& m : all) {
    seen[m.index()] = true;
    Decoded d = decode(encode(m));
    // Must stop the test on failure, because the next line dereferences the message.
    ASSERT_TRUE(d.message) << message_name(m) << ": " << d.error;
    EXPECT_TRUE(*d.message == m) << message_name(m);
  }
  // Type numbers start at 1, so the variant index plus one is the number to look for.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "no sample of type " << i + 1;
}

// Tries each length from zero to one byte short of the full message. This also means the format
// has no optional tail: a field that may be absent at the end would make the cut just before it
// decode, and fail here.
TEST(NetWire, EveryTruncationIsRejected) {
  for (auto& m : samples()) {
    Bytes b = encode(m);
    for (size_t n = 0; n < b.size(); ++n) {
      Decoded d = decode(std::span(b.data(), n));
      EXPECT_FALSE(d.message) << message_name(m) << " cut at " << n;
      EXPECT_FALSE(d.error.empty());
    }
  }
}

// Takes its bytes by value, so the shared base message stays intact for the next case; at() throws
// if the position is outside the message.
Bytes with(Bytes b, size_t at, uint8_t v) {
  b.at(at) = v;
  return b;
}

TEST(NetWire, MalformedInputIsRejectedWithAReasonAndChangesNothing) {
  const Bytes rpc = encode(Rpc{0, -1, 5, "Hit", {}, false});
  // The first two bytes form a valid header, so the size of 71680 bytes is what gets it rejected.
  Bytes huge(70 * 1024, 0);
  huge[0] = kProtocolVersion;
  huge[1] = 10;  // an Rpc type byte
  // Lengths are varints, low seven bits first: 0xff 0xff 0x03 is 127 + 127 * 128 + 3 * 16384 =
  // 65535. In the list below, 0xe8 0x07 is 104 + 7 * 128 = 1000.
  Bytes long_string = {kProtocolVersion, 4, 0xff, 0xff, 0x03};  // JoinRoom, 65535-byte name
  Bytes lying_list = {kProtocolVersion, 18, 0xe8, 0x07};         // RoomList of 1000, no entries
  Bytes big_list = {kProtocolVersion, 18, 0xff, 0xff, 0x7f};     // RoomList of 2 million
  // Four bytes of 0xff in place of the float make a NaN.
  Bytes nan_float = encode(Rpc{0, -1, 5, "F", 1.0f, false});
  // The float sits before the buffered flag and the cache slot.
  for (size_t i = nan_float.size() - 6; i < nan_float.size() - 2; ++i) nan_float[i] = 0xff;
  Bytes bad_bool = encode(CreateRoom{"r", 4, true, true});
  bad_bool[bad_bool.size() - 1] = 2;
  // Ten bytes of seven bits each make 70 bits. The first nine already fill 63, so the last has
  // room for one bit of a 64-bit value but carries seven.
  Bytes overlong_varint = {kProtocolVersion, 8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
  // The raw varint is 2^33 - 2. It fits in 64 bits, so it gets past the overflow check and fails
  // on the range of int instead.
  Bytes big_int = {kProtocolVersion, 8, 0xfe, 0xff, 0xff, 0xff, 0x1f};  // SetMaster beyond int
  // A complete, valid call with one byte after it: the decoder has to use up the input exactly.
  Bytes trailing = rpc;
  trailing.push_back(0);
  struct Case { const char* what; Bytes bytes; const char* reason; } cases[] = {
      {"empty", {}, "truncated header"},
      {"wrong version", with(rpc, 0, 9), "protocol version 9"},
      {"type zero", with(rpc, 1, 0), "unknown message type 0"},
      {"unknown type", with(rpc, 1, 200), "unknown message type 200"},
      {"oversized", huge, "over the limit"},
      {"string too long", long_string, "string too long"},
      {"list count beyond the data", lying_list, "truncated"},
      {"list too long", big_list, "list too long"},
      {"non-finite float", nan_float, "non-finite float"},
      {"bad bool", bad_bool, "bad bool"},
      {"unknown argument kind", with(rpc, rpc.size() - 3, 9), "unknown argument kind"},  // before flag and slot
      {"varint overflow", overlong_varint, "varint overflow"},
      {"int out of range", big_int, "int out of range"},
      {"trailing bytes", trailing, "trailing bytes"},
  };
  // Client b sends the bad input and a, in the same room, is the witness: anything the relay
  // passed on would show up in a's queue.
  InProcessRelay hub;
  auto a = hub.open(), b = hub.open();
  a->send(encode(Hello{"1", "eu", "a"}));
  a->send(encode(CreateRoom{"r", 4, true, true}));
  b->send(encode(Hello{"1", "eu", "b"}));
  b->send(encode(JoinRoom{"r"}));
  hub.pump();
  std::vector<Bytes> drained;
  // Empties a's queue of the replies and the news of b's entry, so that later messages can only
  // come from the cases.
  a->receive(drained);
  for (auto& c : cases) {
    Decoded d = decode(c.bytes);
    EXPECT_FALSE(d.message) << c.what;
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << c.what << ": " << d.error;
    const auto rejected = hub.relay().stats().rejected;
    b->send(c.bytes);
    hub.pump();
    // Exactly one more per case, which also shows that the relay goes on reading b after earlier
    // rejections.
    EXPECT_EQ(hub.relay().stats().rejected, rejected + 1) << c.what;
    std::vector<Bytes> got;
    EXPECT_TRUE(a->receive(got));
    EXPECT_TRUE(got.empty()) << c.what;
  }
  // Garbage: seeded random bytes, and random flips of valid messages, never crash.
  Random rng(7);
  const auto all = samples();
  int accepted = 0;
  // Even rounds use up to 63 wholly random bytes. Odd rounds take a valid sample and replace about
  // one byte in eight, which gets deeper into the decoder than noise that fails at the header.
  for (int i = 0; i < 2000; ++i) {
    Bytes g = i % 2 ? encode(all[rng.range(0, static_cast<int>(all.size()))]) : Bytes(rng.range(0, 64));
    for (auto& x : g)
      if (i % 2 == 0 || rng.range(0, 8) == 0) x = static_cast<uint8_t>(rng.range(0, 256));
    if (decode(g).message) ++accepted;
  }
  // Some damaged messages may still decode, for instance when only a number changed, so the bound
  // asks only that not all do.
  EXPECT_LT(accepted, 2000);
}

// The two caps act at different stages. The 16-character name decodes and is answered with a
// failure, while the 300-character join exceeds 256 bytes and is rejected without an answer. That
// leaves two replies, the first to the hello.
TEST(NetWire, TheRelayCapsRoomNamesAndMessageSizes) {
  RelaySettings s;
  s.max_room_name = 8;
  s.limits.max_message = 256;
  InProcessRelay hub(s);
  auto a = hub.open();
  a->send(encode(Hello{"1", "eu", "a"}));
  a->send(encode(CreateRoom{"a-very-long-name", 4, true, true}));
  a->send(encode(JoinRoom{std::string(300, 'x')}));
  hub.pump();
  std::vector<Bytes> got;
  a->receive(got);
  ASSERT_EQ(got.size(), 2u);
  auto failed = std::get<OpFailed>(*decode(got[1]).message);
  EXPECT_EQ(failed.code, 7);
  EXPECT_EQ(failed.message, "Room name too long");
  EXPECT_EQ(hub.relay().stats().rejected, 1u);  // the oversized join
}

}  // namespace
}  // namespace wy::test
