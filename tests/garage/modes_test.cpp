// Camera views and their layers, the part roots' showing, door swings and the switch to driving.
#include "garage/cam_control.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "tests/garage/garage_fixture.h"

namespace Morvik::test {
namespace {

// One part is mounted under each of the three roots, so a view's effect on body, engine and
// suspension can be read from one object each.
class Modes : public Garage {
 public:
  CamControl* cc = nullptr;
  CarPart* hood = nullptr;
  CarPart* block = nullptr;
  CarPart* hub = nullptr;
  void SetUp() override {
    Garage::SetUp();
    cc = &core->object().add_component<CamControl>();
    cc->set_enabled(false);
    core->CameraController = wy::Ref<CamControl>(cc);
    // With all three roots shown, the layers depend on the view alone until a test hides a root.
    core->BodyShow = core->SuspensionShow = core->EngineShow = true;
    hood = &body("Hood", BodyPartType::Hood);
    mount(*hood);
    block = &eng("Block", EnginePartType::EngineBlock);
    mount(*block);
    hub = &susp("Hub FL", SuspensionPartType::Hub, Location::FrontLeft);
    mount(*hub);
  }
  std::array<int, 3> layers() const { return {hood->object().layer(), block->object().layer(), hub->object().layer()}; }
};

TEST_F(Modes, EachViewPutsThePartsOutOfReachOnTheIgnoredLayer) {
  struct Case { CamType view; std::array<int, 3> body_engine_suspension; };
  // Layer 0 is within reach and layer 2 is ignored. From a wheel only the suspension is in reach,
  // from the engine view only the engine. The Follow and Driver rows expect the same layers as the
  // engine view before them, and the closing body row shows that everything comes back to 0.
  const Case cases[] = {{CamType::WheelFRCam, {2, 2, 0}}, {CamType::BodyCam, {0, 0, 0}}, {CamType::EngineCam, {2, 0, 2}},
                        {CamType::Follow, {2, 0, 2}},     {CamType::Driver, {2, 0, 2}}, {CamType::BodyCam, {0, 0, 0}}};
  for (const Case& c : cases) {
    core->ChangeCamera(static_cast<int>(c.view));
    EXPECT_EQ(cc->camtype, c.view);
    EXPECT_EQ(layers(), c.body_engine_suspension) << cam_type_names[static_cast<size_t>(c.view)];
  }
  // The wheel view first takes the hood off layer 0, so the 0 expected for it below has to come
  // from the body view.
  core->ChangeCamera(static_cast<int>(CamType::WheelRLCam));
  core->EngineShow = false;  // a hidden root stays out of reach in the body view
  core->ChangeCamera(static_cast<int>(CamType::BodyCam));
  EXPECT_EQ(layers(), (std::array<int, 3>{0, 2, 0}));
}

TEST_F(Modes, TheDrivingCameraKeyCyclesFollowBodyDriverAndLeavesLayersAlone) {
  cc->camtype = CamType::Follow;
  const CamType expected[] = {CamType::BodyCam, CamType::Driver, CamType::Follow};
  // The engine view puts the hood on layer 2, then camtype is set back to Follow by hand. The
  // cycle passes BodyCam, for which ChangeCamera would bring the hood back to 0, so a steady 2
  // shows that ChangeRaceCamera changes the view alone.
  core->ChangeCamera(static_cast<int>(CamType::EngineCam));
  cc->camtype = CamType::Follow;
  for (CamType e : expected) {
    core->ChangeRaceCamera();
    EXPECT_EQ(cc->camtype, e);
    EXPECT_EQ(hood->object().layer(), 2);
  }
  // A wheel view is not part of the cycle, so the key leaves it as it is.
  cc->camtype = CamType::WheelFLCam;
  core->ChangeRaceCamera();
  EXPECT_EQ(cc->camtype, CamType::WheelFLCam);
}

TEST_F(Modes, HidingARootTouchesOnlyRenderersNotYetAsWanted) {
  auto& r = hood->object().add_component<wy::Renderer>();
  SceneObject& trim = w.create_object("Trim", &hood->object());
  auto& r2 = trim.add_component<wy::Renderer>();
  // The trim starts hidden with layer 5 as a marker: hiding finds it already off and leaves the 5,
  // while showing turns it on and resets it to 0. The hood goes the other way: it is hidden first,
  // then turned on and marked with 7 by hand, so showing passes it by.
  r2.set_enabled(false);
  trim.set_layer(5);
  core->BodyShow = false;
  core->HideShowRoots();
  EXPECT_FALSE(r.enabled());
  EXPECT_EQ(hood->object().layer(), 2);
  EXPECT_EQ(trim.layer(), 5);  // already off: not touched
  core->BodyShow = true;
  hood->object().set_layer(7);
  r.set_enabled(true);
  core->HideShowRoots();
  EXPECT_EQ(hood->object().layer(), 7);  // already on: not touched
  EXPECT_TRUE(r2.enabled());
  EXPECT_EQ(trim.layer(), 0);
}

class Door : public Modes {
 public:
  CarPart* door = nullptr;
  void SetUp() override {
    Modes::SetUp();
    core->DoorOpenSound = sound("open");
    core->DoorCloseSound = sound("close");
    door = &body("Door Right", BodyPartType::Other);
    door->openable = true;
    door->rotationAxis = RotationAxis::Y;
    door->opendirection = OpenDirection::Negative;
    door->defRot = {0, 0, 0};
    mount(*door);
  }
  // Runs the swing without stepping the world: each pass moves Timer on by dt and lets
  // OpenCloseParts turn the door once. It ends early when RotatePart clears, so a nonzero result
  // means the door is still turning after the given frames.
  int swing(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames && core->RotatePart; ++i) {
      core->Timer += dt;
      core->OpenCloseParts();
    }
    return core->RotatePart;
  }
};

TEST_F(Door, ASwingOpensADegreeAFrameIgnoresClicksAndClosesExactlyToItsDefault) {
  core->OpenClosePart(&door->object());
  EXPECT_EQ(plays("open"), 1);
  EXPECT_EQ(core->RotationVector, Vec3(0, -1, 0));
  // At about a degree a frame, 25 frames leave the door roughly halfway through its swing.
  swing(25);
  core->OpenClosePart(&door->object());  // mid-swing: ignored
  EXPECT_EQ(plays("open"), 1);
  EXPECT_FALSE(swing(100));
  EXPECT_TRUE(door->IsOpen);
  const float open_angle = door->object().local_euler_angles().y;
  // Angles read from 0 to 360, so 51 degrees in the negative direction show as 309. The tolerance
  // lets the swing end one frame, about a degree, early or late.
  EXPECT_NEAR(open_angle, 360 - 51, 1.01f);
  core->OpenClosePart(&door->object());
  EXPECT_EQ(plays("open"), 1);  // closing plays no opening sound
  swing(100);
  EXPECT_FALSE(door->IsOpen);
  // The comparison is exact: closing has to end on the default rotation itself, as a sum of small
  // turns would drift a little with every swing.
  EXPECT_TRUE(door->object().local_rotation() == wy::euler(door->defRot));
  EXPECT_EQ(plays("close"), 1);
}

TEST_F(Door, UnmountingOrDrivingMidSwingLeavesNoDoorTurningOrAjar) {
  core->OpenClosePart(&door->object());
  swing(10);
  core->CloseOpenedParts();
  EXPECT_FALSE(core->RotatePart);
  EXPECT_FALSE(door->IsOpen);
  EXPECT_TRUE(door->object().local_rotation() == wy::euler(door->defRot));

  core->OpenClosePart(&door->object());
  swing(10);
  unmount(*door);
  EXPECT_FALSE(core->RotatePart);
  const wy::Quat left = door->object().rotation();
  swing(100);
  EXPECT_TRUE(door->object().rotation() == left);
  EXPECT_FALSE(door->IsOpen);
}

TEST_F(Door, MissingDoorSoundsAreWarnedAndTheSwingStillRuns) {
  core->DoorOpenSound = {};
  core->DoorCloseSound = {};
  core->OpenClosePart(&door->object());
  swing(100);
  core->OpenClosePart(&door->object());
  swing(100);
  EXPECT_TRUE(w.log().contains("Door open sound of car construction core script is not assigned!"));
  EXPECT_TRUE(w.log().contains("Door close sound of car construction core script is not assigned!"));
}

class Race : public Garage {
 public:
  CamControl* cc = nullptr;
  SceneObject* track = nullptr;
  void SetUp() override {
    Garage::SetUp();
    cc = &core->object().add_component<CamControl>();
    cc->set_enabled(false);
    core->CameraController = wy::Ref<CamControl>(cc);
    track = &w.create_object("RaceTrackPoint");
    // The track point lies at z 100 while the car starts at the origin, so the car's z alone tells
    // whether it was moved.
    track->set_pose({0, 0, 100}, wy::Quat::identity());
    core->RaceTrackPoint = wy::ObjectRef(track);
  }
  void full_car() {
    engine_set();
    suspension_set();
    mount(body("Seat", BodyPartType::DriverSeat));
    mount(body("Steering", BodyPartType::SteeringWheel));
  }
};

TEST_F(Race, EachMissingGroupIsNamedInATipAndTheGarageTakesTheCarBack) {
  struct Case { const char* missing; const char* tip; int width; };
  full_car();
  const Case cases[] = {{"TimingBelt", "The engine needs TimingBelt to be installed!", 552},
                        {"Wheel FR", "Suspension is missing some of its elements!", 528},
                        {"Seat", "Car needs DriverSeat!", 552}};
  for (const Case& c : cases) {
    CarPart* p = nullptr;
    // The search runs below the car, where mounted parts hang, and goes by showedname. The seat is
    // therefore looked up as Seat, while its tip names the kind, DriverSeat.
    for (CarPart* q : car->get_components_in_children<CarPart>())
      if (q->showedname == c.missing) p = q;
    ASSERT_NE(p, nullptr) << c.missing;
    core->UnMountPart(p, false, true);
    // Driving is set by hand so that finding Garage afterwards shows the refusal switched the mode
    // back.
    core->gameMode = GameMode::Driving;
    core->RaceModeInitialize();
    EXPECT_EQ(core->TextToShow, c.tip);
    EXPECT_EQ(core->boxwidth, c.width);
    EXPECT_EQ(core->FontSize, 24);
    EXPECT_EQ(core->timeToShow, 5);
    EXPECT_EQ(core->gameMode, GameMode::Garage);
    EXPECT_FALSE(core->ConstructionModeInitialized);
    EXPECT_NE(car->position().z, 100);
    // The refusal leaves construction mode uninitialized, so it is set up again here. The part
    // then goes back on, and the next case starts from a full car that lacks just its own part.
    core->ConstructionModeInitialize();
    mount(*p);
  }
}

TEST_F(Race, ACompleteCarGoesToTheTrackWithBrakesOffEngineOnAndNoPickColliders) {
  full_car();
  for (aWheel& wh : pk->Wheels) wh.WheelCollider.get()->brake_torque = 10000;
  core->RaceModeInitialize();
  EXPECT_EQ(core->gameMode, GameMode::Driving);
  EXPECT_TRUE(core->RaceModeInitialized);
  EXPECT_EQ(cc->camtype, CamType::Follow);
  EXPECT_NEAR(car->position().z, 100, 1e-4);
  for (aWheel& wh : pk->Wheels) EXPECT_EQ(wh.WheelCollider.get()->brake_torque, 0);
  EXPECT_TRUE(pk->Engine.IsEngineWorking);
  EXPECT_TRUE(car->get_components_in_children<wy::MeshCollider>(true).empty());
  // With no track point the problem is logged and the car stays at z 100, where the first run put
  // it.
  core->RaceTrackPoint = {};
  core->RaceModeInitialize();
  EXPECT_TRUE(w.log().contains("Race track point transform of car construction core script in not assigned!"));
  EXPECT_NEAR(car->position().z, 100, 1e-4);
}

}  // namespace
}  // namespace Morvik::test
