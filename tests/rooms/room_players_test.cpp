// The nickname field and labels, the name tag, the ping label, push-to-talk and the two
// one-value streams.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/stored_prefs.h"
#include "platform/animation/animator.h"
#include "platform/net/testing/room_harness.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/graphic.h"
#include "rooms/nickname.h"
#include "rooms/ping_count.h"
#include "rooms/state_streams.h"
#include "rooms/voice_chat.h"
#include "rooms_world.h"
#include "shared/prefs.h"

namespace game {
namespace {

// Types are registered here because the harness builds its worlds in its constructor, which takes
// these settings.
wy::RoomHarness::Settings room_settings() {
  testing::register_types();
  wy::RoomHarness::Settings s;
  s.setup = [](wy::World& w, int) { w.get<wy::Preferences>().use_memory(); };
  return s;
}

struct NameField {
  wy::RichInputField* field;
  PlayerNameManager* manager;
};

// The field and its manager share one object, so destroying the field's object removes both.
NameField add_name_field(wy::World& w) {
  w.begin_batch();
  auto& o = w.create_object("Nickname");
  auto& field = o.add_component<wy::RichInputField>();
  auto& m = o.add_component<PlayerNameManager>();
  m.usernameInput = &field;
  w.end_batch();
  // Edits reach the manager through this binding, which finds the handler by its name; set_text in
  // the tests goes the same way.
  field.on_value_changed().add(m, "OnUsernameInputValueChanged");
  return {&field, &m};
}

// Padding to four digits keeps each generated name at 7 + 4 = 11 characters, the length the next
// test checks.
TEST(PlayerNameManager, TheDrawIsShownInFourDigits) {
  const std::pair<int, const char*> cases[] = {{0, "Player 0000"}, {7, "Player 0007"}, {42, "Player 0042"}, {9999, "Player 9999"}};
  for (auto [draw, name] : cases) EXPECT_EQ(PlayerNameManager::generated_name(draw), name);
}

// The stored name, the network nickname and the field have to agree after the first draw and after
// each edit.
TEST(PlayerNameManager, AFirstRunStoresTheDrawnNameAndAClearedFieldStaysEmpty) {
  testing::RoomsWorld r;
  auto first = add_name_field(r.w);
  r.w.step();
  const std::string drawn = first.field->text();
  ASSERT_EQ(drawn.size(), 11u);
  EXPECT_EQ(drawn.substr(0, 7), "Player ");
  EXPECT_EQ(read_pref(r.w, prefkey::username), drawn);
  EXPECT_EQ(r.w.get<wy::Network>().nickname(), drawn);

  first.field->set_text("Ann");  // every edit goes to both at once
  EXPECT_EQ(read_pref(r.w, prefkey::username), "Ann");
  EXPECT_EQ(r.w.get<wy::Network>().nickname(), "Ann");
  first.field->set_text("");
  // The key must still be present after clearing, because its presence is what separates a player
  // who cleared the name from a first run that needs a drawn one.
  EXPECT_TRUE(pref_present(r.w, prefkey::username));
  EXPECT_EQ(r.w.get<wy::Network>().nickname(), "");

  // The scene starting again: the stored empty name is kept, not replaced by a drawn one.
  r.w.destroy(first.field->object());
  auto again = add_name_field(r.w);
  r.w.run_frames(2);
  EXPECT_EQ(again.field->text(), "");
  EXPECT_EQ(read_pref(r.w, prefkey::username), "");
}

// The nickname is chosen by a player and shown in rich labels, so its tags must come out as text.
// Checked on the menu label, and on the name tag on both clients.
TEST(NicknameLabels, ShowTheNicknameEscapedAndTheTagShowsTheOwners) {
  wy::RoomHarness h(2, room_settings());
  h.net(0).set_nickname("<b>Host</b>");
  h.net(1).set_nickname("Guest");
  wy::RichLabel* tags[2]{};
  wy::RichLabel* menu = nullptr;
  // Each world needs its own factory, since the host's instantiate also builds a copy on the other
  // client.
  for (int i = 0; i < 2; ++i) {
    h.world(i).get<wy::Resources>().add("Tagged", [&tags](wy::World& w, wy::Vec3, wy::Quat) {
      w.begin_batch();
      auto& o = w.create_object("Tagged(Clone)");
      auto& view = o.add_component<wy::NetworkView>();
      o.add_component<ChangeName>();
      auto& tag = o.add_component<UserName>();
      // The tag takes the name of this view's owner, which is why the guest's copy shows the
      // host's nickname and not its own.
      tag.playerPV = &view;
      tag.text = &o.add_component<wy::RichLabel>();
      w.end_batch();
      return &o;
    });
  }
  {
    auto& w = h.world(0);
    auto& o = w.create_object("Menu");
    auto& label = o.add_component<wy::RichLabel>();
    o.add_component<NickNameMenu>().text = &label;
    menu = &label;
  }
  ASSERT_TRUE(h.start_room("r"));
  // The raw text holds the escaped form, while plain_text turns it back into what the player
  // typed.
  EXPECT_EQ(menu->text, "&lt;b&gt;Host&lt;/b&gt;");
  EXPECT_EQ(menu->plain_text(), "<b>Host</b>");
  ASSERT_TRUE(h.net(0).instantiate("Tagged", {}, {}));
  h.step(3);
  for (int i = 0; i < 2; ++i) {
    // By now the clone no longer goes by "Tagged(Clone)": on both clients it carries the number of
    // the actor that made it.
    auto* o = h.world(i).find("ActorNumber 1");
    ASSERT_TRUE(o) << i;
    tags[i] = o->get_component<wy::RichLabel>();
    EXPECT_EQ(tags[i]->plain_text(), "<b>Host</b>") << i;
  }
  // Set once: a later rename does not reach the tag.
  h.net(0).set_nickname("Renamed");
  h.step(3);
  EXPECT_EQ(tags[1]->plain_text(), "<b>Host</b>");
}

TEST(PingCount, RedAboveAHundredGreenBelowAndExactlyAHundredLeavesTheLabel) {
  wy::RoomHarness h(2, room_settings());
  auto& o = h.world(1).create_object("Ping");
  auto& label = o.add_component<wy::Label>();
  auto& ping = o.add_component<PingCount>();
  ping.textn = &label;
  ASSERT_TRUE(h.start_room("r"));
  const wy::Color red(1, 0, 0, 1), green(0, 1, 0, 1);
  struct Case {
    int ms;
    const char* text;
    wy::Color color;
  };
  // The order of the rows matters, as 100 leaves whatever the previous row wrote: first 99 in
  // green, then 250 in red. The npingn field still follows the ping when the label does not.
  for (const Case& c : {Case{101, "101", red}, Case{99, "99", green}, Case{100, "99", green}, Case{250, "250", red},
                        Case{100, "250", red}}) {
    h.set_ping(1, c.ms);
    h.step();
    EXPECT_EQ(ping.npingn, c.ms);
    EXPECT_EQ(label.text, c.text) << c.ms;
    EXPECT_EQ(label.color, c.color) << c.ms;
  }
}

// A scene object with view 5 holding the push-to-talk button and the transmitter.
struct Button {
  voiceChat* chat;
  wy::Image* image;
  wy::VoiceTransmitter* recorder;
};

// The view sits on the root and the button below it, so who owns the button is decided by the
// parent's view.
Button add_button(wy::World& w) {
  w.begin_batch();
  auto& root = w.create_object("Player");
  root.add_component<wy::NetworkView>().view_id = 5;
  auto& b = w.create_object("voiceButton", &root);
  auto& rec = w.create_object("Recorder", &b).add_component<wy::VoiceTransmitter>();
  rec.transmit = true;  // off after the first tick, whatever scene data said
  auto& image = b.add_component<wy::Image>();
  auto& chat = b.add_component<voiceChat>();
  chat.Recorder = &rec;
  chat.butt = &image;
  w.end_batch();
  return {&chat, &image, &rec};
}

// A press only records the wish; the tick applies it. The colour changes on each client that was
// pressed, but transmitting also needs ownership of the view.
TEST(VoiceChat, EachPressTogglesAtTheNextTickAndOnlyTheOwnersCopyTransmits) {
  wy::RoomHarness h(2, room_settings());
  Button b[2] = {add_button(h.world(0)), add_button(h.world(1))};
  ASSERT_TRUE(h.start_room("r"));  // the scene view is the master's: client 0
  for (auto& x : b) {
    EXPECT_FALSE(x.recorder->transmit);
    EXPECT_EQ(x.image->display_color(), wy::Color(1, 1, 1, 1));
  }
  // Both copies are pressed so that the owner and the non-owner can be compared under the same
  // input.
  for (auto& x : b) x.chat->_Call();
  EXPECT_FALSE(b[0].recorder->transmit);  // not before the next tick
  h.step();
  EXPECT_TRUE(b[0].recorder->transmit);
  EXPECT_EQ(b[0].image->display_color(), wy::Color(0, 1, 0, 1));
  EXPECT_FALSE(b[1].recorder->transmit);  // a copy on another client never talks
  EXPECT_EQ(b[1].image->display_color(), wy::Color(0, 1, 0, 1));
  b[0].chat->_Call();
  h.step();
  EXPECT_FALSE(b[0].recorder->transmit);
  // color and display_color are separate readings: the stored colour returns to kSilent, and what
  // is drawn is white again.
  EXPECT_EQ(b[0].image->color, voiceChat::kSilent);
  EXPECT_EQ(b[0].image->display_color(), wy::Color(1, 1, 1, 1));
}

struct Wheel {
  wy::Animator* anim;
  wy::SceneObject* body;
};

// Builds the same scene object in each world, with a fixed view id and the two streams in the same
// order, angle first and scale second.
Wheel add_wheel(wy::World& w) {
  w.begin_batch();
  auto& o = w.create_object("Car");
  auto& view = o.add_component<wy::NetworkView>();
  view.view_id = 2;
  auto& anim = o.add_component<wy::Animator>();
  // The parameter is declared by hand because this animator has no other setup in the test.
  anim.floatParameters = {"turnAngle"};
  auto& pv = o.add_component<animationPV>();
  pv.charAnim = &anim;
  auto& body = w.create_object("CarBody", &o);
  auto& sync = o.add_component<carsync>();
  sync.Body = &body;
  view.observed = {wy::Ref<wy::StreamObserver>(&pv), wy::Ref<wy::StreamObserver>(&sync)};
  w.end_batch();
  return {&anim, &body};
}

// Client 0 owns the scene view and sends; clients 1 and 2 receive.
TEST(StateStreams, TheAngleAndTheScaleArriveExactlyAndAnOutlandishScaleIsIgnored) {
  wy::RoomHarness h(3, room_settings());
  Wheel c[3] = {add_wheel(h.world(0)), add_wheel(h.world(1)), add_wheel(h.world(2))};
  ASSERT_TRUE(h.start_room("r"));
  c[0].anim->set_float("turnAngle", 0.37f);
  c[0].body->set_local_scale({1, 1.2f, 1});
  // Twelve steps leave time for a stream update to be sent and to arrive.
  h.step(12);
  for (int i : {1, 2}) {
    // Compared for exact equality, since the value is copied as it came and not eased toward.
    EXPECT_EQ(c[i].anim->get_float("turnAngle"), 0.37f);  // no smoothing
    EXPECT_EQ(c[i].body->local_scale(), wy::Vec3(1, 1.2f, 1));
  }
  const float inf = std::numeric_limits<float>::infinity();
  // Each vector has one bad component: zero, far too large, too small, negative or infinite. One
  // is enough to reject the whole scale, so the last good one, (1, 1.2, 1), stays.
  for (wy::Vec3 bad : {wy::Vec3(0, 1, 1), wy::Vec3(1, 1e30f, 1), wy::Vec3(1, 1, 0.001f), wy::Vec3(-1, 1, 1),
                       wy::Vec3(1, inf, 1)}) {
    c[0].body->set_local_scale(bad);
    // The angle changes every round, so a match on the receiver proves that new data still arrives
    // after a refused scale.
    c[0].anim->set_float("turnAngle", c[0].anim->get_float("turnAngle") + 0.1f);
    h.step(12);
    EXPECT_EQ(c[1].body->local_scale(), wy::Vec3(1, 1.2f, 1));
    EXPECT_EQ(c[1].anim->get_float("turnAngle"), c[0].anim->get_float("turnAngle"));  // the angle still flows
  }
  int warnings = 0;
  for (const auto& l : h.log(1).lines()) warnings += l.text.find("outside [0.01, 100]") != std::string::npos;
  // Five bad scales over 60 steps produce a single warning, so a peer that keeps sending them
  // cannot fill the log.
  EXPECT_EQ(warnings, 1);
  // Both limits are inclusive, and a good scale is accepted again after the refused ones.
  c[0].body->set_local_scale({0.01f, 100, 2});  // the ends are allowed
  h.step(12);
  EXPECT_EQ(c[2].body->local_scale(), wy::Vec3(0.01f, 100, 2));
}

}  // namespace
}  // namespace game
