// A chat connection through the in-process hub: notices only inside service(), in order.
#include <gtest/gtest.h>

#include "platform/chat/chat_client.h"
#include "platform/chat/chat_hub.h"

namespace wy {
namespace {

// Turns each notice into text in one list, so comparing the list checks content and order
// together. A batch of messages gives one line per text, with senders and texts paired by index,
// and a subscription notes its first channel.
struct Heard : ChatListener {
  std::vector<std::string> events;
  void on_chat_connected() override { events.push_back("connected"); }
  void on_chat_disconnected() override { events.push_back("disconnected"); }
  void on_chat_messages(const std::string& ch, const std::vector<std::string>& s,
                        const std::vector<std::string>& m) override {
    for (size_t i = 0; i < s.size(); ++i) events.push_back(ch + " " + s[i] + ": " + m[i]);
  }
  void on_chat_state_change(ChatState s) override { events.push_back(chat_state_name(s)); }
  void on_chat_subscribed(const std::vector<std::string>& c) override { events.push_back("subscribed " + c[0]); }
};

TEST(ChatClient, NoticesArriveOnlyInServiceAndHistoryComesFirst) {
  Log log("test");
  ChatHub hub;
  Heard a, b;
  // Both clients take their links from the same hub, which is how Bob can later receive what Ann
  // published.
  ChatClient ca(a, hub.factory(), log), cb(b, hub.factory(), log);
  ASSERT_TRUE(ca.connect("app", "1", "Ann"));
  EXPECT_TRUE(a.events.empty());
  ca.service();
  EXPECT_EQ(a.events, (std::vector<std::string>{"ConnectingToFrontEnd", "ConnectedToFrontEnd", "connected"}));
  EXPECT_TRUE(ca.subscribe({"g"}, 0, -1));
  EXPECT_TRUE(ca.publish("g", "one"));
  ca.service();
  EXPECT_EQ(a.events.back(), "g Ann: one");
  ASSERT_TRUE(cb.connect("app", "1", "Bob"));
  cb.service();
  cb.subscribe({"g"}, 0, -1);
  cb.service();
  EXPECT_EQ(b.events.back(), "g Ann: one");
  // Bob joined after the text was published, so it reaches him as history, behind the notice that
  // he is subscribed.
  EXPECT_EQ(b.events[b.events.size() - 2], "subscribed g");
  // A client gone from the hub leaves the channel.
  ca.disconnect();
  cb.publish("g", "two");
  ca.service();
  // Had Ann still been in the channel, Bob's text would stand last here instead.
  EXPECT_EQ(a.events.back(), "disconnected");
  EXPECT_FALSE(ca.publish("g", "after"));
}

TEST(ChatClient, AnEmptyUserIdOrNoServerEndsInADisconnectedNotice) {
  Log log("test");
  ChatHub hub;
  Heard a, b;
  ChatClient empty(a, hub.factory(), log), none(b, {}, log);
  EXPECT_FALSE(empty.connect("app", "1", ""));
  EXPECT_FALSE(none.connect("app", "1", "Bob"));
  // connect reports the failure at once by its result, but the listener still hears of it only
  // inside service().
  EXPECT_TRUE(a.events.empty());
  empty.service();
  none.service();
  // The capitalised entry is the state change, the other the on_chat_disconnected call that
  // follows it.
  for (auto* h : {&a, &b}) EXPECT_EQ(h->events, (std::vector<std::string>{"Disconnected", "disconnected"}));
  // A link the server cuts ends the same way.
  Heard c;
  ChatClient live(c, hub.factory(), log);
  live.connect("app", "1", "Cy");
  live.service();
  hub.cut_all();
  live.service();
  EXPECT_EQ(c.events.back(), "disconnected");
  EXPECT_EQ(live.state(), ChatState::disconnected);
}

}  // namespace
}  // namespace wy
