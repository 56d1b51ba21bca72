// The car's moving parts follow its wheel colliders; the constructor camera's views.
#include "garage/animated_car_parts.h"
#include "garage/cam_control.h"
#include "platform/input/input.h"
#include "tests/garage/garage_fixture.h"

namespace Morvik::test {
namespace {

// Fixture for the moving parts. The component is disabled, so stepping the world leaves it alone
// and one call of on_physics_tick is exactly one update. That is what lets tests count ticks, as
// with the hub delay and the degrees a pulley has turned.
class Animated : public Garage {
 public:
  AnimatedCarParts* anim = nullptr;
  // The base set-up has to come first, because it provides the car that the component is added to.
  // The first tick is also called by hand, before any physics tick.
  void SetUp() override {
    Garage::SetUp();
    anim = &car->add_component<AnimatedCarParts>();
    anim->set_enabled(false);  // ticked by hand
    anim->on_first_tick();
  }
  // Fits a bare hub to one wheel. The hub starts at local (1, 1, 1), so a coordinate that was left
  // alone can be told from one that was written, and its CarPart carries the axis the test wants.
  // The wheel number indexes both wheel_names and pk->Wheels.
  SceneObject& hub_at(int wheel, RotationAxis axis) {
    SceneObject& h = w.create_object(std::string("Hub ") + wheel_names[wheel], car->find_child("Suspension"));
    h.set_local_position({1, 1, 1});
    h.add_component<CarPart>().rotationAxis = axis;
    pk->Wheels[static_cast<size_t>(wheel)].Hub = wy::ObjectRef(&h);
    return h;
  }
  // A null parent means the car itself, so the new object is also reached by car->visit.
  SceneObject& child(const char* name, SceneObject* parent = nullptr) { return w.create_object(name, parent ? parent : car); }
};

// Reads the component that belongs to the axis; a value other than X or Y falls through to z.
float along(Vec3 v, RotationAxis a) { return a == RotationAxis::X ? v.x : a == RotationAxis::Y ? v.y : v.z; }

// For the Y axis the wheel at (5, 6, 7) must bring the hub to (1, 6, 1): y is copied, and the
// remaining sum 1 + 1 = 2 shows that x and z were left alone. The steer angle of 20 must appear as
// a turn about that same axis.
TEST_F(Animated, AHubFollowsTheWheelAlongItsOwnAxisOnlyAndSteersAboutIt) {
  for (RotationAxis axis : {RotationAxis::X, RotationAxis::Y, RotationAxis::Z}) {
    SCOPED_TRACE(rotation_axis_names[static_cast<size_t>(axis)]);
    // Empties the hub slots left from the previous round, whose hub was destroyed at its end.
    for (aWheel& wh : pk->Wheels) wh.Hub = {};
    SceneObject& hub = hub_at(0, axis);
    aWheel& fl = pk->Wheels[0];
    fl.WCPosition = {5, 6, 7};
    fl.steering = true;
    fl.DefRot = {};
    fl.WheelCollider.get()->steer_angle = 20;
    // Set directly, since hubs do not move until a wheel has touched the ground; with it set, a
    // single tick is enough.
    pk->WheelsTouchedGround = true;
    anim->on_physics_tick();
    const Vec3 p = hub.local_position();
    EXPECT_NEAR(along(p, axis), along({5, 6, 7}, axis), 1e-4);
    EXPECT_NEAR(p.x + p.y + p.z - along(p, axis), 2, 1e-4);  // the other two stay at 1
    EXPECT_NEAR(along(hub.local_euler_angles(), axis), 20, 1e-3);
    w.destroy_immediate(hub);
  }
}

// One grounded wheel opens the gate for the whole car, and the flag is stored in pk. The height of
// hub 1 reads 1 with no wheel down, still 1 in the tick where wheel 3 lands, and 9 one tick later.
// Handling the wheels in another order would change the middle value.
TEST_F(Animated, HubsWaitForAWheelToTouchTheGround) {
  SceneObject& hub = hub_at(1, RotationAxis::Y);
  pk->Wheels[1].WCPosition = {0, 9, 0};
  anim->on_physics_tick();
  EXPECT_NEAR(hub.local_position().y, 1, 1e-5);
  EXPECT_FALSE(pk->WheelsTouchedGround);
  pk->Wheels[3].Grounded = true;
  anim->on_physics_tick();
  EXPECT_TRUE(pk->WheelsTouchedGround);
  EXPECT_NEAR(hub.local_position().y, 1, 1e-5);  // the front wheel was handled before the rear landed
  anim->on_physics_tick();
  EXPECT_NEAR(hub.local_position().y, 9, 1e-4);
}

// The z scale depends on both the collider's suspension distance and the wheel's travel. With both
// at 0 it is 0.96; distance 0.2 with travel 0.1 gives 1.0. The last two cases land on the ends of
// the range: 1.2 for full travel without distance, 0.8 for distance 1 without travel.
TEST_F(Animated, AnAbsorberShortensWithTravelWithinItsLimits) {
  struct Case { float distance, travel, z; };
  const Case cases[] = {{0, 0, 0.96f}, {0.2f, 0.1f, 1.0f}, {0, 1, 1.2f}, {1, 0, 0.8f}};
  SceneObject& ab = child("Absorber");
  // Unequal x and y scales, so that a uniform scale written by mistake would show up in the checks
  // below.
  ab.set_local_scale({2, 3, 1});
  pk->Wheels[0].Absorber = wy::ObjectRef(&ab);
  for (const Case& c : cases) {
    pk->Wheels[0].WheelCollider.get()->suspension_distance = c.distance;
    pk->Wheels[0].Travel = c.travel;
    anim->on_physics_tick();
    EXPECT_NEAR(ab.local_scale().z, c.z, 1e-4) << c.distance << " " << c.travel;
    EXPECT_EQ(ab.local_scale().x, 2);
    EXPECT_EQ(ab.local_scale().y, 3);
  }
}

// The disk takes the holder's world rotation. The steering wheel turns about its local z by five
// times the steer angle of wheel 0: 8 degrees become 40.
TEST_F(Animated, DisksCopyTheirHolderAndTheSteeringWheelTurnsFiveTimesTheFrontLeftSteer) {
  SceneObject& holder = child("Holder");
  holder.set_euler_angles({10, 20, 30});
  SceneObject& disk = child("Disk");
  pk->Wheels[2].WCRotationHolder = wy::ObjectRef(&holder);
  pk->Wheels[2].BrakeDisk = wy::ObjectRef(&disk);
  pk->Wheels[0].WheelCollider.get()->steer_angle = 8;
  anim->on_physics_tick();
  EXPECT_TRUE(wy::approx(disk.rotation(), holder.rotation()));
  EXPECT_NEAR(pk->Body.SteeringWheelDummy.get()->local_euler_angles().z, 40, 1e-3);
}

// A running engine adds 100 degrees about the part's own axis per tick, so the angle reads 100 and
// then 200. Both stay under 360, so the Euler angle needs no unwrapping.
TEST_F(Animated, SpinningPartsTurnOnlyWhileTheEngineRuns) {
  SceneObject& pulley = child("Pulley");
  auto& part = pulley.add_component<CarPart>();
  part.rotationAxis = RotationAxis::Z;
  // The list is filled by hand because no engine check runs in this test.
  anim->SpinningParts = {wy::Ref<CarPart>(&part)};
  anim->on_physics_tick();
  EXPECT_TRUE(wy::approx(pulley.local_rotation(), wy::Quat::identity()));
  pk->Engine.IsEngineWorking = true;
  anim->on_physics_tick();
  EXPECT_NEAR(pulley.local_euler_angles().z, 100, 1e-3);
  anim->on_physics_tick();
  EXPECT_NEAR(pulley.local_euler_angles().z, 200, 1e-3);
}

// The test calls no check itself: mounting and unmounting must refresh the list on their own.
TEST_F(Animated, TheEngineCheckFillsTheSpinningPartsWithFittedSpinners) {
  car->get_component<AnimatedCarParts>();
  core->ConstructionModeInitialize();
  mount(eng("Block", EnginePartType::EngineBlock));
  CarPart& crank = eng("Crank", EnginePartType::Crankshaft);
  // The only part marked as spinning, so three mounted parts must give a list of one.
  crank.spinning = true;
  mount(crank);
  mount(eng("Pan", EnginePartType::OilPan));
  ASSERT_EQ(anim->SpinningParts.size(), 1u);
  EXPECT_EQ(anim->SpinningParts[0].get(), &crank);
  unmount(crank);
  EXPECT_TRUE(anim->SpinningParts.empty());
}

TEST_F(Animated, WithEverySwitchOffNothingMoves) {
  SceneObject& hub = hub_at(0, RotationAxis::Y);
  SceneObject& ab = child("Absorber");
  SceneObject& disk = child("Disk");
  SceneObject& holder = child("Holder");
  holder.set_euler_angles({10, 20, 30});
  SceneObject& rl = hub_at(2, RotationAxis::Y);
  SceneObject& rr = hub_at(3, RotationAxis::Y);
  rl.set_position({-1, 0.3f, -1});
  rr.set_position({1, 0.4f, -1});
  auto& spin = child("Pulley").add_component<CarPart>();
  anim->SpinningParts = {wy::Ref<CarPart>(&spin)};
  aWheel& fl = pk->Wheels[0];
  fl.Absorber = wy::ObjectRef(&ab);
  fl.BrakeDisk = wy::ObjectRef(&disk);
  fl.WCRotationHolder = wy::ObjectRef(&holder);
  fl.steering = true;
  fl.Grounded = true;
  fl.WCPosition = {3, 3, 3};
  fl.WheelCollider.get()->steer_angle = 15;
  pk->Engine.IsEngineWorking = true;
  // Clears the switches through pointers to members. A new switch in the component has to be added
  // here too, or it keeps its own value and may move something during the tick.
  for (bool AnimatedCarParts::*s :
       {&AnimatedCarParts::HubTravelUpDown, &AnimatedCarParts::HubTurningDueToSteering, &AnimatedCarParts::BrakeDiskRotation,
        &AnimatedCarParts::AmrLookingAtHub, &AnimatedCarParts::AbsorberCompression, &AnimatedCarParts::BeamAxlePosition,
        &AnimatedCarParts::DriveshaftLookAtHub, &AnimatedCarParts::SpinningEngineParts,
        &AnimatedCarParts::SteeringWheelSpinning})
    anim->*s = false;
  std::vector<std::pair<SceneObject*, wy::Quat>> before;
  std::vector<Vec3> places, scales;
  // The three vectors are filled in the same visit, so index i means the same object in each.
  // Nothing is created or destroyed before the comparison, which keeps the raw pointers valid.
  car->visit([&](SceneObject& o) {
    before.emplace_back(&o, o.rotation());
    places.push_back(o.position());
    scales.push_back(o.local_scale());
  });
  anim->on_physics_tick();
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].first->path());
    EXPECT_TRUE(wy::approx(before[i].first->rotation(), before[i].second));
    EXPECT_EQ(before[i].first->position(), places[i]);
    EXPECT_EQ(before[i].first->local_scale(), scales[i]);
  }
  EXPECT_NE(hub.position().x, 3);
}

