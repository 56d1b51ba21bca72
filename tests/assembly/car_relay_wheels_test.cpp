// Wheels on the car relay: for every corner and every kind of wheel, what fitting and taking
// off show and hide, and where they point the vehicle controller and the state sync.
#include <gtest/gtest.h>

#include "car_relay_fixture.h"

namespace game::test {
namespace {

// Puts wheels on a car, takes them off again, and checks that three places agree after each
// change: the scene objects that are shown, the wheel model and collider the vehicle controller
// holds for the corner, and the collider object the state sync holds for it. Each table row pairs
// a wheel part with the object names and removal call expected for it. The order of calls matters:
// a part is carried before it is fitted, carrying a part that is already fitted takes it off the
// car, and freeing the hand ends the carry.
struct WheelCase {
  const char* name;
  Part part;
  wy::Corner corner;
  const char* model;
  const char* collider;
  const char* ghost;
  const char* ghost_colliders;
  bool rear;
  const char* removal;
};

// Model numbers follow the corner, not the part number, and the two front parts are crossed:
// Part::wheel2 is front right and shows Wheel1, while Part::wheel1 is front left and shows Wheel2.
// All three kinds of wheel at one corner share the same ghost and ghost colliders, so fakeWheel3
// serves wheel3, NewWheel1RL and NewWheel2RL.
const WheelCase kWheelCases[] = {
    {"stock FR", Part::wheel2, wy::Corner::front_right, "Wheel1", "Wheel1Colliders", "fakeWheel1", "fakeWheelColliders1", false, "falseWheelFR"},
    {"stock FL", Part::wheel1, wy::Corner::front_left, "Wheel2", "Wheel2Colliders", "fakeWheel2", "fakeWheelColliders2", false, "falseWheelFL"},
    {"stock RL", Part::wheel3, wy::Corner::rear_left, "Wheel3", "Wheel3Colliders", "fakeWheel3", "fakeWheelColliders3", true, "falseWheelRL"},
    {"stock RR", Part::wheel4, wy::Corner::rear_right, "Wheel4", "Wheel4Colliders", "fakeWheel4", "fakeWheelColliders4", true, "falseWheelRR"},
    {"set 1 FR", Part::NewWheel1FR, wy::Corner::front_right, "NewWheel1FR", "NewWheelColliderFR1", "fakeWheel1", "fakeWheelColliders1", false, "falseNewWheelFR1"},
    {"set 1 FL", Part::NewWheel1FL, wy::Corner::front_left, "NewWheel1FL", "NewWheelColliderFL1", "fakeWheel2", "fakeWheelColliders2", false, "falseNewWheelFL1"},
    {"set 1 RL", Part::NewWheel1RL, wy::Corner::rear_left, "NewWheel1RL", "NewWheelColliderRL1", "fakeWheel3", "fakeWheelColliders3", true, "falseNewWheelRL1"},
    {"set 1 RR", Part::NewWheel1RR, wy::Corner::rear_right, "NewWheel1RR", "NewWheelColliderRR1", "fakeWheel4", "fakeWheelColliders4", true, "falseNewWheelRR1"},
    {"set 2 FR", Part::NewWheel2FR, wy::Corner::front_right, "NewWheel2FR", "NewWheelColliderFR2", "fakeWheel1", "fakeWheelColliders1", false, "falseNewWheelFR2"},
    {"set 2 FL", Part::NewWheel2FL, wy::Corner::front_left, "NewWheel2FL", "NewWheelColliderFL2", "fakeWheel2", "fakeWheelColliders2", false, "falseNewWheelFL2"},
    {"set 2 RL", Part::NewWheel2RL, wy::Corner::rear_left, "NewWheel2RL", "NewWheelColliderRL2", "fakeWheel3", "fakeWheelColliders3", true, "falseNewWheelRL2"},
    {"set 2 RR", Part::NewWheel2RR, wy::Corner::rear_right, "NewWheel2RR", "NewWheelColliderRR2", "fakeWheel4", "fakeWheelColliders4", true, "falseNewWheelRR2"},
};

constexpr wy::Corner kCorners[] = {wy::Corner::front_left, wy::Corner::front_right, wy::Corner::rear_left,
                                   wy::Corner::rear_right};
constexpr const char* kGhostWheels[] = {"fakeWheel1", "fakeWheel2", "fakeWheel3", "fakeWheel4"};

TEST(CarRelayWheels, FitAndTakeOffEveryCornerAndKind) {
  for (const WheelCase& c : kWheelCases) {
    SCOPED_TRACE(c.name);
    // A fresh yard for each row, because the checks below expect the other three corners to be
    // still empty.
    RelayYard y;
    const bool stock = c.part == Part::wheel1 || c.part == Part::wheel2 || c.part == Part::wheel3 ||
                       c.part == Part::wheel4;

    y.carry(c.part);
    EXPECT_TRUE(y.shown(c.ghost));
    if (stock) {
      // Exactly one of the four ghosts may show: carrying wheel2 must light fakeWheel1 and leave
      // the other three dark. The string_view makes this compare the text; two bare char pointers
      // would compare addresses.
      for (const char* g : kGhostWheels) EXPECT_EQ(y.shown(g), std::string_view(g) == c.ghost) << g;
    }

    y.fit(c.part);
    EXPECT_FALSE(y.me->fit_event(c.part)) << "relayed once and cleared";
    EXPECT_FALSE(y.shown(c.ghost));
    EXPECT_FALSE(y.shown(c.ghost_colliders));
    EXPECT_TRUE(y.shown(c.model));
    EXPECT_TRUE(y.shown(c.collider));
    EXPECT_EQ(y.ctrl().wheel_visual(c.corner), &y.o(c.model));
    EXPECT_EQ(y.ctrl().wheel_collider(c.corner), y.collider(c.collider));
    // The sync holds the object that carries the collider, not the visible model, and is indexed
    // by the corner's enum value.
    EXPECT_EQ(y.sync().wheels[static_cast<size_t>(c.corner)].get(), &y.o(c.collider));
    // Fitting one wheel must not write into another corner, so both the controller and the sync
    // stay null there.
    for (wy::Corner other : kCorners)
      if (other != c.corner) {
        EXPECT_EQ(y.ctrl().wheel_visual(other), nullptr);
        EXPECT_EQ(y.sync().wheels[static_cast<size_t>(other)].get(), nullptr);
      }

    // Carried again: off the car, the substitute colliders hold the corner up.
    y.carry(c.part);
    EXPECT_FALSE(y.shown(c.model));
    EXPECT_FALSE(y.shown(c.collider)) << "the car must not drive on a wheel that is not there";
    EXPECT_TRUE(y.shown(c.ghost_colliders));
    EXPECT_TRUE(y.shown(c.ghost)) << "the empty corner takes the carried wheel again";
    // With the hand empty and the ghost hidden, a ghost seen after the direct removal call below
    // can only come from that call.
    y.free_hand();
    EXPECT_FALSE(y.shown(c.ghost));

    // The removal on its own: only a rear corner shows its ghost wheel.
    const wy::MethodInfo* removal = y.relay->type().method(c.removal);
    // An assertion rather than an expectation, because the pointer is dereferenced right after.
    ASSERT_NE(removal, nullptr);
    EXPECT_TRUE(removal->receiver);
    removal->call(*y.relay, {});
    // For example, falseWheelRL leaves fakeWheel3 showing, while falseWheelFR leaves fakeWheel1
    // hidden; the ghost colliders come on in both cases.
    EXPECT_EQ(y.shown(c.ghost), c.rear);
    EXPECT_TRUE(y.shown(c.ghost_colliders));
  }
}

// At each corner a new wheel goes in and out before the stock one is fitted, so a reference left
// over from the new wheel would show up here. At the front right, NewWheel1FR goes in and out,
// then wheel2 must bring back Wheel1 and Wheel1Colliders in both the controller and the sync.
TEST(CarRelayWheels, StockWheelRefittedAfterNewWheelDrivesAgain) {
  struct Corner {
    Part stock, fresh;
    wy::Corner corner;
    const char *stock_model, *stock_collider;
  };
  const Corner corners[] = {
      {Part::wheel2, Part::NewWheel1FR, wy::Corner::front_right, "Wheel1", "Wheel1Colliders"},
      {Part::wheel1, Part::NewWheel2FL, wy::Corner::front_left, "Wheel2", "Wheel2Colliders"},
      {Part::wheel3, Part::NewWheel1RL, wy::Corner::rear_left, "Wheel3", "Wheel3Colliders"},
      {Part::wheel4, Part::NewWheel2RR, wy::Corner::rear_right, "Wheel4", "Wheel4Colliders"},
  };
  RelayYard y;
  for (const Corner& c : corners) {
    SCOPED_TRACE(c.stock_model);
    y.carry(c.fresh);
    y.fit(c.fresh);
    ASSERT_NE(y.ctrl().wheel_visual(c.corner), &y.o(c.stock_model));
    y.carry(c.fresh);  // taken off again
    y.free_hand();
    y.carry(c.stock);
    y.fit(c.stock);
    EXPECT_EQ(y.ctrl().wheel_visual(c.corner), &y.o(c.stock_model));
    EXPECT_EQ(y.ctrl().wheel_collider(c.corner), y.collider(c.stock_collider));
    EXPECT_EQ(y.sync().wheels[static_cast<size_t>(c.corner)].get(), &y.o(c.stock_collider));
    // All four corners share this yard, so the hand is emptied before the next wheel is picked up.
    y.free_hand();
  }
}

TEST(CarRelayWheels, MixedFrontWheelsEachKeepTheirOwnReference) {
  RelayYard y;
  y.carry(Part::wheel2);
  y.fit(Part::wheel2);
  y.carry(Part::NewWheel1FL);
  y.fit(Part::NewWheel1FL);
  // Both entries are read only after the second fit, so this also catches a front left fit that
  // overwrites the front right entry.
  EXPECT_EQ(y.sync().wheels[static_cast<size_t>(wy::Corner::front_right)].get(), &y.o("Wheel1Colliders"));
  EXPECT_EQ(y.sync().wheels[static_cast<size_t>(wy::Corner::front_left)].get(), &y.o("NewWheelColliderFL1"));
  // While the corner holds a new wheel, a carried stock wheel shows no ghost there.
  y.carry(Part::wheel1);
  EXPECT_FALSE(y.shown("fakeWheel2"));
}

}  // namespace
}  // namespace game::test
