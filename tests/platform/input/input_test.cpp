#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/first_person_walker.h"
#include "platform/input/input.h"

using namespace wy;

namespace {

// Reads "space went down this frame" at every place of the frame a game script can run.
class SpaceWatcher : public Component {
  WY_COMPONENT(SpaceWatcher)
 public:
  static void describe(TypeBuilder<SpaceWatcher>&) {}
  std::vector<std::string> seen;
  void look(const char* where) {
    const Input& in = world().get<Input>();
    seen.push_back(std::string(where) + (in.key_down(KeyCode::space) ? "+" : "-") +
                   (in.key(KeyCode::space) ? "H" : ""));
  }
  void on_physics_tick() override { look("phys"); }
  void on_tick() override { look("tick"); }
  void on_late_tick() override { look("late"); }
  void on_focus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void on_pause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// Stands in for the physics step, where trigger callbacks run.
struct TriggerStep : Service {
  explicit TriggerStep(World& w) : world(w) {}
  World& world;
  std::vector<std::string> seen;
  void stage(Stage s) override {
    if (s == Stage::physics_step)
      seen.push_back(world.get<Input>().key_down(KeyCode::space) ? "trigger+" : "trigger-");
  }
};

using Lines = std::vector<std::string>;

// A bot that answers a pause by pressing space, from inside the input pass.
class PauseAnswer : public Component {
  WY_COMPONENT(PauseAnswer)
 public:
  static void describe(TypeBuilder<PauseAnswer>&) {}
  void on_pause(bool p) override {
    if (p) world().get<Input>().inject().key_down(KeyCode::space);
  }
};


}  // namespace

TEST(Input, DownThisFrameHoldsThroughPhysicsTicksAndTriggerCallbacks) {
  World w(WorldSettings{.name = "in", .seed = 1, .clock = {.frame_time = 0.05}});
  auto& probe = w.get<TriggerStep>();
  auto& s = w.create_object("o").add_component<SpaceWatcher>();
  w.step();  // first tick
  s.seen.clear();
  probe.seen.clear();

  w.get<Input>().inject().key_down(KeyCode::space);
  w.step();  // 0.05 s: two or three physics steps
  EXPECT_GE(probe.seen.size(), 2u);
  for (const auto& l : probe.seen) EXPECT_EQ(l, "trigger+");
  for (const auto& l : s.seen) EXPECT_NE(l.find("+H"), std::string::npos) << l;
  s.seen.clear();
  probe.seen.clear();

  w.step();  // still held, no longer "down this frame"
  for (const auto& l : s.seen) EXPECT_EQ(l.substr(l.size() - 2), "-H") << l;
  for (const auto& l : probe.seen) EXPECT_EQ(l, "trigger-");
}

TEST(Input, OneTransitionPerPassSoATapIsHeldForAFrame) {
  World w;
  Input& in = w.get<Input>();
  in.inject().key_tap(KeyCode::escape);
  in.inject().key_down(KeyCode::w);  // behind the release: waits with it
  w.step();
  EXPECT_TRUE(in.key_down(KeyCode::escape));
  EXPECT_TRUE(in.key("escape"));
  EXPECT_FALSE(in.key(KeyCode::w));
  w.step();
  EXPECT_TRUE(in.key_up("escape"));
  EXPECT_FALSE(in.key(KeyCode::escape));
  EXPECT_TRUE(in.key_down(KeyCode::w));
  w.step();
  EXPECT_FALSE(in.key_up(KeyCode::escape));
  EXPECT_EQ(in.pending_events(), 0u);
}

TEST(Input, TouchPhasesAcrossFrames) {
  World w;
  Input& in = w.get<Input>();
  auto phase = [&](int finger) {
    const Touch* t = in.touch_by_finger(finger);
    return t ? std::string(to_string(t->phase)) : std::string("none");
  };
  in.inject().touch_down(7, {100, 100});
  in.inject().touch_down(2, {500, 500});
  in.inject().touch_up(2);  // waits a pass
  w.step();
  EXPECT_EQ(phase(7), "began");
  EXPECT_EQ(phase(2), "began");
  EXPECT_EQ(in.touches()[0].finger_id, 7);
  w.step();
  EXPECT_EQ(phase(7), "stationary");
  EXPECT_EQ(phase(2), "ended");
  in.inject().touch_move(7, {110, 95});
  in.inject().touch_move(7, {130, 90});
  w.step();
  EXPECT_EQ(phase(7), "moved");
  EXPECT_EQ(in.touch_by_finger(7)->delta, (Vec2{30, -10}));
  EXPECT_EQ(phase(2), "none");
  EXPECT_EQ(in.touch_count(), 1);
  in.inject().touch_cancel(7);
  w.run_frames(2);
  EXPECT_EQ(in.touch_count(), 0);
}

// The first touch is also pointer button 0 at the finger, without a second interface event;
// a later finger, or one the mouse made, leaves the pointer alone.
TEST(Input, FirstTouchDrivesThePointer) {
  World w;
  Input& in = w.get<Input>();
  int events = 0;
  Connection c = in.events().connect([&](const InputEvent&, InputOutcome*) { ++events; });
  in.inject().touch_down(3, {200, 300});
  in.inject().touch_down(4, {900, 900});
  w.step();
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(in.pointer_button_down(0));
  EXPECT_EQ(in.pointer_position(), (Vec2{200, 300}));
  EXPECT_EQ(in.pointer_delta(), (Vec2{0, 0}));  // taking the pointer is no motion
  in.inject().touch_move(4, {950, 950});
  in.inject().touch_move(3, {210, 280});
  w.step();
  EXPECT_TRUE(in.pointer_button(0));
  EXPECT_EQ(in.pointer_position(), (Vec2{210, 280}));
  EXPECT_EQ(in.pointer_delta(), (Vec2{10, -20}));
  in.inject().touch_up(4);
  w.step();
  EXPECT_TRUE(in.pointer_button(0));  // the other finger lifting changes nothing
  in.inject().touch_up(3);
  w.step();
  EXPECT_TRUE(in.pointer_button_up(0));
  // Down and up of the driving finger in one pass: held for a frame, like a pointer tap.
  in.inject().touch_down(5, {10, 10});
  in.inject().touch_up(5);
  w.step();
  EXPECT_TRUE(in.pointer_button_down(0));
  w.step();
  EXPECT_TRUE(in.pointer_button_up(0));
  // A touch the mouse made adds nothing: the mouse drives the pointer itself.
  in.inject().touch_down(6, {500, 500}, true);
  w.step();
  EXPECT_FALSE(in.pointer_button(0));
  EXPECT_EQ(in.pointer_position(), (Vec2{10, 10}));
  in.inject().touch_up(6);
  w.step();
  EXPECT_FALSE(in.pointer_button_up(0));
}

TEST(Input, NamedAxesButtonsAndVirtualAxes) {
  World w;
  Input& in = w.get<Input>();
  in.inject().key_down(KeyCode::d);
  in.inject().key_down(KeyCode::up_arrow);
  in.inject().pointer_move({100, 100});
  w.step();
  in.inject().pointer_move({130, 80});
  in.inject().scroll(2);
  w.step();
  EXPECT_EQ(in.axis("Horizontal"), 1.0f);
  EXPECT_EQ(in.axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.2f);
  in.inject().key_down(KeyCode::a);  // both ways cancel
  in.inject().key_down(KeyCode::space);
  w.step();
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);  // no motion this frame
  EXPECT_TRUE(in.button_down("Jump"));
  EXPECT_TRUE(in.button("Submit"));