// Fixture for the constructor camera. The control sits on the core's own object and is registered
// with the core as its camera controller. Like the moving parts, it is disabled and ticked by the
// test.
class Camera : public Garage {
 public:
  CamControl* cc = nullptr;
  SceneObject* cam = nullptr;
  void SetUp() override {
    Garage::SetUp();
    cam = &core->object();
    cc = &cam->add_component<CamControl>();
    cc->set_enabled(false);  // ticked by hand
    cc->on_first_tick();
    core->CameraController = wy::Ref<CamControl>(cc);
    car->set_position({0, 0, 20});
    w.step();  // a frame time for the easing
  }
  // Repeats the tick without stepping the world between, so an eased value can settle while the
  // frame time and the input stay as the last step left them.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) cc->on_physics_tick();
  }
  wy::InputInjector& in() { return w.get<wy::Input>().inject(); }
};

// The limits are 5 and 70 degrees of pitch. The drag takes 68 to 72, which stands for that tick,
// and the following tick brings it back to 70. A pitch of 1 is raised to 5. Yaw is kept within one
// turn: 365 becomes 5 and -10 becomes 350.
TEST_F(Camera, APitchPastTheLimitIsUsedOnceThenClampedAndTheYawWraps) {
  cc->rotY = 68;
  // The pointer is placed and the world stepped before the button goes down, so that the jump to
  // the start point is not taken as part of the drag.
  in().pointer_move({100, 100});
  w.step();
  in().pointer_down(1, {100, 100});
  in().pointer_move({100, 90});  // ten pixels down: pitch up by 4
  w.step();
  cc->on_physics_tick();
  EXPECT_NEAR(cc->rotY, 72, 1e-4);
  // Released so that the next tick shows the clamp alone, without more drag.
  in().pointer_up(1);
  w.step();
  cc->on_physics_tick();
  EXPECT_NEAR(cc->rotY, 70, 1e-4);
  cc->rotY = 1;
  cc->rotX = 365;
  cc->on_physics_tick();
  EXPECT_NEAR(cc->rotY, 5, 1e-4);
  EXPECT_NEAR(cc->rotX, 5, 1e-4);
  cc->rotX = -10;
  cc->on_physics_tick();
  EXPECT_NEAR(cc->rotX, 350, 1e-4);
}

