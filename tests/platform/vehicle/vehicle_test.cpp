/*
 * Drives the shared car through simulated frames and checks its motion, fuel and gears, the
 * driving controls and the chase camera. The Driving tests start from a car that has settled on
 * its springs, feed it input frame by frame and then read its pose and counters. Throttle moves
 * the car only with fuel in the tank, a started engine and usable gears, so tests set these up
 * first or leave one out on purpose. The remaining tests build their own worlds with the same
 * settings.
 */
#include <gtest/gtest.h>

#include "car_scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_camera.h"

using namespace wy;
using namespace wy::test;

namespace {

// hold() and top_speed turn seconds into frames with a literal 0.02, so a change of the frame time
// here has to be made there too.
WorldSettings car_world() {
  WorldSettings s;
  s.name = "car";
  s.clock.frame_time = 0.02;
  return s;
}

struct Driving : ::testing::Test {
  World w{car_world()};
  Car car;
  void SetUp() override {
    add_ground(w);
    car = build_car(w);
    run_for(w, 2);  // settle on the springs
  }
  // Sets the input again before each step. Adding 0.5 rounds to whole frames, so 5 seconds are 250
  // steps.
  void hold(float throttle, float brake, float steer, float seconds) {
    int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      car.ctrl->set_input(throttle, brake, steer);
      w.step();
    }
  }
};

}  // namespace

TEST_F(Driving, AtRestItStaysPut) {
  const Vec3 start = car.position();
  // The car was built at y = 0.55 and has had two seconds to come to rest.
  EXPECT_NEAR(start.y, 0.5f, 0.05f) << "sits at the springs' rest point";
  run_for(w, 10);
  // Ten seconds with a limit of 0.003 would reveal even a slow creep.
  EXPECT_LT(distance(car.position(), start), 0.003f);
  EXPECT_LT(car.speed(), 0.01f);
  EXPECT_TRUE(car.wheels[0]->is_grounded());
  EXPECT_EQ(w.hook_errors(), 0u);
}

TEST_F(Driving, ThrottleMovesItForwardAndShiftsUpThenTheBrakeStopsIt) {
  car.ctrl->set_fuel(20);
  car.ctrl->start_engine();
  EXPECT_TRUE(car.ctrl->engine_running());
  const Vec3 start = car.position();
  hold(1, 0, 0, 5);
  // Measured along the car's own forward axis, so rolling backwards or sliding sideways would not
  // pass.
  const float ahead = dot(car.position() - start, car.root->forward());
  EXPECT_GT(ahead, 15.0f);
  EXPECT_LT(std::fabs(car.position().x - start.x), 1.0f) << "goes straight";
  EXPECT_GE(car.ctrl->upshifts(), 1);
  EXPECT_GT(car.ctrl->speed_kmh(), 30.0f);
  // The two fuel checks together demand that five seconds of full throttle burn something, but
  // less than 0.2.
  EXPECT_LT(car.ctrl->fuel(), 20.0f);
  EXPECT_GT(car.ctrl->fuel(), 19.8f);
  hold(0, 1, 0, 6);
  EXPECT_LT(car.speed(), 0.05f);
  const Vec3 stopped = car.position();
  // run_for sets no input of its own; the last one given was full brake with no throttle, and the
  // engine still runs.
  run_for(w, 2);
  EXPECT_LT(distance(car.position(), stopped), 0.01f);
  car.ctrl->stop_engine();
  EXPECT_FALSE(car.ctrl->engine_running());
}

TEST_F(Driving, SteeringTurnsItAndTheVisualsFollow) {
  car.ctrl->set_fuel(20);
  car.ctrl->start_engine();
  const float h0 = car.heading();
  hold(0.5f, 0, 1, 4);
  // Wraps the change of heading into -180 to 180. From 350 to 20 the difference is -330; adding
  // 540 gives 210, and taking off 180 leaves 30. Without this, a right turn past 360 would look
  // like a large left turn.
  float turned = std::fmod(car.heading() - h0 + 540.0f, 360.0f) - 180.0f;
  EXPECT_GT(turned, 30.0f) << "steering right turns clockwise seen from above";
  EXPECT_GT(car.wheels[0]->steer_angle, 5.0f);
  // Index 2 is a rear wheel, which must not steer.
  EXPECT_EQ(car.wheels[2]->steer_angle, 0.0f);
  Vec3 p;
  Quat q;
  car.wheels[0]->get_world_pose(p, q);
  // The visual is a separate object from the collider, so matching positions show that it is moved
  // to the wheel's pose.
  EXPECT_TRUE(approx(car.visuals[0]->position(), p, 1e-3f));
  EXPECT_FALSE(approx(car.steering->local_rotation(), Quat{}, 1.0f)) << "the steering wheel turns";
  EXPECT_LT(std::fabs(car.root->euler_angles().z - 0) , 20.0f);
}

