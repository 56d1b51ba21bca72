// Pouring from the canister in the filler into the car's tank: 3.5 litres per second of frame
// time, the tank full at exactly 40, the canister empty at exactly 0, and the two log lines.
#include <gtest/gtest.h>

#include "car_relay_fixture.h"

namespace game::test {
namespace {

constexpr float kPerFrame = 3.5f / 60.0f;

struct Filler : RelayYard {
  explicit Filler(float canister, float tank = 0) {
    gas().FloatGas = canister;
    ctrl().set_fuel(tank);
    carry(Part::Benz);
    fit(Part::Benz);  // the first litres go in on this frame
  }
};

TEST(CarRelayFuel, PoursFromTheCanisterIntoTheTank) {
  Filler y(20);
  y.step(9);
  EXPECT_NEAR(y.ctrl().fuel(), 10 * kPerFrame, 1e-4f);
  EXPECT_NEAR(y.gas().FloatGas, 20 - 10 * kPerFrame, 1e-4f);
  EXPECT_TRUE(y.me->fit_event(Part::Benz)) << "stays set while the canister sits in the filler";
  // Held at the filler, frozen, without gravity.
  wy::SceneObject& can = y.o("Benz");
  EXPECT_EQ(can.position(), y.o("fakeBenz").position());
  EXPECT_FALSE(y.shown("fakeBenz"));
  EXPECT_EQ(can.get_component<wy::RigidBody>()->constraints(), wy::freeze_all);
  EXPECT_FALSE(can.get_component<wy::RigidBody>()->use_gravity());
  EXPECT_EQ(y.logged("return1") + y.logged("return2"), 0);
}

TEST(CarRelayFuel, TankStopsAtExactlyFortyAndCanisterAtExactlyZero) {
  struct Case {
    const char* name;
    float canister, tank;
    float tank_after, canister_after;
    bool empty, full;
  };
  const Case cases[] = {
      {"tank fills first", 30, 38, 40, 28, false, true},
      {"canister runs dry first", 1, 0, 1, 0, true, false},
      {"both at once", 2, 38, 40, 0, false, true},
      {"a last drop larger than the room left", 0.01f, 39.995f, 40, 0.005f, false, true},
      {"already full", 5, 40, 40, 5, false, true},
      {"empty canister", 0, 10, 10, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Filler y(c.canister, c.tank);
    y.step(120);
    // The end that stops the pouring lands exactly; the other is a sum of frame steps.
    EXPECT_NEAR(y.ctrl().fuel(), c.tank_after, 1e-3f);
    EXPECT_NEAR(y.gas().FloatGas, c.canister_after, 1e-3f);
    if (c.full) {
      EXPECT_EQ(y.ctrl().fuel(), 40.0f);
    }
    if (c.empty) {
      EXPECT_EQ(y.gas().FloatGas, 0.0f);
    }
    EXPECT_EQ(y.logged("return1") > 0, c.empty);
    EXPECT_EQ(y.logged("return2") > 0, c.full);
  }
}

TEST(CarRelayFuel, TakingTheCanisterOutStopsAtOnce) {
  Filler y(20);
  y.step(5);
  const float tank = y.ctrl().fuel();
  y.carry(Part::Benz);
  y.me->fit_event(Part::Benz) = false;  // as the take clears it
  y.step(5);
  EXPECT_EQ(y.ctrl().fuel(), tank);
}

}  // namespace
}  // namespace game::test