// Scrolling down moves the camera away and scrolling up brings it closer. Both amounts are large
// enough to overshoot from 3.5, so the results are the limits themselves.
TEST_F(Camera, ScrollingHoldsTheBodyDistanceBetweenThreeAndFour) {
  cc->DistanceCam = 3.5f;
  in().scroll(-20);
  w.step();
  cc->on_physics_tick();
  EXPECT_NEAR(cc->DistanceCam, 4, 1e-5);
  in().scroll(40);
  w.step();
  cc->on_physics_tick();
  EXPECT_NEAR(cc->DistanceCam, 3, 1e-5);
  EXPECT_EQ(cc->target.get(), car);
}

TEST_F(Camera, WheelViewsCloseInToOneMetreAndTheEngineViewToOnePointTwo) {
  struct Case { CamType view; SceneObject* target; float distance; };
  const Case cases[] = {
      {CamType::WheelFLCam, pk->Wheels[0].HubDummy.get(), 1}, {CamType::WheelRRCam, pk->Wheels[3].HubDummy.get(), 1},
      {CamType::EngineCam, pk->Engine.EngineDummy.get(), 1.2f}};
  for (const Case& c : cases) {
    cc->camtype = c.view;
    // The camera eases towards its place, hence the many ticks and the tolerance of 0.02 on the
    // distance.
    ticks(400);
    EXPECT_EQ(cc->target.get(), c.target);
    EXPECT_NEAR((cam->position() - c.target->position()).length(), c.distance, 0.02f);
  }
}

