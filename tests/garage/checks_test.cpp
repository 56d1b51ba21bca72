// Readiness checks and placement on the small car.
#include "tests/garage/garage_fixture.h"

namespace Morvik::test {
namespace {

// When several kinds are missing, a later one in the check's order overwrites the name of an
// earlier one. The camshaft, timing belt and gearbox are all absent at first and the belt is
// named; the gearbox comes up only after the belt is fitted.
TEST_F(Garage, TheEngineCheckReportsTheLastMissingKindInItsOrder) {
  CarPart& block = eng("Block", EnginePartType::EngineBlock);
  block.AddPower = true;
  block.AddingPower = 600;
  mount(block);
  EXPECT_FALSE(core->isEngineOk);
  for (EnginePartType k : required_engine_kinds)
    if (k != EnginePartType::Camshaft && k != EnginePartType::TimingBelt && k != EnginePartType::GearBox)
      mount(eng(std::string(member_name(k)), k));
  core->checkEngine();
  EXPECT_FALSE(core->isEngineOk);
  EXPECT_EQ(core->PartTypeToBeMounted, "TimingBelt");
  mount(eng("Camshaft", EnginePartType::Camshaft));
  mount(eng("Belt", EnginePartType::TimingBelt));
  core->checkEngine();
  EXPECT_EQ(core->PartTypeToBeMounted, "GearBox");  // the block alone is never reported
  CarPart& box = eng("Gearbox", EnginePartType::GearBox);
  box.AddPower = true;
  box.AddingPower = 5;
  mount(box);
  EXPECT_TRUE(core->isEngineOk);
  // The power is the sum over fitted parts, 600 + 5. Taking the gearbox off brings back 600 and
  // empties its slot, so nothing of a removed part lingers.
  EXPECT_FLOAT_EQ(pk->Engine.MotorPower, 605);
  unmount(box);
  EXPECT_FALSE(core->isEngineOk);
  EXPECT_EQ(pk->Engine.GearBox.get(), nullptr);
  EXPECT_FLOAT_EQ(pk->Engine.MotorPower, 600);
}

TEST_F(Garage, TheDrivenWheelsFollowTheBlock) {
  // One digit per wheel in the order of pk->Wheels, front pair first: 1100 is front drive and 0011
  // is rear drive.
  auto motors = [&] {
    std::string s;
    for (const aWheel& wh : pk->Wheels) s += wh.motor ? "1" : "0";
    return s;
  };
  // DriveType is left at its default, which has to mean front drive.
  CarPart& fwd = eng("Block FWD", EnginePartType::EngineBlock);
  mount(fwd);
  EXPECT_EQ(motors(), "1100");
  unmount(fwd);
  EXPECT_EQ(motors(), "1100");  // without a block the flags stay
  CarPart& rwd = eng("Block RWD", EnginePartType::EngineBlock);
  rwd.DriveType = Drive::RWD;
  mount(rwd);
  EXPECT_EQ(motors(), "0011");
  unmount(rwd);
  CarPart& awd = eng("Block AWD", EnginePartType::EngineBlock);
  awd.DriveType = Drive::AWD;
  mount(awd);
  EXPECT_EQ(motors(), "1111");
}

// Both the seat and the steering wheel are missing at first, and the seat is named because it is
// looked at last. The body is complete without a shell: isBodyOk turns true before one is mounted.
TEST_F(Garage, TheBodyCheckNamesTheDriverSeatLast) {
  core->checkBody();
  EXPECT_FALSE(core->isBodyOk);
  EXPECT_EQ(core->PartTypeToBeMounted, "DriverSeat");
  mount(body("Driver Seat", BodyPartType::DriverSeat));
  EXPECT_EQ(core->PartTypeToBeMounted, "SteeringWheel");
  CarPart& sw = body("Steering Wheel", BodyPartType::SteeringWheel);
  mount(sw);
  EXPECT_TRUE(core->isBodyOk);
  EXPECT_EQ(sw.object().parent(), pk->Body.SteeringWheelDummy.get());
  CarPart& shell = body("Sedan Body", BodyPartType::CarBody);
  mount(shell);
  unmount(shell);
  EXPECT_EQ(pk->Body.CarBody.get(), &shell.object());  // the car body is never cleared
}

// The disk's 300 and the caliper's 50 must give 350 whichever is mounted first. The rounds use
// different wheels, so the second does not start from parts left by the first.
TEST_F(Garage, BrakesAddDiskAndCalipersInEitherOrderAndStay) {
  for (bool disk_first : {true, false}) {
    const Location at = disk_first ? Location::FrontLeft : Location::RearRight;
    aWheel& wh = pk->Wheels[static_cast<size_t>(at)];
    mount(susp(std::string("Hub ") + (disk_first ? "a" : "b"), SuspensionPartType::Hub, at));
    CarPart& disk = susp(std::string("Disk ") + (disk_first ? "a" : "b"), SuspensionPartType::BrakeDisk, at);
    disk.BrakingEfficiency = 300;
    CarPart& caliper = susp(std::string("Caliper ") + (disk_first ? "a" : "b"), SuspensionPartType::Caliper, at);
    caliper.BrakingEfficiency = 50;
    mount(disk_first ? disk : caliper);
    mount(disk_first ? caliper : disk);
    // Repeated checks must arrive at the same total: adding to the old value would make it grow
    // with each run.
    for (int i = 0; i < 3; ++i) core->checkSuspension();
    EXPECT_FLOAT_EQ(wh.BrakingEfficiency, 350) << (disk_first ? "disk first" : "caliper first");
  }
}

TEST_F(Garage, AnAbsorberSetsItsWheelsSpringAndTheSuspensionNeedsABeamAxle) {
  suspension_set();
  CarPart* absorber = core->GetCarPart(pk->Wheels[1].Absorber.get());
  ASSERT_NE(absorber, nullptr);
  absorber->SpringHeight = 25;
  absorber->SpringRate = 30000;
  absorber->AbsorberDamping = 4000;
  // Called by hand because the absorber's values were changed after it was mounted. The check
  // copies them to the collider of the same wheel, with the height divided by 100: 25 becomes
  // 0.25.
  core->checkSuspension();
  EXPECT_TRUE(core->isSuspensionOk);
  const wy::WheelCollider& wc = *pk->Wheels[1].WheelCollider.get();
  EXPECT_FLOAT_EQ(wc.suspension_distance, 0.25f);
  EXPECT_FLOAT_EQ(wc.spring, 30000);
  EXPECT_FLOAT_EQ(wc.damper, 4000);
  EXPECT_FLOAT_EQ(wc.target_position, 0.5f);
  CarPart* axle = core->GetCarPart(pk->BeamAxle.get());
  ASSERT_NE(axle, nullptr);
  EXPECT_EQ(axle->object().parent(), pk->BeamAxleDummy.get());
  // Everything else stays fitted, so the missing axle alone must fail the check, and its reference
  // must be emptied.
  unmount(*axle);
  EXPECT_FALSE(core->isSuspensionOk);
  EXPECT_EQ(pk->BeamAxle.get(), nullptr);
}

// With no parts left on the wheel the check still has to clear it: the braking value returns to 0
// instead of keeping the disk's 1500.
TEST_F(Garage, AWheelWhosePartsAllLeftKeepsNoneOfThem) {
  CarPart& hub = susp("Hub RR", SuspensionPartType::Hub, Location::RearRight);
  CarPart& disk = susp("Disk RR", SuspensionPartType::BrakeDisk, Location::RearRight);
  disk.BrakingEfficiency = 1500;
  mount(hub);
  mount(disk);
  aWheel& rr = pk->Wheels[3];
  EXPECT_FLOAT_EQ(rr.BrakingEfficiency, 1500);
  unmount(disk);
  unmount(hub);
  EXPECT_EQ(rr.Hub.get(), nullptr);
  EXPECT_EQ(rr.BrakeDisk.get(), nullptr);
  EXPECT_FLOAT_EQ(rr.BrakingEfficiency, 0);
}

// Parts hang on one another: the hub goes under Suspension, the disk on the hub, and both spacer
// and wheel on the disk. The mounting order here follows that chain, so each parent exists when
// its child is placed.
TEST_F(Garage, PlacementPutsEachKindAtItsDummy) {
  const Location at = Location::FrontRight;
  aWheel& fr = pk->Wheels[1];
  CarPart& hub = susp("Hub FR", SuspensionPartType::Hub, at);
  mount(hub);
  EXPECT_TRUE(wy::approx(hub.object().position(), fr.HubDummy.get()->position()));
  EXPECT_EQ(hub.object().parent()->name(), "Suspension");
  CarPart& disk = susp("Disk FR", SuspensionPartType::BrakeDisk, at);
  disk.DefLocalPos = {0.05f, 0, 0};
  mount(disk);
  EXPECT_EQ(disk.object().parent(), &hub.object());
  EXPECT_TRUE(wy::approx(disk.object().local_position(), Vec3{0.05f, 0, 0}));
  CarPart& spacer = susp("Spacer FR", SuspensionPartType::Wider, at);
  spacer.WiderOffset = 5;
  mount(spacer);
  EXPECT_EQ(spacer.object().parent(), &disk.object());
  CarPart& wheel = susp("Wheel FR", SuspensionPartType::Wheel, at);
  wheel.WheelColliderOffset = 0.1f;
  mount(wheel);
  EXPECT_EQ(wheel.object().parent(), &disk.object());
  // The wheel's own offset plus the spacer's, the latter divided by 100: 0.1 + 5 / 100 = 0.15. The
  // spacer shifts the wheel outwards this way, without becoming its parent.
  EXPECT_NEAR(wheel.object().local_position().x, 0.15f, 1e-5);
  EXPECT_FLOAT_EQ(fr.WiderOffset, 5);

  CarPart& arm = susp("Arm FR", SuspensionPartType::Arm, at);
  fr.ArmDummy.get()->set_local_euler_angles({0, 0, 40});  // turned since creation
  mount(arm);
  EXPECT_EQ(arm.object().parent(), fr.ArmDummy.get());
  EXPECT_NEAR(arm.object().position().y, fr.ArmDummy.get()->position().y, 1e-5);
  // Mounting an arm puts its dummy back to the stored default rotation, so the 40 degrees are
  // gone.
  EXPECT_TRUE(wy::approx(fr.ArmDummy.get()->local_rotation(), fr.ArmDummyDefRot));

  CarPart& block = eng("Block", EnginePartType::EngineBlock);
  mount(block);
  // Moved away by hand, so the return checked at the end can only come from mounting the next
  // part.
  block.object().set_position({5, 5, 5});
  CarPart& shaft = eng("Driveshaft L", EnginePartType::DriveshaftL);
  shaft.DefLocalPos = {-0.2f, -0.1f, 0};
  mount(shaft);
  SceneObject* dummy = pk->Engine.DriveshaftLDummy.get();
  EXPECT_EQ(shaft.object().parent(), dummy);
  EXPECT_NEAR(dummy->local_euler_angles().z, 10, 1e-3);
  // Unlike the disk, which sits at its DefLocalPos, the shaft ends up exactly on its dummy despite
  // the offset set above. The dummy itself is turned to 10 degrees about z.
  EXPECT_TRUE(wy::approx(shaft.object().position(), dummy->position()));
  // Placement runs again on every mount: the block returns to its dummy.
  EXPECT_TRUE(wy::approx(block.object().position(), pk->Engine.EngineDummy.get()->position()));
  EXPECT_EQ(block.object().parent()->name(), "Engine");
}

}  // namespace
}  // namespace Morvik::test
