// The garage set-up: the first tick prepares the shop, the cars and the slot tables, and
// construction mode starts for the current car whenever it is (re)entered.
#include "garage/animated_car_parts.h"
#include "garage/cam_control.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"

namespace Morvik {

void CarConstructorCore::CheckMainVariables() {
  AreNecessaryVarsAssigned = true;
  if (!PreviewCamera.get()) {
    world().log().error("Assign preview camera to CarConstructionCore");
    AreNecessaryVarsAssigned = false;
  }
}

void CarConstructorCore::record_default_poses(wy::SceneObject* root) {
  for (CarPart* p : parts_below(root, true)) {
    p->defRot = p->object().local_euler_angles();
    p->defWorldRot = p->object().rotation();
    p->DefLocalPos = p->object().local_position();
  }
}

void CarConstructorCore::on_first_tick() {
  world().get<wy::Gui>();  // the screens' presses queue from now on
  CheckMainVariables();
  if (!AreNecessaryVarsAssigned) return;
  PartsInShop.clear();
  for (CarPart* p : parts_below(ShopGO.get(), true)) {
    PartsInShop.emplace_back(p);
    record_default_poses(&p->object());
    p->object().set_active(false);
  }
  record_default_poses(CarsContainer.get());
  EngineShow = BodyShow = SuspensionShow = true;
  RaceModeInitialized = ConstructionModeInitialized = false;
  if (auto* cam = object().get_component<CamControl>()) CameraController = wy::Ref<CamControl>(cam);
  if (wy::SceneObject* dummy = PreviewPartDummy.get()) PreviewPartDummyDefPos = dummy->position();
  bodyparttypeindex.fill(false);
  engineparttypeindex.fill(false);
  for (auto& row : suspensiontypeindex) row.fill(false);
  DeactiveateCars();
  // An editor-set car comes back on as the car choice would bring it: set up while hidden it
  // would keep false verdicts and empty slot tables.
  if (wy::SceneObject* car = Car.get()) {
    car->set_active(true);
    ConstructionModeInitialize();
  }
}

void CarConstructorCore::DeactiveateCars() {
  wy::SceneObject* cars = CarsContainer.get();
  if (!cars) return;
  for (ParametersKeeper* pk : cars->get_components_in_children<ParametersKeeper>(true)) pk->object().set_active(false);
}

void CarConstructorCore::bind_car(wy::SceneObject& car) {
  wy::ObjectRef* roots[] = {&Body, &Suspension, &Engine};
  const char* names[] = {"Body", "Suspension", "Engine"};
  for (size_t g = 0; g < 3; ++g)
    if (wy::SceneObject* r = car.find_child(names[g])) *roots[g] = wy::ObjectRef(r);
  AnimCarParts = wy::Ref<AnimatedCarParts>(car.get_component<AnimatedCarParts>());
  ParamsKeeper = wy::Ref<ParametersKeeper>(car.get_component<ParametersKeeper>());
  wy::RigidBody* rb = car.get_component<wy::RigidBody>();
  // The set-up below drives the car's body; a car without one gets one rather than failing.
  if (!rb) rb = &car.add_component<wy::RigidBody>();
  car_rigidbody = wy::Ref<wy::RigidBody>(rb);
}

void CarConstructorCore::put_car_at(wy::SceneObject* point, std::string_view missing_warning, bool origin_without) {
  wy::SceneObject* car = Car.get();
  if (!car) return;
  if (point) car->set_pose(point->position(), point->rotation());
  else {
    world().log().warn("{}", missing_warning);
    if (origin_without) car->set_pose({}, wy::Quat::identity());
  }
}

void CarConstructorCore::ConstructionModeInitialize() {
  wy::SceneObject* car = Car.get();
  if (!car) return;
  reload_car_parts();
  bind_car(*car);
  checkEngine();
  checkSuspension();
  checkBody();
  RecalculateMass();
  CheckSameTypePart();
  MoveInactivePartsToGarage();
  CreateList();
  if (wy::RigidBody* rb = car_rigidbody.get()) {
    rb->set_constraints(wy::constraints_none);
    rb->set_velocity({});
    // A car back from driving may still spin; left alone it would turn and tip at the point.
    rb->set_angular_velocity({});
  }
  CloseOpenedParts();
  for (const auto& r : carparts)
    if (CarPart* p = r.get(); p && p->unMountable) AddMC(&p->object());
  put_car_at(GaragePoint.get(), "Garage point transform of car construction core script is not assigned! Car set to (0,0,0).",
             true);
  if (CameraController.get()) ChangeCamera(0);
  else world().log().error("Camera controller is not assigned to main camera!");
  RaceModeInitialized = false;
  ConstructionModeInitialized = true;
  PutPartsAtTheirPlaces();
  if (ParametersKeeper* pk = ParamsKeeper.get()) pk->Engine.IsEngineWorking = false;
}

void CarConstructorCore::MoveInactivePartsToGarage() {
  wy::SceneObject* garage = GarageGO.get();
  for (const auto& r : carparts)
    if (CarPart* p = r.get(); p && garage && !p->object().active_self()) p->object().set_parent(garage, true);
}

void CarConstructorCore::CreateList() {
  InactiveCarParts.clear();
  for (CarPart* p : parts_below(GarageGO.get(), true)) InactiveCarParts.emplace_back(p);
}

}  // namespace Morvik
