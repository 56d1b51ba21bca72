// The readiness checks: the car's records, power, driven wheels, springs and brakes are read
// again from the parts below it, and three verdicts say what is complete.
#include "garage/animated_car_parts.h"
#include "garage/car_constructor_core.h"

namespace Morvik {

namespace {
// Empties a reference that live rejects and leaves a good one untouched, so records do not go on
// naming parts that have left.
void clear_stale(wy::ObjectRef& r) {
  if (!live(r)) r = {};
}

// Ties a suspension kind to the aWheel member that records it. Filling and clearing both walk this
// one table, so a kind added here is handled by both. Calipers and the beam axle are absent:
// calipers are only summed, and the axle is recorded on the keeper.
struct WheelPartField {
  SuspensionPartType kind;
  wy::ObjectRef aWheel::*field;
};
constexpr WheelPartField wheel_part_fields[] = {
    {SuspensionPartType::Absorber, &aWheel::Absorber}, {SuspensionPartType::BrakeDisk, &aWheel::BrakeDisk},
    {SuspensionPartType::Arm, &aWheel::Arm},           {SuspensionPartType::Hub, &aWheel::Hub},
    {SuspensionPartType::Wider, &aWheel::Wider},       {SuspensionPartType::Wheel, &aWheel::Wheel},
};

void clear_stale(aWheel& w) {
  for (const auto& f : wheel_part_fields) clear_stale(w.*f.field);
}

// For FWD the comparison is true == front, which picks the front pair. For a drive that is neither
// AWD nor FWD it is false == front, which picks the rear pair.
bool driven(Drive d, WheelLocation l) {
  const bool front = l == WheelLocation::FL || l == WheelLocation::FR;
  return d == Drive::AWD || (d == Drive::FWD) == front;
}
}  // namespace

void CarConstructorCore::checkEngine() {
  isEngineOk = true;
  // Emptied before refilling, so repeated checks do not pile up duplicates.
  PartsInShop.clear();
  for (CarPart* p : parts_below(ShopGO.get(), true)) PartsInShop.emplace_back(p);
  reload_car_parts();
  wy::SceneObject* car = Car.get();
  wy::SceneObject* root = car ? car->find_child("Engine") : nullptr;
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!root || !pk) return;
  Engine = wy::ObjectRef(root);
  engine& rec = pk->Engine;
  // The loop below adds onto this, so it must start from zero at each check. Parts adding 200 and
  // 50 give 250 however often the check runs.
  rec.MotorPower = 0;
  AnimatedCarParts* anim = AnimCarParts.get();
  if (anim) anim->SpinningParts.clear();
  for (CarPart* p : parts_below(root)) {
    if (p->AddPower) rec.MotorPower += static_cast<float>(p->AddingPower);
    if (anim && p->spinning) anim->SpinningParts.emplace_back(p);
    // A kind for which slot gives null is not recorded. If two parts share a kind, the later one
    // in the walk stays.
    if (wy::ObjectRef* slot = rec.slot(p->engineparttype)) *slot = wy::ObjectRef(&p->object());
  }
  clear_stale(rec.EngineBlock);
  // The result of slot is dereferenced unchecked, here and below, so each kind in
  // required_engine_kinds must have a slot.
  for (EnginePartType kind : required_engine_kinds) clear_stale(*rec.slot(kind));
  // The engine block decides which wheels are driven. With no live block the motor flags keep
  // their earlier values.
  if (const CarPart* block = GetCarPart(live(rec.EngineBlock)))
    for (aWheel& w : pk->Wheels) w.motor = driven(block->DriveType, w.wheelLocation);
  for (EnginePartType kind : required_engine_kinds)
    if (!live(*rec.slot(kind))) {
      isEngineOk = false;
      // The loop does not stop at the first gap, so the name left here is that of the last missing
      // kind in required_engine_kinds.
      PartTypeToBeMounted = std::string(member_name(kind));
    }
}