TEST_F(Driving, AnEmptyTankDeliversNoTorque) {
  car.ctrl->set_fuel(0);
  car.ctrl->start_engine();
  const Vec3 start = car.position();
  // The engine is started and the throttle is full, so the empty tank is what keeps the car in
  // place.
  hold(1, 0, 0, 5);
  EXPECT_LT(distance(car.position(), start), 0.05f);
  EXPECT_TRUE(car.ctrl->engine_running()) << "the flag stays as the game set it";
}

TEST_F(Driving, TopSpeedFollowsTheMaximumSpeedOnceGearsAreReinitialised) {
  car.ctrl->set_fuel(40);
  car.ctrl->start_engine();
  car.ctrl->set_max_speed(50);
  car.ctrl->reinit_gears();
  // Returns the highest speed seen and not the last, so a dip during a gear change does not spoil
  // the result.
  auto top_speed = [&](float seconds) {
    float top = 0;
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      car.ctrl->set_input(1, 0, 0);
      w.step();
      top = std::max(top, car.ctrl->speed_kmh());
    }
    return top;
  };
  const float slow = top_speed(15);
  EXPECT_NEAR(slow, 50.0f, 3.0f);
  car.ctrl->set_max_speed(90);
  // Still 1: a new maximum speed alone does not count as setting up the gears, and reinit_gears
  // has to follow it.
  EXPECT_EQ(car.ctrl->gear_reinit_count(), 1);
  car.ctrl->reinit_gears();
  EXPECT_EQ(car.ctrl->gear_reinit_count(), 2);
  const float fast = top_speed(20);
  EXPECT_GT(fast, slow + 20.0f);
  EXPECT_NEAR(fast, 90.0f, 4.0f);
}

TEST_F(Driving, AirborneOrUpsideDownGetsNoTyreForces) {
  car.ctrl->set_fuel(20);
  car.ctrl->start_engine();
  // Turned half a circle about z, the wheels are above the body and cannot touch the ground, so
  // full throttle and steering should hardly move it.
  car.root->set_pose({0, 1.5f, 0}, euler(0, 0, 180));  // on its roof
  hold(1, 0, 1, 3);
  for (auto* wc : car.wheels) EXPECT_FALSE(wc->is_grounded());
  EXPECT_LT(std::fabs(car.position().z), 0.5f);
  EXPECT_GT(car.wheels[2]->rpm(), 100.0f) << "the driven wheels spin freely";
}

// Scene data or a save can give a maximum speed that sets no gears, or no gear ratios: the car
// then has no drive (brakes and steering still act) until the game sets a usable top speed.
TEST(Gearbox, NoUsableGearsMeansNoDriveNotACrash) {
  // The first case has no usable speed before the first step; the second lets the car start
  // normally and then empties its ratios.
  for (const char* how : {"max speed 0", "ratios emptied"}) {
    SCOPED_TRACE(how);
    World w(car_world());
    add_ground(w);
    Car car = build_car(w);
    if (std::string(how) == "max speed 0") car.ctrl->set_max_speed(0);
    w.step();
    if (std::string(how) == "ratios emptied") {
      car.ctrl->set_max_speed(0);
      ASSERT_TRUE(car.ctrl->type().field("gear_ratios")->set(*car.ctrl, Value(ValueList{})));
    }
    car.ctrl->set_fuel(20);
    car.ctrl->start_engine();
    const Vec3 start = car.position();
    for (int i = 0; i < 150; ++i) {
      car.ctrl->set_input(1, 0, 0);
      w.step();
    }
    EXPECT_EQ(w.hook_errors(), 0u);
    EXPECT_LT(distance(car.position(), start), 0.05f) << "no gears, no drive";
    EXPECT_EQ(car.ctrl->gear_reinit_count(), 0) << "only the game's own calls count";
    int warnings = 0;
    // Each comparison adds 0 or 1, so this counts the matching log lines; none at all is accepted
    // as well.
    for (const auto& l : w.log().lines()) warnings += l.text.find("cannot set the gears") != std::string::npos;
    EXPECT_LE(warnings, 1) << "said once, not every physics step";
    // Recovery happens in the same world: a usable speed and one reinit are enough, with fuel and
    // engine left as they were.
    car.ctrl->set_max_speed(160);
    car.ctrl->reinit_gears();
    for (int i = 0; i < 150; ++i) {
      car.ctrl->set_input(1, 0, 0);
      w.step();
    }
    EXPECT_GT(dot(car.position() - start, car.root->forward()), 5.0f) << "drives once the gears are set";
  }
}

