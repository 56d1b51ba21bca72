/*
 * Poses the visible parts of a car on each physics tick from the wheel, engine and body data in
 * ParametersKeeper. The keeper is taken from the same object at the first tick, and without it the
 * tick does nothing. Each wheel moves its hub first, because the arms, beam axle and driveshafts
 * are then aimed using the new positions. Engine parts and the steering wheel follow once the
 * wheels are done. HubHeight and Temp are scratch values, overwritten before each use, and the
 * boolean fields switch the single effects off.
 */
#include "garage/animated_car_parts.h"

namespace Morvik {

namespace {
// Returns a reference so the same call can read or write the component; anything other than X or Y
// means z.
float& axis_of(wy::Vec3& v, RotationAxis a) { return a == RotationAxis::X ? v.x : a == RotationAxis::Y ? v.y : v.z; }

void look_at(wy::SceneObject* from, const wy::SceneObject* to) {
  if (!from || !to) return;
  const wy::Vec3 d = to->position() - from->position();
  // Coinciding points give no direction to look in, so the old rotation is kept.
  if (d.x == 0 && d.y == 0 && d.z == 0) return;
  from->set_rotation(wy::look_rotation(d, from->up()));
}
}  // namespace

void AnimatedCarParts::describe(wy::TypeBuilder<AnimatedCarParts>& t) {
  t.field("ParamsKeeper", &AnimatedCarParts::ParamsKeeper);
  t.field("HubHeight", &AnimatedCarParts::HubHeight);
  t.field("Temp", &AnimatedCarParts::Temp);
  t.field("SpinningParts", &AnimatedCarParts::SpinningParts);
  t.field("HubTravelUpDown", &AnimatedCarParts::HubTravelUpDown);
  t.field("HubTurningDueToSteering", &AnimatedCarParts::HubTurningDueToSteering);
  t.field("BrakeDiskRotation", &AnimatedCarParts::BrakeDiskRotation);
  t.field("AmrLookingAtHub", &AnimatedCarParts::AmrLookingAtHub);
  t.field("AbsorberCompression", &AnimatedCarParts::AbsorberCompression);
  t.field("BeamAxlePosition", &AnimatedCarParts::BeamAxlePosition);
  t.field("DriveshaftLookAtHub", &AnimatedCarParts::DriveshaftLookAtHub);
  t.field("SpinningEngineParts", &AnimatedCarParts::SpinningEngineParts);
  t.field("SteeringWheelSpinning", &AnimatedCarParts::SteeringWheelSpinning);
}

void AnimatedCarParts::on_first_tick() {
  ParamsKeeper = wy::Ref<ParametersKeeper>(object().get_component<ParametersKeeper>());
}

// The hub and the keeper are used without a check; animate_wheel and on_physics_tick test them
// beforehand.
void AnimatedCarParts::move_hub(aWheel& w) {
  wy::SceneObject* hub = w.Hub.get();
  const CarPart* part = hub->get_component<CarPart>();
  // A hub without a CarPart uses X for both its travel and its steering.
  const RotationAxis axis = part ? part->rotationAxis : RotationAxis::X;
  wy::WheelCollider* wc = w.WheelCollider.get();
  ParametersKeeper& pk = *ParamsKeeper.get();
  if (HubTravelUpDown && pk.WheelsTouchedGround) {
    HubHeight = hub->local_position();
    // The wheel position is brought into the parent's space because only one axis of the local
    // position is replaced. With axis Y, a hub at (1, 2, 3) and a converted point (9, 5, 9) give
    // (1, 5, 3).
    wy::Vec3 in_parent = hub->parent() ? hub->parent()->inverse_transform_point(w.WCPosition) : w.WCPosition;
    axis_of(HubHeight, axis) = axis_of(in_parent, axis);
    hub->set_local_position(HubHeight);
  }
  if (w.steering && HubTurningDueToSteering && wc) {
    Temp = hub->local_euler_angles();
    wy::Vec3 def = w.DefRot;
    // Starts from the rest angle, not the current one, so steering does not add up over ticks: a
    // rest angle of 10 with a steer angle of 25 gives 35 each time.
    axis_of(Temp, axis) = axis_of(def, axis) + wc->steer_angle;
    hub->set_local_euler_angles(Temp);
  }
  if (AmrLookingAtHub) look_at(w.ArmDummy.get(), hub);
}

void AnimatedCarParts::animate_wheel(ParametersKeeper& pk, aWheel& w) {
  // Set by the first grounded wheel and not cleared in this class. Until then hubs keep their
  // height; wheels earlier in the list than that one start moving on the next tick.
  if (w.Grounded) pk.WheelsTouchedGround = true;
  if (w.Hub.get()) move_hub(w);
  wy::WheelCollider* wc = w.WheelCollider.get();
  if (wy::SceneObject* disk = w.BrakeDisk.get(); disk && BrakeDiskRotation)
    if (wy::SceneObject* holder = w.WCRotationHolder.get()) disk->set_euler_angles(holder->euler_angles());
  if (wy::SceneObject* ab = w.Absorber.get(); ab && AbsorberCompression) {
    const float distance = wc ? wc->suspension_distance : 0.0f;
    wy::Vec3 s = ab->local_scale();
    // With a suspension distance of 0.2, a Travel of 0.1 gives scale 1, 0 gives 0.8, and 0.3 gives
    // 1.4, which is clamped to 1.2.
    s.z = wy::clamp(1 - 2 * (0.4f * distance - w.Travel + 0.02f), 0.8f, 1.2f);
    ab->set_local_scale(s);
  }
  aWheel* rl = pk.WheelRL();
  aWheel* rr = pk.WheelRR();
  if (BeamAxlePosition && rl && rr && rl->Hub.get() && rr->Hub.get())
    if (wy::SceneObject* beam = pk.BeamAxleDummy.get()) {
      // Placed at the right hub and then turned to the left one. This repeats for each wheel, so
      // the last pass sees every hub already moved.
      beam->set_position(rr->Hub.get()->position());
      look_at(beam, rl->Hub.get());
    }
  if (DriveshaftLookAtHub) {
    // The wheel is recognised by its address, so the keeper's accessors must return pointers into
    // the same Wheels elements.
    if (&w == pk.WheelFL()) look_at(pk.Engine.DriveshaftLDummy.get(), w.BrakeDisk.get());
    if (&w == pk.WheelFR()) look_at(pk.Engine.DriveshaftRDummy.get(), w.BrakeDisk.get());
    look_at(pk.Engine.DriveshaftRWDDummy.get(), pk.BeamAxle.get());
  }
}

void AnimatedCarParts::on_physics_tick() {
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return;
  for (aWheel& w : pk->Wheels) animate_wheel(*pk, w);
  if (pk->Engine.IsEngineWorking && SpinningEngineParts)
    for (const auto& r : SpinningParts)
      if (CarPart* p = r.get()) {
        wy::Vec3 step{};
        // Only the part's own axis is non-zero, and the step is the same on each tick while the
        // engine works.
        axis_of(step, p->rotationAxis) = 100;
        p->object().rotate(step);
      }
  if (wy::SceneObject* sw = pk->Body.SteeringWheelDummy.get(); sw && SteeringWheelSpinning) {
    aWheel* fl = pk->WheelFL();
    wy::WheelCollider* wc = fl ? fl->WheelCollider.get() : nullptr;
    // Leaves the whole function, which skips only the steering wheel as long as this block stays
    // last.
    if (!wc) return;
    wy::Vec3 e = sw->local_euler_angles();
    // A steer angle of 10 turns the wheel to 50; x and y keep their current angles.
    e.z = 5 * wc->steer_angle;
    sw->set_local_euler_angles(e);
  }
}

}  // namespace Morvik