// Works in three passes: record the fitted parts, drop records of parts that left, then sum the
// brakes and judge. The order matters, since the sums and the verdict read the cleaned records.
void CarConstructorCore::checkSuspension() {
  isSuspensionOk = true;
  wy::SceneObject* car = Car.get();
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!car || !pk) return;
  const auto mounted = parts_below(car);
  for (CarPart* p : mounted) {
    if (aWheel* w = wheel_of(*p)) {
      for (const auto& f : wheel_part_fields)
        if (p->suspensionparttype == f.kind) w->*f.field = wy::ObjectRef(&p->object());
      const CarPart* absorber = GetCarPart(live(w->Absorber));
      // Runs for each part of the wheel, so the collider has the absorber's settings whichever
      // part comes first. SpringHeight is in centimetres: 25 becomes a suspension distance of
      // 0.25.
      if (wy::WheelCollider* wc = w->WheelCollider.get(); wc && absorber) {
        wc->suspension_distance = static_cast<float>(absorber->SpringHeight) / 100.0f;
        wc->spring = static_cast<float>(absorber->SpringRate);
        wc->damper = static_cast<float>(absorber->AbsorberDamping);
        wc->target_position = 0.5f;
      }
    }
    if (p->suspensionparttype == SuspensionPartType::BeamAxle) pk->BeamAxle = wy::ObjectRef(&p->object());
  }
  // Every record, not only those a part led to: a wheel whose parts all left keeps none.
  for (aWheel& w : pk->Wheels) clear_stale(w);
  for (aWheel& w : pk->Wheels) {
    const CarPart* disk = GetCarPart(live(w.BrakeDisk));
    // Brake strength is the disk plus the calipers that lead to this same record: a disk of 40 and
    // two calipers of 30 give 100. A missing disk counts as 0.
    int brakes = disk ? disk->BrakingEfficiency : 0;
    for (CarPart* p : mounted)
      if (p->suspensionparttype == SuspensionPartType::Caliper && wheel_of(*p) == &w) brakes += p->BrakingEfficiency;
    w.BrakingEfficiency = static_cast<float>(brakes);
  }
  clear_stale(pk->BeamAxle);
  // Arm, Wider and calipers are recorded or counted above but do not affect the verdict.
  for (const aWheel& w : pk->Wheels)
    if (!live(w.Absorber) || !live(w.Hub) || !live(w.Wheel) || !live(w.BrakeDisk)) isSuspensionOk = false;
  if (!live(pk->BeamAxle)) isSuspensionOk = false;
}

// Without a car or a keeper it returns before touching isBodyOk, so the earlier verdict stands.
void CarConstructorCore::checkBody() {
  wy::SceneObject* car = Car.get();
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!car || !pk) return;
  wy::SceneObject* root = car->find_child("Body");
  if (root) Body = wy::ObjectRef(root);
  body& rec = pk->Body;
  struct Row { BodyPartType kind; wy::ObjectRef body::*field; };
  static constexpr Row rows[] = {
      {BodyPartType::CarBody, &body::CarBody},
      {BodyPartType::SteeringWheel, &body::SteeringWheel},
      {BodyPartType::BrakelightLeft, &body::BrakeLightLeft},
      {BodyPartType::BrakelightRight, &body::BrakeLightRight},
      {BodyPartType::DriverSeat, &body::DriverSeat},
  };
  for (CarPart* p : parts_below(root))
    for (const Row& r : rows)
      if (p->bodyparttype == r.kind) rec.*r.field = wy::ObjectRef(&p->object());
  // The car body is kept even when it has left.
  for (const Row& r : rows)
    if (r.kind != BodyPartType::CarBody) clear_stale(rec.*r.field);
  // Only the steering wheel and the driver seat decide this. With both missing,
  // PartTypeToBeMounted ends as "DriverSeat", the one written last.
  isBodyOk = true;
  if (!live(rec.SteeringWheel)) {
    isBodyOk = false;
    PartTypeToBeMounted = "SteeringWheel";
  }
  if (!live(rec.DriverSeat)) {
    isBodyOk = false;
    PartTypeToBeMounted = "DriverSeat";
  }
}

}  // namespace Morvik
