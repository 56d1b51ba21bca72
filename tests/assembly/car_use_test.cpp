// Doors, hood and trunk lid on every client; the engine button; the steering hold buttons.
#include <gtest/gtest.h>

#include "assembly/steering_buttons.h"
#include "seats_fixture.h"

namespace game::test {
namespace {

// Drives shared car controls from one player and checks the result on both clients, then checks
// the steering buttons in a world of their own. In the room tests a handler or button press on one
// client is followed by a few steps, so that the call can reach the other client before its state
// is read. The steering tests have no room: they hold a button, run frames and read the angle from
// the animator.
TEST(Openings, OpenAndCloseOnEveryClientWithTheSendersFlag) {
  SeatRoom r;
  for (std::size_t i = 0; i < kOpenings.size(); ++i) {
    const Opening& o = kOpenings[i];
    SCOPED_TRACE(std::string(o.open_handler));
    auto is_open = [&](int on) { return r.named(on, o.handle_tag).get_component<wy::Animator>()->get_bool("isOpen"); };
    r.me(1).call_method(o.open_handler);
    r.h.step(2);
    for (int on = 0; on < 2; ++on) {
      EXPECT_TRUE(is_open(on)) << on;
      EXPECT_TRUE(*r.copy(on, 1).flag(o.open_flag)) << on;
      // The flag belongs to the player who opened it: every client sets it on its copy of player
      // 1, and the copies of player 0 stay false.
      EXPECT_FALSE(*r.copy(on, 0).flag(o.open_flag)) << on;
    }
    r.me(1).call_method(o.close_handler);
    r.h.step(2);
    for (int on = 0; on < 2; ++on) {
      EXPECT_FALSE(is_open(on)) << on;
      EXPECT_FALSE(*r.copy(on, 1).flag(o.open_flag)) << on;
    }
  }
}

// A press that runs the open handler and then the close handler leaves it closed everywhere.
TEST(Openings, OpenThenCloseInOnePressEndsClosed) {
  SeatRoom r;
  MissionComplite& me = r.me(0);
  wy::SceneObject& hood = r.named(0, "kapot2");
  hood.add_component<wy::BoxCollider>();
  hood.set_position({0, 1, 30});
  me.fit_event(Part::kapot) = true;
  r.h.step();
  me.call_method("OpenKapot");
  aim(me, hood);
  r.h.step();
  // The hood is already open here, so the press must find the close handler bound, and bound once,
  // for the click to mean anything.
  ASSERT_EQ(me.button->listener_count(me, "CloseKapot"), 1);
  me.button->click();
  r.h.step(2);
  for (int on = 0; on < 2; ++on) EXPECT_FALSE(r.named(on, "kapot2").get_component<wy::Animator>()->get_bool("isOpen"));
}

TEST(Engine, OnePressOneCallAndNothingWithoutTheEngine) {
  SeatRoom r;
  wy::Button& start = hud_button(r.w(1), "Finish");
  // Two handlers hang on client 1's button, one per player copy, yet the count below must rise by
  // one per press, so only one of them may send.
  ASSERT_EQ(start.listener_count(), 2u) << "each copy binds its own handler";
  auto engine_on = [&](int on) { return r.relays[static_cast<size_t>(on)]->CarCtrl->engine_running(); };
  // Counts from the start of the test, as the log is not cleared: 1 after the first press, 2 after
  // the second.
  auto sent_starts = [&] {
    int n = 0;
    for (const auto& c : r.h.calls(wy::CallRecord::Kind::sent, 1)) n += c.method == "StartEnginePun";
    return n;
  };
  start.click();
  r.h.step(2);
  EXPECT_EQ(sent_starts(), 1);
  EXPECT_FALSE(engine_on(0));
  EXPECT_FALSE(engine_on(1));
  // Each client has its own relay and controller, so the engine must be marked as fitted on both
  // for both to start.
  for (PVCARTAG* relay : r.relays) relay->engineComplite = true;
  start.click();
  r.h.step(2);
  EXPECT_EQ(sent_starts(), 2);
  EXPECT_TRUE(engine_on(0));
  EXPECT_TRUE(engine_on(1));
  // The same button stops a running engine.
  start.click();
  r.h.step(2);
  EXPECT_FALSE(engine_on(0));
  EXPECT_FALSE(engine_on(1));
}

struct SteeringYard {
  wy::World w;
  wy::Animator* anim = nullptr;
  animturnleft* left = nullptr;
  carPlayer* right = nullptr;

  explicit SteeringYard(bool both) {
    register_all();
    wy::register_animation_types();
    w.begin_batch();
    // The free flashlight carries the tag too, and no controller: the lookup tries again.
    w.create_object("Flashlight").set_tag("CanLight");
    wy::SceneObject& ui = w.create_object("CanvasCar");
    left = &w.create_object("SteerLeft", &ui).add_component<animturnleft>();
    if (both) right = &w.create_object("SteerRight", &ui).add_component<carPlayer>();
    w.end_batch();
    w.run_frames(3);
  }
  // Must run before angle(), which reads through anim. The flashlight gives up the tag so that the
  // new object is its only holder.
  void add_steering() {
    w.find("Flashlight")->set_tag("Untagged");
    wy::SceneObject& s = w.create_object("SteeringAnimation");
    s.set_tag("CanLight");
    anim = &s.add_component<wy::Animator>();
  }
  float angle() const { return anim->get_float("turnAngle"); }
  void run_for(float seconds) { w.run_frames(static_cast<int>(seconds * 60)); }
};

TEST(SteeringButtons, HoldTurnsTowardItsSideAndBothSettleBetween) {
  // Without the right button nothing else writes the angle, so the left one can reach its full -10
  // and bring it back to 0 by itself after release.
  SteeringYard y(false);
  EXPECT_EQ(y.left->charAnim.get(), nullptr) << "an object without a controller is passed over";
  y.add_steering();
  y.w.run_frames(2);
  ASSERT_EQ(y.left->charAnim.get(), y.anim);
  y.left->on_pointer_down({});
  y.run_for(2);
  EXPECT_NEAR(y.angle(), -10, 0.1f);
  y.left->on_pointer_up({});
  y.run_for(0.5f);
  EXPECT_GT(y.angle(), -5);
  y.run_for(2);
  EXPECT_NEAR(y.angle(), 0, 0.1f);

  // Both buttons write every frame: while left is held the right one writes 0 on the same tick.
  SteeringYard both(true);
  both.add_steering();
  both.w.run_frames(2);
  both.left->on_pointer_down({});
  both.run_for(4);
  // The two targets, -10 and 0, pull against each other on every tick, and the angle rests midway
  // at -5.
  EXPECT_NEAR(both.angle(), -5, 0.1f);
}

}  // namespace
}  // namespace game::test