// From 350 to a car heading of 10 the short way is 20 degrees upwards, so the angle passes 360 and
// settles at 370 instead of falling through 340 degrees. It is left unwrapped, which is why 370
// and not 10 is expected. A speed of 100 gives a distance of 5.
TEST_F(Camera, TheFollowViewBacksOffWithSpeedAndTurnsTheShortWay) {
  cc->camtype = CamType::Follow;
  cc->target = wy::ObjectRef(car);
  pk->Speed = 100;
  car->set_euler_angles({0, 10, 0});
  cc->RotAngle = 350;
  cc->on_physics_tick();
  EXPECT_NEAR(cc->Dist1, 5, 1e-5);
  EXPECT_GT(cc->RotAngle, 350);
  ticks(300);
  EXPECT_NEAR(cc->RotAngle, 370, 0.5f);
  EXPECT_EQ(cam->parent(), nullptr);
}

// The first tick parents the camera to the car and puts it on the eye object, compared in world
// space. Emptying the reference must leave the camera exactly where that tick put it.
TEST_F(Camera, TheDriverViewSitsAtTheDriversEyeParentedToTheCar) {
  SceneObject& eye = w.create_object("CameraDriverPosition", car);
  eye.set_local_position({-0.4f, 1.2f, 0.1f});
  pk->CameraDriverPosition = wy::ObjectRef(&eye);
  cc->camtype = CamType::Driver;
  cc->on_physics_tick();
  EXPECT_EQ(cam->parent(), car);
  EXPECT_NEAR((cam->position() - eye.position()).length(), 0, 1e-4);
  pk->CameraDriverPosition = {};  // without one the camera stays
  const Vec3 at = cam->position();
  cc->on_physics_tick();
  EXPECT_EQ(cam->position(), at);
}

// The core's car is emptied first and the control's link to the core last. The final tick has no
// expectation after it: it passes by returning.
TEST_F(Camera, WithoutATargetOrACarNothingMovesAndNothingBreaks) {
  core->Car = {};
  cam->set_position({1, 2, 3});
  for (CamType v : {CamType::BodyCam, CamType::Follow, CamType::Driver}) {
    cc->camtype = v;
    cc->on_physics_tick();
  }
  EXPECT_EQ(cam->position(), Vec3(1, 2, 3));
  cc->CarConstruct = {};
  cc->on_physics_tick();
}

}  // namespace
}  // namespace Morvik::test
