/*
 * Moves the constructor camera once per physics tick. It refreshes ParamsKeeper from the current
 * car and folds the mouse drag into rotX and rotY, then camtype picks a mover: an orbit, a follow
 * view or the driver's seat. The orbit and follow views work from target, which the orbit cases
 * set; the driver view reads the seat from ParamsKeeper instead. Eased values such as DistanceCam1
 * and RotAngle persist between ticks.
 */
#include "garage/cam_control.h"

#include <cmath>
#include <limits>

#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace Morvik {

void CamControl::describe(wy::TypeBuilder<CamControl>& t) {
  t.field("DistanceCam1", &CamControl::DistanceCam1);
  t.field("DistanceCam", &CamControl::DistanceCam);
  t.field("rotX", &CamControl::rotX);
  t.field("rotY", &CamControl::rotY);
  t.field("VelY", &CamControl::VelY);
  t.field("VelZ", &CamControl::VelZ);
  t.field("Dist1", &CamControl::Dist1);
  t.field("WantedRot", &CamControl::WantedRot);
  t.field("RotAngle", &CamControl::RotAngle);
  t.field("target", &CamControl::target);
  t.field("CarConstruct", &CamControl::CarConstruct);
  t.field("ParamsKeeper", &CamControl::ParamsKeeper);
  t.field("camtype", &CamControl::camtype);
  t.field("DistanceFollow", &CamControl::DistanceFollow);
  t.field("HeightFollow", &CamControl::HeightFollow);
  t.field("MouseSpeed", &CamControl::MouseSpeed);
  t.field("MouseScrollSpeed", &CamControl::MouseScrollSpeed);
  t.field("WheelViewCameraDistance", &CamControl::WheelViewCameraDistance);
  t.field("BodyMinDistance", &CamControl::BodyMinDistance);
  t.field("BodyMaxDistance", &CamControl::BodyMaxDistance);
  t.field("EngineCamDistance", &CamControl::EngineCamDistance);
}

void CamControl::on_first_tick() {
  if (auto* core = object().get_component<CarConstructorCore>()) CarConstruct = wy::Ref<CarConstructorCore>(core);
  rotX = -150;
  rotY = 10;
}

void CamControl::on_physics_tick() {
  CarConstructorCore* core = CarConstruct.get();
  if (!core) return;
  wy::SceneObject* car = core->Car.get();
  if (car)
    if (auto* pk = car->get_component<ParametersKeeper>()) ParamsKeeper = wy::Ref<ParametersKeeper>(pk);
  // One turn a tick is enough to bring the starting -150 to 210. Both angles are corrected before
  // the mouse is read, so a drag past a limit is pulled back on the next tick.
  if (rotX > 360) rotX -= 360;
  if (rotX < 0) rotX += 360;
  rotY = wy::clamp(rotY, 5.0f, 70.0f);
  const wy::Input& in = world().get<wy::Input>();
  if (in.button("Fire2")) {
    rotX += in.axis("Mouse X") * MouseSpeed;
    rotY -= in.axis("Mouse Y") * MouseSpeed;
  }
  ParametersKeeper* pk = ParamsKeeper.get();
  const float dt = world().dt();
  // A view whose object is missing keeps the target it had.
  auto aim = [&](const wy::ObjectRef& r) {
    if (r.get()) target = r;
  };
  switch (camtype) {
    case CamType::BodyCam:
      DistanceCam = wy::clamp(DistanceCam - in.axis("Mouse ScrollWheel") * MouseScrollSpeed, BodyMinDistance, BodyMaxDistance);
      if (car) target = wy::ObjectRef(car);
      return orbit(dt);
    case CamType::WheelFLCam:
    case CamType::WheelFRCam:
    case CamType::WheelRLCam:
    case CamType::WheelRRCam: {
      DistanceCam = WheelViewCameraDistance;
      // WheelFLCam (1) becomes location 0 and WheelRRCam (4) location 3, so both enums must keep
      // the same wheel order.
      const auto where = static_cast<WheelLocation>(static_cast<int>(camtype) - 1);
      if (aWheel* w = pk ? pk->by_location(where) : nullptr) aim(w->HubDummy);
      return orbit(dt);
    }
    case CamType::EngineCam:
      DistanceCam = EngineCamDistance;
      if (pk) aim(pk->Engine.EngineDummy);
      return orbit(dt);
    case CamType::Follow: return follow();
    case CamType::Driver: return driver();
  }
}

// Detaches first because driver() leaves the camera parented to the car. At dt 0.02 a tick closes
// 14% of the distance gap and 6% of the turn. The position is built from the eased rotation, which
// keeps the target on the view axis.
void CamControl::orbit(float dt) {
  wy::SceneObject& cam = object();
  cam.set_parent(nullptr, true);
  const wy::SceneObject* t = target.get();
  if (!t) return;
  DistanceCam1 = wy::lerp(DistanceCam1, DistanceCam, wy::clamp01(7 * dt));
  const wy::Quat rot = wy::slerp(cam.rotation(), wy::euler(rotY, rotX, 0), 3 * dt);
  cam.set_pose(t->position() + rot * wy::Vec3{0, 0, -DistanceCam1}, rot);
}

void CamControl::follow() {
  wy::SceneObject& cam = object();
  cam.set_parent(nullptr, true);
  const wy::SceneObject* t = target.get();
  if (!t) return;
  WantedRot = t->euler_angles().y;
  // Takes the short way round: wanted 10 with RotAngle 350 gives -340, then 20, so the damping
  // aims at 370. RotAngle itself is not wrapped.
  float diff = std::fmod(WantedRot - RotAngle, 360.0f);
  if (diff > 180) diff -= 360;
  if (diff <= -180) diff += 360;
  RotAngle = wy::smooth_damp(RotAngle, RotAngle + diff, VelY, 0.3f, std::numeric_limits<float>::infinity(), world().dt());
  const ParametersKeeper* pk = ParamsKeeper.get();
  Dist1 = DistanceFollow + 0.01f * (pk ? pk->Speed : 0.0f);
  const wy::Vec3 at = t->position();
  const wy::Vec3 d = at - cam.position();
  // A camera exactly on the target has no direction to look along, so it keeps its rotation.
  if (d.x != 0 || d.y != 0 || d.z != 0) cam.set_rotation(wy::look_rotation(d));
  cam.set_position(at + wy::euler(0, RotAngle, 0) * wy::Vec3{0, HeightFollow, -Dist1});
}

// Without a seat the camera stays as the last view left it.
void CamControl::driver() {
  const ParametersKeeper* pk = ParamsKeeper.get();
  wy::SceneObject* seat = pk ? pk->CameraDriverPosition.get() : nullptr;
  if (!seat) return;
  wy::SceneObject& cam = object();
  cam.set_pose(seat->position(), seat->rotation());
  cam.set_parent(&pk->object(), true);
}

}  // namespace Morvik
