// The four seats in a room of two: the sit's calls and effects on both clients, the figure a
// frame later, the exit at the seat's marker; the occupancy receivers; a leaver's seat.
#include <gtest/gtest.h>

#include "seats_fixture.h"

namespace game::test {
namespace {

using Calls = std::vector<std::string>;

// Any row whose canvas is not "canvasCar" falls through to `canvasPassajir`, so a seat with a
// third canvas would need its own branch here.
wy::Canvas* seat_canvas(MissionComplite& m, Seat s) {
  return seat_row(s).canvas == "canvasCar" ? m.canvasCar.get() : m.canvasPassajir.get();
}
float apart(wy::Vec3 a, wy::Vec3 b) { return (a - b).length(); }

// Holds the expectations written out by hand; markers, handlers, flags and figure groups are read
// from `seat_row` instead.
struct SeatCase {
  Seat seat;
  // The figure call is left out here: the test appends `row.figure_call`, because it is sent in a
  // later frame than these.
  Calls sit_calls;       // with the seat's own door open on the sitter's copy
  bool flag_on_other;    // the occupancy flag shows on the other client's copy as well
  int camera_mode;       // the vehicle camera starts in mode 2
  // True when sitting hands the sitter both the car view and the steering view; otherwise both
  // stay with actor 1.
  bool takes_car;
};

TEST(Seats, SitAndExitOverTheFourSeats) {
  const SeatCase cases[] = {
      {Seat::driver, {"ClaimMission2", "PUNCloseDoor", "ClaimMission11"}, true, 2, true},
      {Seat::front_passenger, {"ClaimMission2", "PUNCloseDoor2"}, false, 0, false},
      {Seat::rear1, {"ClaimMission2", "PUNCloseDoor4", "ClaimMission20"}, true, 0, false},
      {Seat::rear2, {"ClaimMission2", "PUNCloseDoor3", "ClaimZadPass2"}, true, 0, false},
  };
  for (const SeatCase& c : cases) {
    const SeatRow& row = seat_row(c.seat);
    SCOPED_TRACE(std::string(row.sit_handler));
    // A fresh room for each seat, so flags, parents and view ownership from one case cannot leak
    // into the next.
    SeatRoom r;
    MissionComplite& me = r.me(1);
    *me.flag(row.door_open_flag) = true;
    r.h.clear_calls();
    ASSERT_TRUE(me.call_method(row.sit_handler));
    EXPECT_FALSE(*me.flag(row.door_open_flag));
    // The sit sends its first calls at once and the figure call in a later frame; three frames let
    // it go out and take effect on the other client.
    r.h.step(3);
    Calls expected = c.sit_calls;
    expected.emplace_back(row.figure_call);
    EXPECT_EQ(r.player_calls(1), expected);
    const auto sent = r.h.calls(wy::CallRecord::Kind::sent, 1);
    ASSERT_FALSE(sent.empty());
    EXPECT_GT(sent.back().frame, sent.front().frame) << "the figure call a moment later";

    EXPECT_EQ(me.VectorHit, 0);
    EXPECT_TRUE(seat_canvas(me, c.seat)->enabled());
    EXPECT_FALSE(me.TouchPad->active_self());
    EXPECT_FALSE(me.Joystick->active_self());
    EXPECT_FALSE(me.button->object().active_self());
    // The driver's expected 2 is also the starting mode, while the passengers must bring the
    // camera to 0.
    EXPECT_EQ(r.w(1).find_with_tag("CarCamera")->get_component<wy::VehicleCamera>()->mode, c.camera_mode);
    const int joiner = r.h.net(1).local_actor();
    // Ownership is read on client 0, not on the sitter's own client, so a takeover has to have
    // crossed the network to pass.
    EXPECT_EQ(r.h.net(0).find_view(kCarView)->owner_actor(), c.takes_car ? joiner : 1);
    EXPECT_EQ(r.h.net(0).find_view(kSteeringView)->owner_actor(), c.takes_car ? joiner : 1);
    for (int on = 0; on < 2; ++on) {
      SCOPED_TRACE(on);
      // Client 1 is the sitter's own. For the front passenger this expects true on client 1 and
      // false on client 0; for the other seats, true on both.
      EXPECT_EQ(*r.copy(on, 1).flag(row.occupancy_flag), on == 1 || c.flag_on_other);
      EXPECT_EQ(r.root(on, 1).parent(), r.w(on).find_with_tag("PVCAR", true));
      EXPECT_EQ(r.root(on, 1).layer(), 16);
      // The walking body goes to layer 16 while the seat's figure comes to layer 0. The exit swaps
      // this round: figure back to 16, body back to its walking layer.
      EXPECT_EQ(r.body_layer(on, 1), 16);
      EXPECT_EQ(r.figure_layer(on, row.figure_group), 0);
    }

    r.h.clear_calls();
    // Exactly one listener is required: a handler bound twice would run the exit twice on a single
    // press.
    ASSERT_TRUE(r.w(1).find_with_tag(row.exit_button == "buttonExit" ? "butt6" : "ButtPass2")
                    ->get_component<wy::Button>()->listener_count(me, row.exit_handler) == 1);
    ASSERT_TRUE(me.call_method(row.exit_handler));
    // Checked before any frame runs, so the move to the marker has to happen inside the exit
    // handler itself.
    EXPECT_NEAR(apart(r.root(1, 1).position(), r.named(1, row.exit_marker).position()), 0, 1e-3f);
    r.h.step(2);
    EXPECT_EQ(r.player_calls(1), (Calls{std::string(row.leaving_calls[0]), std::string(row.leaving_calls[1])}));
    EXPECT_EQ(me.VectorHit, 2);
    EXPECT_FALSE(seat_canvas(me, c.seat)->enabled());
    EXPECT_TRUE(me.TouchPad->active_self());
    EXPECT_TRUE(me.button->object().active_self());
    EXPECT_FALSE(me.CarCamera->active_self());
    EXPECT_EQ(r.h.net(0).find_view(kCarView)->owner_actor(), c.takes_car ? joiner : 1) << "the view stays";
    for (int on = 0; on < 2; ++on) {
      SCOPED_TRACE(on);
      EXPECT_FALSE(*r.copy(on, 1).flag(row.occupancy_flag));
      EXPECT_EQ(r.root(on, 1).parent(), nullptr);
      EXPECT_EQ(r.root(on, 1).layer(), 3);
      // The walking body's layer depends on who looks: 12 on the player's own client, 13 on the
      // other one.
      EXPECT_EQ(r.body_layer(on, 1), on == 1 ? 12 : 13);
      EXPECT_EQ(r.figure_layer(on, row.figure_group), 16);
    }
  }
}

// The receivers are called straight on a chosen copy, `copy(client, player)`, so each effect can
// be pinned to one client without a sit or any network traffic.
TEST(Seats, OccupancyReceiversOnEveryCopy) {
  SeatRoom r;
  wy::SceneObject& vodila = *r.w(0).find_with_tag("BoxColliderVodila", true);
  wy::SceneObject& rear1 = r.named(1, "ZadPass1");
  // The driver's collider belongs to the local player's copy: only it toggles it.
  r.copy(0, 1).call_method("ClaimMission11");
  EXPECT_FALSE(vodila.active_self());
  EXPECT_TRUE(r.copy(0, 1).seat_flags[0]);
  EXPECT_TRUE(r.copy(0, 1).driver_also[0] && r.copy(0, 1).driver_also[1]);
  r.copy(0, 0).call_method("ClaimMission11");
  EXPECT_TRUE(vodila.active_self());
  r.copy(0, 0).call_method("ClaimMission12");
  EXPECT_FALSE(vodila.active_self());
  EXPECT_FALSE(r.copy(0, 0).seat_flags[0]);

  // Unlike the driver's collider, a rear seat does react to another player's copy: taking it
  // removes both tag and collider, and the release call must restore both.
  r.copy(1, 0).call_method("ClaimMission20");
  EXPECT_EQ(rear1.tag(), "Untagged");
  EXPECT_FALSE(rear1.get_component<wy::BoxCollider>()->enabled());
  r.copy(1, 0).call_method("ClaimMission21");
  EXPECT_EQ(rear1.tag(), "ZadPass1");
  EXPECT_TRUE(rear1.get_component<wy::BoxCollider>()->enabled());

  // Set by hand first, so the false below proves that the call clears the flag and not merely that
  // it was never set.
  r.copy(1, 0).seat_flags[1] = true;
  r.copy(1, 0).call_method("ClaimMission14");
  EXPECT_FALSE(r.copy(1, 0).seat_flags[1]);

  // On another player's copy the capsule leaves the car's shape while he sits.
  wy::SceneObject& other = r.root(1, 0);
  r.copy(1, 0).call_method("ClaimMission2");
  EXPECT_FALSE(other.get_component<wy::CapsuleCollider>()->enabled());
  EXPECT_TRUE(other.get_component<wy::RigidBody>()->is_kinematic());
  EXPECT_FALSE(other.find_child("PCanvas")->get_component<wy::Canvas>()->enabled());
  r.copy(1, 0).call_method("ClaimMission5Fake");
  EXPECT_TRUE(other.get_component<wy::CapsuleCollider>()->enabled());
  EXPECT_FALSE(other.get_component<wy::RigidBody>()->is_kinematic());
  EXPECT_TRUE(other.find_child("PCanvas")->get_component<wy::Canvas>()->enabled());
  EXPECT_EQ(r.figure_layer(1, 4), 16);
}

TEST(Seats, ExitBeforeTheFigureCallCancelsItAndAMissingMarkerKeepsHimInPlace) {
  SeatRoom r;
  MissionComplite& me = r.me(1);
  r.named(1, "RightDoorPass").set_tag("Untagged");
  me.scene_refs[8] = nullptr;  // `vehiclePass2`: the marker was never found
  // The null above goes in by index. If the table's order changes, this stops the test before it
  // can draw conclusions from a different marker.
  ASSERT_EQ(kSceneRefs[8].field, "vehiclePass2");
  r.h.step();
  me.call_method("SeatPasajr");
  r.root(1, 1).set_rotation(wy::euler(20, 90, 10));  // the car tilted
  const wy::Vec3 where = r.root(1, 1).position();
  // No frame runs between sitting and leaving, so the figure call is still pending when the exit
  // has to cancel it.
  me.call_method("CarExit2");
  EXPECT_NEAR(apart(r.root(1, 1).position(), where), 0, 1e-3f);
  const wy::Vec3 e = r.root(1, 1).euler_angles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  // The exit levels the player but keeps his heading: pitch 20 and roll 10 go to 0 while yaw stays
  // 90.
  EXPECT_NEAR(e.y, 90, 1e-2f);
  // Longer than the three frames that suffice for the figure call in the four-seat test, so a call
  // that was not cancelled would show up here.
  r.h.step(5);
  for (const auto& call : r.player_calls(1)) EXPECT_NE(call, "PlayerDieText2");
  EXPECT_EQ(r.figure_layer(0, 2), 16);
  EXPECT_TRUE(r.logged(1, "\"RightDoorPass\" was never found"));
}

// A missing piece of the interface is named and skips only its own step.
TEST(Seats, MissingInterfaceIsNamedAndSkipsOnlyItsStep) {
  SeatRoom r;
  MissionComplite& me = r.me(1);
  me.TouchPad = nullptr;
  me.canvasPassajir = nullptr;
  me.buttonExitPass2 = nullptr;
  me.call_method("ZadPass2");
  r.h.step(3);
  EXPECT_TRUE(r.logged(1, "`TouchPad` is not found; it is not hidden"));
  EXPECT_TRUE(r.logged(1, "`canvasPassajir` is not found; it is not shown"));
  EXPECT_TRUE(r.logged(1, "the exit button `buttonExitPass2` is not found"));
  // The steps after the missing pieces still run: the joystick hides, the figure appears on the
  // other client and the seat is taken there.
  EXPECT_FALSE(me.Joystick->active_self());
  EXPECT_EQ(me.VectorHit, 0);
  EXPECT_EQ(r.figure_layer(0, 4), 0);
  EXPECT_EQ(r.named(0, "ZadPass2").tag(), "Untagged");
}

TEST(Seats, APlayerLeavingTheRoomSeatedGivesHisRearSeatBackAndHidesHisFigure) {
  SeatRoom r(3);
  r.me(2).call_method("ZadPass1");
  r.h.step(3);
  // Confirms that the seat is taken and the figure shown on both remaining clients; without this,
  // the checks after the leave could pass with nothing undone.
  for (int on = 0; on < 2; ++on) {
    EXPECT_EQ(r.named(on, "ZadPass1").tag(), "Untagged");
    EXPECT_EQ(r.figure_layer(on, 3), 0);
  }
  // No exit handler runs, so the two remaining clients have to free the seat and hide the figure
  // on their own.
  r.h.net(2).leave_room();
  r.h.step(5);
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE(on);
    EXPECT_EQ(r.named(on, "ZadPass1").tag(), "ZadPass1");
    EXPECT_TRUE(r.named(on, "ZadPass1").get_component<wy::BoxCollider>()->enabled());
    EXPECT_EQ(r.figure_layer(on, 3), 16);
  }
}

}  // namespace
}  // namespace game::test
