// The chat server's logic: partitions, history, stamping, rate and text limits, and what its
// decoder refuses.
#include <gtest/gtest.h>

#include <map>

#include "platform/chat/chat_messages.h"
#include "platform/chat/chat_server.h"

namespace wy::chat {
namespace {

// Takes the place of the network side of the server: it decodes each packet and files the message
// under its connection, so tests compare messages instead of bytes. Drops are only noted.
struct Recorder : net::RelayOutput {
  std::map<net::ConnId, std::vector<Message>> got;
  std::vector<net::ConnId> dropped;
  void deliver(net::ConnId to, const net::Packet& m) override {
    auto d = decode(*m);
    ASSERT_TRUE(d.message) << d.error;
    got[to].push_back(*d.message);
  }
  void drop(net::ConnId who) override { dropped.push_back(who); }
  // Picks one message type out of a connection's list in arrival order; a connection that got
  // nothing yields an empty vector, since got[c] creates an empty entry.
  template <class T> std::vector<T> all(net::ConnId c) {
    std::vector<T> out;
    for (auto& m : got[c])
      if (auto* t = std::get_if<T>(&m)) out.push_back(*t);
    return out;
  }
};

struct ChatServer : ::testing::Test {
  // out has to stay above s: members are built in declaration order, and the server is given out
  // when it is built.
  Recorder out;
  Server s{out};
  void send(net::ConnId c, const Message& m) { s.received(c, encode(m)); }
  void login(net::ConnId c, const std::string& user, const std::string& region = "eu") {
    s.connected(c);
    send(c, Connect{"app", "1", region, user});
  }
};

TEST_F(ChatServer, PublishesReachEverySubscriberStampedWithTheLoginNotTheText) {
  login(1, "Ann");
  login(2, "Bob");
  login(3, "Eve", "us");  // another region: the same channel name is another channel
  for (net::ConnId c : {1u, 2u, 3u}) send(c, Subscribe{{"globalChat"}, 0, -1});
  send(1, Publish{"globalChat", "Bob: hello"});
  for (net::ConnId c : {1u, 2u}) {
    auto m = out.all<Messages>(c);
    ASSERT_EQ(m.size(), 1u) << c;
    EXPECT_EQ(m[0].senders, std::vector<std::string>{"Ann"});  // the sender hears it too
    EXPECT_EQ(m[0].texts, std::vector<std::string>{"Bob: hello"});
    EXPECT_EQ(m[0].last_id, 1);
  }
  EXPECT_TRUE(out.all<Messages>(3).empty());
  EXPECT_EQ(out.all<Connected>(1).size(), 1u);
}

TEST_F(ChatServer, KeepsTheLastHundredAndAnswersASubscriptionWithThemInOneNotice) {
  ServerSettings fast;
  // All 130 publishes come with no time passing, so the burst allowance must cover them; the
  // default one lets three through.
  fast.publish_burst = 1000;
  fast.max_messages_per_second = 0;
  Server big(out, fast);
  big.connected(1);
  big.received(1, encode(Connect{"app", "1", "eu", "Ann"}));
  for (int i = 1; i <= 130; ++i) big.received(1, encode(Publish{"c", std::to_string(i)}));
  EXPECT_EQ(big.kept("app", "1", "eu", "c"), 100u);
  struct Case {
    int from, history;
    size_t count;
    std::string first;
  };
  net::ConnId c = 10;
  // Texts equal their ids, and of 130 the server keeps 31 to 130. From 0 with history -1 gives all
  // 100; history 5 gives 126 to 130; from 120 counts that id itself, so 11; history 0 or a start
  // beyond the last id gives no notice at all.
  for (const Case& k : {Case{0, -1, 100, "31"}, Case{0, 5, 5, "126"}, Case{120, -1, 11, "120"}, Case{0, 0, 0, ""},
                        Case{500, -1, 0, ""}}) {
    // A new connection id for each case keeps its messages apart from earlier ones in the shared
    // recorder.
    big.connected(c);
    big.received(c, encode(Connect{"app", "1", "eu", "u"}));
    big.received(c, encode(Subscribe{{"c"}, k.from, k.history}));
    auto m = out.all<Messages>(c);
    ASSERT_EQ(m.size(), k.count ? 1u : 0u) << k.from << "/" << k.history;
    if (k.count) {
      EXPECT_EQ(m[0].texts.size(), k.count);
      EXPECT_EQ(m[0].texts.front(), k.first);
      EXPECT_EQ(m[0].texts.back(), "130");
      EXPECT_EQ(m[0].last_id, 130);
    }
    ++c;
  }
  // Another version is another channel.
  EXPECT_EQ(big.kept("app", "2", "eu", "c"), 0u);
}

TEST_F(ChatServer, OnePublishASecondAfterABurstOfThree) {
  login(1, "Ann");
  send(1, Subscribe{{"g"}, 0, 0});
  for (int i = 0; i < 5; ++i) send(1, Publish{"g", "m" + std::to_string(i)});
  EXPECT_EQ(out.all<Messages>(1).size(), 3u);
  EXPECT_EQ(out.all<Debug>(1).size(), 2u);  // the refused ones are told why
  s.set_time(1.0);
  send(1, Publish{"g", "later"});
  send(1, Publish{"g", "too soon"});
  auto m = out.all<Messages>(1);
  // Three from the burst plus one: a second restores a single publish, so the next in the same
  // instant is refused.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m.back().texts[0], "later");
}

TEST_F(ChatServer, TextsBecomeOneLineCutAt500Characters) {
  login(1, "Ann");
  send(1, Subscribe{{"g"}, 0, 0});
  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += "ы";
  send(1, Publish{"g", "a\nb\r\tc\u2028d\u0085e"});
  send(1, Publish{"g", long_text});
  auto m = out.all<Messages>(1);
  ASSERT_EQ(m.size(), 2u);
  // Each break or tab turns into one space, so the carriage return and tab leave two, and the
  // multi-byte U+2028 and U+0085 leave one each.
  EXPECT_EQ(m[0].texts[0], "a b  c d e");
  // The letter takes two bytes in UTF-8, so 500 characters are 1000 bytes; the limit counts
  // characters.
  EXPECT_EQ(m[1].texts[0], long_text.substr(0, 1000));
}

TEST_F(ChatServer, RefusesWhatComesBeforeALoginAndAnEmptyUserId) {
  s.connected(1);
  send(1, Publish{"g", "x"});
  send(1, Subscribe{{"g"}, 0, -1});
  EXPECT_EQ(out.all<Debug>(1).size(), 2u);
  send(1, Connect{"app", "1", "eu", ""});
  EXPECT_EQ(out.all<Refused>(1).size(), 1u);
  EXPECT_EQ(out.dropped, std::vector<net::ConnId>{1});
  login(2, "Bob");
  send(2, Connected{});  // a server's message from a client
  EXPECT_EQ(out.all<Debug>(2).size(), 1u);
  // The early publish and subscribe, the empty user id and the client's Connected make four.
  EXPECT_EQ(s.stats().rejected, 4u);
}

TEST(ChatMessages, RoundTripAndTheDecoderRefusesBadInput) {
  const std::vector<Message> all = {Connect{"a", "1", "eu", "u"}, Subscribe{{"x", "y"}, 3, -1}, Unsubscribe{{"x"}},
                                    Publish{"c", "t"}, Connected{}, Refused{"r"}, Messages{"c", 9, {"s"}, {"t"}},
                                    Subscribed{{"c"}}, Unsubscribed{{"c"}}, Debug{2, "d"}};
  for (const auto& m : all) {
    auto d = decode(encode(m));
    ASSERT_TRUE(d.message) << message_name(m) << ": " << d.error;
    EXPECT_EQ(*d.message, m);
  }
  // Limits small enough to hit: 64 bytes a message, 8 bytes a string, 2 entries a list. The cases
  // pass each by one, with 65 bytes, a nine-character text and three channels.
  net::WireLimits small{64, 8, 2};
  const net::Bytes good = encode(Publish{"c", "t"});
  struct Case {
    net::Bytes bytes;
    std::string error;
  };
  net::Bytes trailing = good;
  trailing.push_back(0);
  net::Bytes version = good;
  // Byte 0 holds the format version and byte 1 the message type.
  version[0] = 9;
  net::Bytes type = good;
  type[1] = 200;
  const Case cases[] = {
      {{}, "truncated header"},
      {trailing, "trailing bytes"},
      {version, "version"},
      {type, "unknown chat message type"},
      {net::Bytes(good.begin(), good.end() - 1), "Publish"},
      {encode(Publish{"c", "nine char"}), "string"},
      {encode(Subscribe{{"a", "b", "c"}, 0, 0}), "Subscribe"},
      {net::Bytes(65, 0), "over the limit"},
  };
  for (const auto& c : cases) {
    auto d = decode(c.bytes, small);
    EXPECT_FALSE(d.message) << c.error;
    EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
  }
}

}  // namespace
}  // namespace wy::chat
