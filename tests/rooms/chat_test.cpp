// The room chat, its panel and the global chat.
#include <gtest/gtest.h>

#include "frontend/stored_prefs.h"
#include "platform/chat/chat_hub.h"
#include "platform/input/input.h"
#include "platform/net/network_config.h"
#include "platform/net/testing/room_harness.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/canvas.h"
#include "rooms/global_chat.h"
#include "rooms/room_chat.h"
#include "rooms_world.h"
#include "shared/prefs.h"

namespace game {
namespace {

// A language without a greeting gives a result that tests false, which is how a caller tells it
// from a text to show.
TEST(ChatManager, TheGreetingFollowsTheLanguage) {
  const std::pair<const char*, const char*> cases[] = {{"", "Спасибо за то, что вы с нами"},
                                                       {"Ru", "Спасибо за то, что вы с нами"},
                                                       {"Eng", "Thank you for being with us"},
                                                       {"Por", "Obrigado por estar conosco"}};
  for (auto [lang, text] : cases) EXPECT_EQ(ChatManager::greeting(lang), text) << lang;
  for (const char* none : {"Ukr", "De"}) EXPECT_FALSE(ChatManager::greeting(none)) << none;
}

// Builds the chat object with its input field and label wired up before the batch ends. The world
// owns it, so the reference lasts as long as the object does.
ChatManager& add_chat(wy::World& w) {
  w.begin_batch();
  auto& o = w.create_object("ChatManager");
  // The id is fixed so that the copies built separately in two worlds count as the same networked
  // object and receive each other's calls.
  o.add_component<wy::NetworkView>().view_id = 9;
  o.add_component<wy::Canvas>();
  auto& chat = o.add_component<ChatManager>();
  chat.ChatInput = &w.create_object("ChatInput", &o).add_component<wy::RichInputField>();
  chat.ChatContent = &w.create_object("ChatContent", &o).add_component<wy::RichLabel>();
  w.end_batch();
  return chat;
}

// One offline client: calls run locally, so every line arrives inside its send.
struct OfflineChat : testing::RoomsWorld {
  ChatManager* chat = nullptr;
  // The language is stored and the room joined before the chat exists, because the chat picks its
  // greeting by language on starting up. The last step gives it that first tick.
  explicit OfflineChat(const char* language) {
    write_pref(w, prefkey::Language, language);
    auto& net = w.get<wy::Network>();
    net.set_nickname("Ann");
    net.set_offline_mode(true);
    net.create_room("test");
    w.step();
    chat = &add_chat(w);
    w.step();
  }
};

// Twelve lines are two over the limit, and the oldest go first: l0 and l1 are dropped, leaving l2
// to l11. The list and the label are checked separately because the label follows only at its next
// rebuild.
TEST(ChatManager, TwelveLinesLeaveTenAfterTwoTicksAndShowAtTheNextRebuild) {
  OfflineChat o("Ukr");
  EXPECT_TRUE(o.chat->_messages.empty());  // no greeting in this language
  for (int i = 0; i < 12; ++i) o.chat->SendChat("l" + std::to_string(i));
  EXPECT_EQ(o.chat->_messages.size(), 12u);
  o.w.run_frames(2);
  ASSERT_EQ(o.chat->_messages.size(), 10u);
  EXPECT_EQ(o.chat->_messages.front(), "Ann: l2");
  // 31 frames at 60 a second are 0.517 s, just past one rebuild interval.
  o.w.run_frames(31);  // a rebuild runs at most every 0.5 s
  const auto lines = o.chat->ChatContent->visible_lines();
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Ann: l2");
  EXPECT_EQ(lines[9], "Ann: l11");
  EXPECT_EQ(o.chat->ChatContent->maxVisibleLines, 10);
}

TEST(ChatManager, TenQuietSecondsEmptyTheChatGreetingIncluded) {
  OfflineChat o("Eng");
  ASSERT_EQ(o.chat->_messages, std::vector<std::string>{"Thank you for being with us"});
  // 40 frames are 0.67 s, enough for one rebuild to show the greeting.
  o.w.run_frames(40);
  EXPECT_NE(o.chat->ChatContent->text.find("Thank you"), std::string::npos);
  // This makes 640 frames, or 10.67 s, since the greeting. The 0.67 s beyond the ten-second mark
  // leaves room for the rebuild that blanks the label.
  o.w.run_frames(60 * 10);
  EXPECT_TRUE(o.chat->_messages.empty());
  EXPECT_EQ(o.chat->ChatContent->text, "");
}

TEST(ChatManager, BlankLinesAreNotSentAndEveryLineIsOneBoundedEscapedLine) {
  OfflineChat o("Ukr");
  // Spaces and a tab count as blank. Nothing is sent, yet the field is still cleared and keeps the
  // focus for the next line.
  o.chat->ChatInput->set_text(" \t  ");
  o.chat->SubmitChat();
  EXPECT_TRUE(o.chat->_messages.empty());
  EXPECT_EQ(o.chat->ChatInput->text(), "");
  EXPECT_TRUE(o.chat->ChatInput->is_focused());
  o.chat->SendChat("<b>a</b>\nb\r" + std::string(300, 'x'));
  ASSERT_EQ(o.chat->_messages.size(), 1u);
  const std::string& line = o.chat->_messages[0];
  // Uncut, the line would be 5 for the "Ann: " prefix, 11 for the marked-up part and 300 for the
  // run of x, 316 in all. The bound covers the prefix too.
  EXPECT_EQ(line.size(), 234u);
  // The newline has become a space, giving 5 + 8 + 1 + 1 = 15 characters up to the b. The tags are
  // stored as typed.
  EXPECT_EQ(line.substr(0, 15), "Ann: <b>a</b> b");
  o.w.run_frames(31);
  EXPECT_EQ(o.chat->ChatContent->visible_lines().size(), 1u);
  // The label's plain text equals the stored line, so the tags were escaped for display and show
  // up as characters, not as bold type.
  EXPECT_EQ(o.chat->ChatContent->plain_text().substr(0, 15), line.substr(0, 15));
  // A flood: never more than 64 held, even before the per-tick trim catches up.
  for (int i = 0; i < 70; ++i) o.chat->SendChat("f" + std::to_string(i));
  // No frame runs during the flood, so the cap has to be applied as each line arrives. It drops
  // the oldest, since the newest line is still at the back.
  EXPECT_EQ(o.chat->_messages.size(), ChatManager::kMaxHeld);
  EXPECT_EQ(o.chat->_messages.back(), "Ann: f69");
  // Leaving the room empties it.
  o.w.get<wy::Network>().leave_room();
  o.w.run_frames(2);
  EXPECT_TRUE(o.chat->_messages.empty());
  EXPECT_EQ(o.chat->ChatContent->text, "");
}

// Return stays down for five frames, and one message must come out of it, not one a frame.
TEST(ChatManager, AHeldReturnSendsOnce) {
  OfflineChat o("Ukr");
  o.chat->ChatInput->set_text("hi");
  auto& in = o.w.get<wy::Input>().inject();
  in.key_down(wy::KeyCode::return_);
  o.w.run_frames(5);
  in.key_up(wy::KeyCode::return_);
  EXPECT_EQ(o.chat->_messages, std::vector<std::string>{"Ann: hi"});
}

// Shows that the name check sits with the receiver: a client can call the RPC directly and skip
// SubmitChat, so each copy compares the line's prefix with the real sender's nickname.
TEST(ChatManager, LinesReachEveryClientAndForgedOnesAreDropped) {
  testing::register_types();
  wy::RoomHarness::Settings s;
  s.setup = [](wy::World& w, int) {
    w.get<wy::Preferences>().use_memory();
    // This language has no greeting, so the exact comparisons below see only the lines the test
    // sends.
    write_pref(w, prefkey::Language, "Ukr");
  };
  wy::RoomHarness h(2, s);
  h.net(0).set_nickname("Host");
  h.net(1).set_nickname("Guest");
  // Both copies exist before the room starts, each under the same view id.
  ChatManager* c[2] = {&add_chat(h.world(0)), &add_chat(h.world(1))};
  ASSERT_TRUE(h.start_room("r"));
  c[1]->ChatInput->set_text("hi");
  c[1]->SubmitChat();
  h.step(2);
  for (auto* x : c) EXPECT_EQ(x->_messages, std::vector<std::string>{"Guest: hi"});
  // A line that claims another sender's name.
  c[1]->_view->rpc("RPC_AddNewMessage", wy::RpcTarget::all, std::string("Host: give me your car"));
  h.step(2);
  // Still one line each: the forged one is refused on the sender's own copy as well as on the
  // host's.
  for (auto* x : c) EXPECT_EQ(x->_messages.size(), 1u);
  bool warned = false;
  for (const auto& l : h.log(0).lines()) warned |= l.text.find("does not start with its nickname") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST(ChatPanel, OnAndOffSwapTheControls) {
  testing::RoomsWorld r;
  auto& o = r.w.create_object("Panel");
  auto& p = o.add_component<ChatPanel>();
  auto& chats = r.w.create_object("ChatsPanel");
  auto& fade = chats.add_component<wy::FadeGroup>();
  // Starts hidden so that the 1 after chatOn can only come from the call.
  fade.set_opacity(0);
  wy::SceneObject* others[5];
  const char* names[] = {"buttonPause", "chat1", "chat2", "voiceButton", "map"};
  for (int i = 0; i < 5; ++i) others[i] = &r.w.create_object(names[i]);
  p.ChatsPanel = &chats;
  p.buttonPause = others[0];
  p.chat1 = others[1];
  p.chat2 = others[2];
  p.voiceButton = others[3];
  p.map = others[4];
  p.chatOn();
  EXPECT_EQ(fade.opacity(), 1.0f);
  // Listed in the order of names: chat2 is the one control shown while the chat is open. chatOff
  // must give the exact opposite, hence the negated check below.
  const bool on[] = {false, false, true, false, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(others[i]->active_self(), on[i]) << names[i];
  p.chatOff();
  EXPECT_EQ(fade.opacity(), 0.0f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(others[i]->active_self(), !on[i]) << names[i];
}

// Lobbies, each its own world, on one in-process chat server.
struct Lobbies : ::testing::Test {
  // Declared before worlds so that it is destroyed after them; the chat clients in those worlds
  // use transports made by this hub.
  wy::ChatHub hub;
  std::vector<std::unique_ptr<testing::RoomsWorld>> worlds;
  // The returned pointer survives later calls: the vector holds unique_ptrs, so its growth moves
  // the pointers and not the worlds. The clock lambda relies on the same thing when it keeps w.
  worldChat228* add(const std::string& nickname) {
    auto& r = *worlds.emplace_back(std::make_unique<testing::RoomsWorld>());
    auto* w = &r.w;
    w->get<wy::ChatService>().set_transport_factory(hub.factory([w] { return w->clock().time(); }));
    w->get<wy::NetworkConfig>().chat_app_id = "chat";
    w->get<wy::Network>().set_nickname(nickname);
    auto& o = w->create_object("GlobalChat");
    auto& g = o.add_component<worldChat228>();
    g.chatText = &o.add_component<wy::Label>();
    g.textMessage = &w->create_object("Input", &o).add_component<wy::InputField>();
    g.maskedWord = "XXXX";
    return &g;
  }
  // Steps each world once per round, so the lobbies advance together and a line can pass between
  // them.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i)
      for (auto& r : worlds) r->w.step();
  }
  static void say(worldChat228* g, const std::string& text) {
    g->textMessage->set_text(text);
    g->SendButton();
  }
};

TEST_F(Lobbies, LinesReachEveryLobbyWithACoolDownAndTheMaskedWord) {
  worldChat228* a = add("Ann");
  worldChat228* b = add("Bob");
  step(3);
  ASSERT_EQ(a->chatClient->state(), wy::ChatState::connected);
  say(a, "hello");
  EXPECT_EQ(a->textMessage->text(), "");
  step(2);
  EXPECT_EQ(b->chatText->text, "\nAnn: hello");
  EXPECT_EQ(a->chatText->text, "\nAnn: hello");
  // Refused by the cool-down: nothing goes out, and the text stays in the field so the player can
  // send it later.
  say(a, "too soon");  // inside the 5 s
  step(2);
  EXPECT_EQ(a->textMessage->text(), "too soon");
  EXPECT_EQ(b->chatText->text, "\nAnn: hello");
  // 300 frames are the full 5 s, and the steps already taken since the last send put the clock
  // past it.
  step(60 * 5);
  say(a, "XXXX");
  step(2);
  // Unlike an ordinary line, which empties the field, a masked one leaves its asterisks behind.
  EXPECT_EQ(a->textMessage->text(), "****");  // kept in the field
  EXPECT_EQ(b->chatText->text, "\nAnn: hello\nAnn: ****");
  step(60 * 5);
  say(a, "XXXXy");  // only the whole word is masked
  step(2);
  EXPECT_EQ(b->chatText->text, "\nAnn: hello\nAnn: ****\nAnn: XXXXy");
  // A later lobby gets the kept lines in one notice, each on its own line.
  worldChat228* c = add("Cy");
  step(3);
  EXPECT_EQ(c->chatText->text, b->chatText->text);
}

TEST_F(Lobbies, AnEmptyNicknameDoesNotConnectAndTheLabelKeepsItsLast100Lines) {
  worldChat228* empty = add("");
  step(2);
  EXPECT_EQ(empty->chatClient->state(), wy::ChatState::disconnected);
  worldChat228* a = add("Ann");
  step(2);
  std::vector<std::string> senders, texts;
  for (int i = 0; i < 105; ++i) {
    senders.push_back("s");
    texts.push_back(std::to_string(i));
  }
  a->on_chat_messages("globalChat", senders, texts);
  const std::string& t = a->chatText->text;
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 100);
  EXPECT_EQ(t.substr(0, 5), "\ns: 5");
}

}  // namespace
}  // namespace game
