// Door swings, the camera views with the layers that go with them, and the switch to driving.
#include "garage/cam_control.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"

namespace Morvik {

// Starts a swing that OpenCloseParts then carries out. Requests are ignored while RotatePart is
// set, so one part swings at a time. IsOpen keeps its old value until the swing ends, and that
// value tells OpenCloseParts which way to turn.
void CarConstructorCore::OpenClosePart(wy::SceneObject* GO) {
  CarPart* p = GetCarPart(GO);
  if (RotatePart || !p) return;
  const float sign = p->opendirection == OpenDirection::Positive ? 1.0f : -1.0f;
  // Clearing the vector first leaves one axis at 1 or -1: a Positive part on the Y axis gives (0,
  // 1, 0).
  RotationVector = {};
  (p->rotationAxis == RotationAxis::X ? RotationVector.x : p->rotationAxis == RotationAxis::Y ? RotationVector.y
                                                                                             : RotationVector.z) = sign;
  RotatePart = true;
  PartToRotate = wy::ObjectRef(GO);
  Timer = 0;
  // A closing part makes no sound here; OpenCloseParts plays the close sound once it is shut.
  if (p->IsOpen) return;
  if (wy::SoundSource* s = DoorOpenSound.get()) s->play();
  else world().log().warn("Door open sound of car construction core script is not assigned!");
}

// Each call turns the part by one RotationVector step, negated when closing, until Timer passes 1.
// Only then does IsOpen flip.
void CarConstructorCore::OpenCloseParts() {
  wy::SceneObject* o = PartToRotate.get();
  CarPart* p = GetCarPart(o);
  if (!p || !RotatePart) return;
  // A part taken off mid-swing stops where it is; it must not keep turning in the garage.
  if (!Car.get() || !o->is_descendant_of(*Car.get())) {
    RotatePart = false;
    return;
  }
  o->rotate(p->IsOpen ? RotationVector * -1.0f : RotationVector);
  if (Timer <= 1) return;
  RotatePart = false;
  if (!p->IsOpen) {
    p->IsOpen = true;
    return;
  }
  p->IsOpen = false;
  // The small turns need not add up to the exact rest angle, so a closed part is snapped back to
  // defRot.
  o->set_local_euler_angles(p->defRot);
  if (wy::SoundSource* s = DoorCloseSound.get()) s->play();
  else world().log().warn("Door close sound of car construction core script is not assigned!");
}

// Also refills carparts with what is on the car now, and RaceModeInitialize walks that list
// afterwards.
void CarConstructorCore::CloseOpenedParts() {
  carparts.clear();
  if (wy::SceneObject* car = Car.get())
    for (CarPart* p : parts_below(car)) carparts.emplace_back(p);
  // A part still opening has IsOpen false, so it has to be recognised by PartToRotate instead.
  CarPart* swinging = RotatePart ? GetCarPart(PartToRotate.get()) : nullptr;
  for (const auto& r : carparts) {
    CarPart* p = r.get();
    if (!p || (!p->IsOpen && p != swinging)) continue;
    // A door caught mid-swing closes too, or driving would start with it ajar.
    p->object().set_local_euler_angles(p->defRot);
    p->IsOpen = false;
  }
  RotatePart = false;
}

void CarConstructorCore::set_group_layer(PartType group, int layer) {
  // The group's numeric value is the index here, so this order must match the values of PartType.
  wy::SceneObject* roots[] = {Body.get(), Engine.get(), Suspension.get()};
  if (wy::SceneObject* root = roots[static_cast<size_t>(group)])
    for (CarPart* p : parts_below(root)) p->object().set_layer(layer);
}

void CarConstructorCore::ChangeCamera(int type) {
  const auto view = static_cast<CamType>(type);
  if (CamControl* cc = CameraController.get()) cc->camtype = view;
  else world().log().error("Camera controller is not assigned to main camera!");
  switch (view) {
    case CamType::WheelFLCam:
    case CamType::WheelFRCam:
    case CamType::WheelRLCam:
    case CamType::WheelRRCam:
      set_group_layer(PartType::BodyPart, 2);
      set_group_layer(PartType::EnginePart, 2);
      break;
    case CamType::EngineCam:
      set_group_layer(PartType::BodyPart, 2);
      set_group_layer(PartType::SuspensionPart, 2);
      break;
    case CamType::BodyCam:
      // A group whose Show flag is off keeps its present layer, so returning to this view does not
      // bring it back.
      if (BodyShow) set_group_layer(PartType::BodyPart, 0);
      if (SuspensionShow) set_group_layer(PartType::SuspensionPart, 0);
      if (EngineShow) set_group_layer(PartType::EnginePart, 0);
      break;
    default: break;
  }
}

// Cycles Follow, BodyCam, Driver and back to Follow; other views stay as they are. It writes
// camtype directly, so unlike ChangeCamera it leaves the layers alone.
void CarConstructorCore::ChangeRaceCamera() {
  CamControl* cc = CameraController.get();
  if (!cc) return;
  switch (cc->camtype) {
    case CamType::Follow: cc->camtype = CamType::BodyCam; break;
    case CamType::BodyCam: cc->camtype = CamType::Driver; break;
    case CamType::Driver: cc->camtype = CamType::Follow; break;
    default: break;
  }
}

// False when a check left the car unfinished: the tip says what, and the garage takes it back.
bool CarConstructorCore::switch_refused() {
  const auto refuse = [&](std::string text, int width) {
    ShowTip(text, 5, 24, width);
    gameMode = GameMode::Garage;
    return true;
  };
  // A lambda, so the name's length is read after the check has run. A 7-letter name gives 12 * 7 +
  // 432 = 516.
  const auto named_width = [&] { return 12 * static_cast<int>(PartTypeToBeMounted.size()) + 432; };
  checkEngine();
  if (!isEngineOk) return refuse("The engine needs " + PartTypeToBeMounted + " to be installed!", named_width());
  checkSuspension();
  if (!isSuspensionOk) return refuse("Suspension is missing some of its elements!", 528);
  checkBody();
  if (!isBodyOk) return refuse("Car needs " + PartTypeToBeMounted + "!", named_width());
  return false;
}

void CarConstructorCore::RaceModeInitialize() {
  RaceModeInitialized = true;
  ConstructionModeInitialized = false;
  // Runs before the checks, so the doors are shut even when the switch is then refused.
  CloseOpenedParts();
  if (switch_refused()) return;
  if (CameraController.get()) ChangeCamera(static_cast<int>(CamType::Follow));
  for (const auto& r : carparts)
    if (CarPart* p = r.get()) RemoveMC(&p->object());
  put_car_at(RaceTrackPoint.get(), "Race track point transform of car construction core script in not assigned!", false);
  set_brakes(0);
  // The body is freed only after put_car_at, so the car starts moving from the track point.
  if (wy::RigidBody* rb = car_rigidbody.get()) rb->set_constraints(wy::constraints_none);
  if (ParametersKeeper* pk = ParamsKeeper.get()) pk->Engine.IsEngineWorking = true;
  gameMode = GameMode::Driving;
}

}  // namespace Morvik