  EXPECT_EQ(in.axis("Nope"), 0.0f);
  EXPECT_FALSE(in.key("no such key"));
  EXPECT_FALSE(in.key("no such key"));
  EXPECT_TRUE(w.log().contains("\"Nope\""));
  int lines = 0;
  for (const auto& l : w.log().lines()) lines += l.text.find("no such key") != std::string::npos;
  EXPECT_EQ(lines, 1);  // logged once, not every frame

  EXPECT_FALSE(in.has_virtual_axis("Horizontal"));
  in.set_virtual_axis("Horizontal", -0.5f);
  EXPECT_EQ(in.virtual_axis("Horizontal"), -0.5f);
  EXPECT_EQ(in.virtual_axis("Mouse X"), 0.0f);
}

TEST(Input, FocusPauseAndScreenSizeApplyInTheInputPass) {
  World w;
  auto& s = w.create_object("o").add_component<SpaceWatcher>();
  Input& in = w.get<Input>();
  in.inject().focus(false);
  in.inject().pause(true);
  in.inject().screen_size(1280, 720);
  in.inject().screen_size(0, 720);  // refused, logged
  EXPECT_TRUE(s.seen.empty());
  EXPECT_EQ(in.screen_width(), 1920);
  w.step();
  ASSERT_GE(s.seen.size(), 2u);
  EXPECT_EQ(s.seen[0], "blur");
  EXPECT_EQ(s.seen[1], "pause");
  EXPECT_EQ(in.screen_width(), 1280);
  EXPECT_EQ(in.screen_height(), 720);
}

TEST(Walker, WalksAndTurnsFromTheVirtualAxesWhileEnabled) {
  World w(WorldSettings{.name = "walk", .seed = 1, .clock = {.frame_time = 0.1}});
  SceneObject& body = w.create_object("body");
  auto& walker = body.add_component<FirstPersonWalker>();
  Input& in = w.get<Input>();
  w.step();
  in.set_virtual_axis("Vertical", 1);
  in.set_virtual_axis("Horizontal", 1);  // diagonal: no faster than straight
  w.step();
  EXPECT_NEAR(body.position().length(), 0.5f, 1e-4f);  // 5 units/s x 0.1 s
  in.set_virtual_axis("Vertical", 0);
  in.set_virtual_axis("Horizontal", 0);
  in.set_virtual_axis("Mouse X", 45);  // 90 degrees at lookSpeedX 2
  w.step();
  EXPECT_TRUE(approx(body.rotation(), euler(0, 90, 0)));
  walker.set_enabled(false);
  const Vec3 at = body.position();
  in.set_virtual_axis("Vertical", 1);
  w.step();
  EXPECT_EQ(body.position(), at);
}

// What a handler injects while the pass runs belongs to the next pass, like any injection:
// otherwise a handler that answers its own event would keep one pass from ever ending.
TEST(Input, EventsInjectedDuringThePassWaitForTheNext) {
  World w;
  Input& in = w.get<Input>();
  w.create_object("bot").add_component<PauseAnswer>();
  w.step();
  in.inject().pause(true);
  w.step();
  EXPECT_FALSE(in.key(KeyCode::space));
  EXPECT_EQ(in.pending_events(), 1u);
  w.step();
  EXPECT_TRUE(in.key_down(KeyCode::space));
  EXPECT_EQ(in.pending_events(), 0u);
}