TEST(DrivingControls, ButtonsKeysAndTheSteeringGate) {
  World w(car_world());
  add_ground(w);
  Car car = build_car(w);
  struct Gate : Component, SteeringGate {
    WY_COMPONENT(Gate)
   public:
    static void describe(TypeBuilder<Gate>&) {}
    // Closed at first, so the held left button gives no steering while the throttle button already
    // moves the car.
    bool allowed = false;
    bool steering_allowed() const override { return allowed; }
  };
  auto& gate = car.root->add_component<Gate>();
  SceneObject& ui = w.create_object("CanvasCar");
  auto& controls = ui.add_component<DrivingControls>();
  auto& left = w.create_object("Left", &ui).add_component<PedalButton>();
  auto& gas = w.create_object("Gas", &ui).add_component<PedalButton>();
  controls.left_button = Ref<PedalButton>(&left);
  controls.throttle_button = Ref<PedalButton>(&gas);
  car.ctrl->set_fuel(10);
  car.ctrl->start_engine();
  w.step();
  // Calls the handler directly with an empty event, so no hit testing or canvas is involved.
  left.on_pointer_down({});
  gas.on_pointer_down({});
  run_for(w, 1);
  EXPECT_EQ(car.ctrl->steer_input(), 0.0f) << "no steering wheel fitted: no steering";
  EXPECT_GT(car.ctrl->speed_kmh(), 1.0f);
  gate.allowed = true;
  run_for(w, 1);
  EXPECT_EQ(car.ctrl->steer_input(), -1.0f);
  left.on_pointer_up({});
  gas.on_pointer_up({});
  // This key is not released again: it cancels the left button later on and gives 1 once that
  // button is let go.
  w.get<Input>().inject().key_down(KeyCode::d);
  run_for(w, 1);
  EXPECT_EQ(car.ctrl->steer_input(), 1.0f) << "keys on desktop";

  // Hidden with their canvas, neither buttons nor keys drive, and what was held is let go.
  auto& canvas = ui.add_component<Canvas>();
  canvas.set_enabled(false);
  // Pressed while the canvas is disabled, this has no effect yet, but it still counts as held when
  // the canvas returns, where left (-1) and d (+1) cancel out to 0.
  left.on_pointer_down({});
  run_for(w, 1);
  EXPECT_EQ(car.ctrl->steer_input(), 0.0f);
  canvas.set_enabled(true);
  run_for(w, 1);
  EXPECT_EQ(car.ctrl->steer_input(), 0.0f) << "left and d at once";
  left.on_pointer_up({});
  run_for(w, 1);
  EXPECT_EQ(car.ctrl->steer_input(), 1.0f);
}

TEST(VehicleCamera, ChaseViewByNameAndRestartOnReactivation) {
  World w(car_world());
  add_ground(w);
  Car car = build_car(w);
  SceneObject& cam_obj = w.create_object("CarCamera");
  auto& cam = cam_obj.add_component<VehicleCamera>();
  cam.mode = 2;
  w.step();
  Vec3 p;
  Quat q;
  // Fills in the pose that the current mode asks for, to compare with where the camera really is.
  cam.desired_pose(p, q);
  EXPECT_TRUE(approx(cam_obj.position(), p, 1e-3f)) << "starts at the mode's place";
  // The change from mode 2 leads to 0, which shows the cycle wrapping round.
  ASSERT_TRUE(cam.call_method("CAMCHANGE"));
  EXPECT_EQ(cam.mode, 0);
  // After a mode change the camera needs time to reach its new place, hence the wait and the
  // looser limit of 0.05.
  run_for(w, 3);
  cam.desired_pose(p, q);
  EXPECT_LT(distance(cam_obj.position(), p), 0.05f);
  EXPECT_LT(dot(cam_obj.position() - car.position(), car.root->forward()), -3.0f) << "behind the car";
  // The car jumps 30 units to the side. A gliding camera could not arrive in the single step
  // below, so a match proves that reactivation places it afresh.
  car.root->set_position({30, 0.55f, 0});
  cam_obj.set_active(false);
  cam_obj.set_active(true);
  w.step();
  cam.desired_pose(p, q);
  EXPECT_TRUE(approx(cam_obj.position(), p, 1e-3f)) << "restarted, not gliding";
}
