// The car registry: wheel records by location, default rotations taken at creation, and the
// telemetry of every physics tick.
#include "platform/physics/collider.h"
#include "tests/garage/garage_fixture.h"

namespace Morvik::test {
namespace {

// Creation is held back until end_batch, so the keeper sees wheel records and references that are
// filled in after add_component. The three dummies each turn about a different axis, which lets
// the checks tell whose rotation was stored.
TEST_F(Garage, CreationFilesWheelsByLocationTheLaterWinningAndTakesDefaultRotationsOnce) {
  w.begin_batch();
  SceneObject& other = w.create_object("Other Car");
  SceneObject& hub = w.create_object("Hub", &other);
  hub.set_local_euler_angles({0, 0, 30});
  SceneObject& arm = w.create_object("Arm", &other);
  arm.set_local_euler_angles({10, 0, 0});
  SceneObject& shaft = w.create_object("Shaft dummy", &other);
  shaft.set_local_euler_angles({0, 20, 0});
  auto& k = other.add_component<ParametersKeeper>();
  aWheel first, second;
  first.wheelLocation = second.wheelLocation = WheelLocation::RL;
  second.Hub = wy::ObjectRef(&hub);
  second.ArmDummy = wy::ObjectRef(&arm);
  k.Wheels = {first, second};
  k.Engine.DriveshaftRWDDummy = wy::ObjectRef(&shaft);
  w.end_batch();

  // Both records claim RL, and the lookup must give the second. No record claims FL, so that
  // lookup gives null.
  EXPECT_EQ(k.WheelRL(), &k.Wheels[1]);
  EXPECT_EQ(k.WheelFL(), nullptr);
  EXPECT_TRUE(k.Wheels[1].IsDefRotSet);
  EXPECT_NEAR(k.Wheels[1].DefRot.z, 30, 1e-3);
  // The first record has no hub, so its flag stays down and nothing is stored.
  EXPECT_FALSE(k.Wheels[0].IsDefRotSet);
  EXPECT_TRUE(wy::approx(k.Wheels[1].ArmDummyDefRot, arm.local_rotation()));
  EXPECT_NEAR(k.Engine.DriveshaftRWDDummyDefRot.y, 20, 1e-3);

  // A rotation taken again would read 60. The stored 30 survives because IsDefRotSet is already
  // up.
  hub.set_local_euler_angles({0, 0, 60});
  k.on_create();  // created again: the hub's rotation is not taken twice
  EXPECT_NEAR(k.Wheels[1].DefRot.z, 30, 1e-3);
}

struct TravelCase {
  const char* what;
  bool hub;
  RotationAxis axis;
  float lift;  // the car's height above the ground
  bool grounded;
  float travel;  // expected; the wheel collider sits 0.43 above the car's origin, radius 0.35
};

class Travel : public Garage, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(Travel, ReadsTheHitAlongTheHubsAxis) {
  const TravelCase& c = GetParam();
  SceneObject& ground = w.create_object("ground");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0 and lift is the height above
  // it.
  ground.set_position({0, -0.5f, 0});
  ground.add_component<wy::BoxCollider>().set_size({100, 1, 100});
  car->set_position({0, c.lift, 0});
  aWheel& fl = pk->Wheels[0];
  if (c.hub) {
    CarPart& hub = susp("Hub FL", SuspensionPartType::Hub, Location::FrontLeft);
    hub.rotationAxis = c.axis;
    fl.Hub = wy::ObjectRef(&hub.object());
  }
  for (int i = 0; i < 3; ++i) w.step();
  EXPECT_EQ(fl.Grounded, c.grounded);
  EXPECT_NEAR(fl.Travel, c.travel, 1e-3);
  if (!c.grounded) {
    EXPECT_EQ(fl.wheelhit.collider.get(), nullptr);
  }
  EXPECT_TRUE(wy::approx(fl.WCPosition, fl.WheelCollider.get()->object().position(), 0.35f));
}

// With lift 0 the ground is 0.43 below the wheel collider. Along Y that gives 0.43 - 0.35 = 0.08,
// while along X or Z the hit has no offset, leaving 0 - 0.35. Without a hub no axis is known and
// Travel stays 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Travel,
    ::testing::Values(TravelCase{"along Y", true, RotationAxis::Y, 0, true, 0.43f - 0.35f},
                      TravelCase{"along X", true, RotationAxis::X, 0, true, -0.35f},
                      TravelCase{"along Z", true, RotationAxis::Z, 0, true, -0.35f},
                      TravelCase{"no hub", false, RotationAxis::Y, 0, true, 0},
                      TravelCase{"airborne: full droop", true, RotationAxis::Y, 5, false, 0.3f}));

TEST_F(Garage, ACarWithoutARigidBodyGetsOneAndItsSpeedFromTheNextTick) {
  w.destroy(*car->get_component<wy::RigidBody>());
  w.step();  // the old body leaves at the end of the frame
  // The -1 marks the field as unwritten: it must survive the tick that adds the body and be
  // overwritten by a later one.
  pk->Speed = -1;
  // The loop stops at the first step that leaves a body on the car, so the next check sees the
  // state before any speed has been read from it.
  for (int i = 0; i < 10 && !car->get_component<wy::RigidBody>(); ++i) w.step();
  ASSERT_NE(car->get_component<wy::RigidBody>(), nullptr);
  EXPECT_FLOAT_EQ(pk->Speed, -1);
  car->get_component<wy::RigidBody>()->set_kinematic(true);
  for (int i = 0; i < 3; ++i) w.step();
  EXPECT_FLOAT_EQ(pk->Speed, 0);
}

}  // namespace
}  // namespace Morvik::test
