// The Sedan driven on the track with full throttle: the gearbox's course and the top speed.
#include <gtest/gtest.h>

#include <cstdio>

#include "garage/car_controller.h"
#include "tests/garage/scene_fixture.h"

namespace Morvik::test {
namespace {

class Driving : public Screens {
 public:
  CarController* car = nullptr;
  ParametersKeeper* pk = nullptr;
  void race() {
    choose_sedan();
    click(1185, 25);  // RACE!
    car = w.find_path("/Cars/Sedan")->get_component<CarController>();
    pk = w.find_path("/Cars/Sedan")->get_component<ParametersKeeper>();
  }
};

// One gear at a time, each shift above the upshift speed and never past the red line; the first
// near 36 km/h (292 wheel rpm on 0.33 m wheels); after 45 s the top gear at its red line, 5200 /
// (0.6 x 4) wheel rpm, 269.5 km/h.
TEST_F(Driving, FullThrottleClimbsTheGearsToTheTopGearsRedLine) {
  race();
  in().key_down(wy::KeyCode::w);
  int gear = 1;
  float first_shift_kmh = -1;
  double to_100 = -1;
  const double start = w.time();
  for (int i = 0; i < 50 * 45; ++i) {
    w.step();
    ASSERT_LE(car->CurrentRPM, car->MaxRpm);
    if (car->CurrentGear != gear) {
      ASSERT_EQ(car->CurrentGear, gear + 1) << "at " << w.time() - start << " s";
      EXPECT_GT(car->CurrentRPM, car->IncreaseGearRpm);
      if (first_shift_kmh < 0) first_shift_kmh = pk->Speed;
      gear = car->CurrentGear;
    }
    if (to_100 < 0 && pk->Speed >= 100) to_100 = w.time() - start;
  }
  EXPECT_GE(first_shift_kmh, 34);
  EXPECT_LE(first_shift_kmh, 38);
  EXPECT_EQ(car->CurrentGear, 5);
  EXPECT_NEAR(pk->Speed, 269.5f, 269.5f * 0.05f);
  RecordProperty("top_speed_kmh", std::to_string(pk->Speed));
  RecordProperty("zero_to_100_s", std::to_string(to_100));
  std::printf("top speed %.1f km/h, 0-100 km/h %.2f s, first upshift at %.1f km/h\n", pk->Speed, to_100,
              first_shift_kmh);
}

// Pulling back while rolling forward brakes under the stop lights and shifts down; at rest it
// reverses in gear 1 under the reverse lights. Back in the garage every light is off.
TEST_F(Driving, BrakingShiftsDownThenReversesUnderTheLights) {
  race();
  in().key_down(wy::KeyCode::w);
  w.run_frames(50 * 12);
  ASSERT_GE(car->CurrentGear, 3);
  in().key_up(wy::KeyCode::w);
  in().key_down(wy::KeyCode::s);
  auto lit = [](const wy::ObjectRef& o) { return o.get()->active_self(); };
  bool braked = false, reversed = false;
  int downshifts = 0;
  int gear = car->CurrentGear;
  for (int i = 0; i < 50 * 20 && !reversed; ++i) {
    w.step();
    if (car->CurrentGear < gear && car->WheelRPM >= 0) {  // reversing returns to gear 1 at once
      EXPECT_EQ(car->CurrentGear, gear - 1);
      EXPECT_LT(car->CurrentRPM, car->DecreaseGearRpm);
      ++downshifts;
    }
    gear = car->CurrentGear;
    if (car->WheelRPM > 0 && car->isBraking) {
      w.step();  // the lights follow the tick after
      braked = braked || (lit(car->LeftStoplight) && lit(car->RightStoplight) && !lit(car->LeftReverselight));
    }
    if (car->WheelRPM < -5) {
      w.step();
      reversed = lit(car->LeftReverselight) && lit(car->RightReverselight);
    }
  }
  EXPECT_TRUE(braked);
  EXPECT_GE(downshifts, 1);
  EXPECT_TRUE(reversed);
  EXPECT_EQ(car->CurrentGear, 1);
  in().key_up(wy::KeyCode::s);
  click(1185, 25);  // Back to garage
  ASSERT_EQ(core->gameMode, GameMode::Garage);
  w.step();  // the garage set-up runs in the next tick, the car stops in the physics tick after
  for (const auto* l : {&car->LeftStoplight, &car->RightStoplight, &car->LeftReverselight, &car->RightReverselight})
    EXPECT_FALSE(lit(*l));
  EXPECT_FALSE(car->EngineSound.get()->is_playing());
  EXPECT_FALSE(car->ExhaustParticle.get()->is_emitting());
}

}  // namespace
}  // namespace Morvik::test
