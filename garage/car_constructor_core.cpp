/*
 * Supplies the shared groundwork of the constructor: registered fields, tips, sounds, pick
 * colliders, the car's mass, and the lookups that lead from a part to its group root, wheel record
 * and slot flag. The lookups start from Car, ParamsKeeper and the group roots and answer null when
 * these are absent, so callers must check the result. Mass is summed afresh from the parts below
 * the car, which also refills carparts. Several lookups turn an enum into an array index, so the
 * order of those enums and arrays has to stay in step.
 */
#include "garage/car_constructor_core.h"

#include "garage/animated_car_parts.h"
#include "garage/cam_control.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_holder.h"

namespace Morvik {

void CarConstructorCore::describe(wy::TypeBuilder<CarConstructorCore>& t) {
  t.field("Car", &CarConstructorCore::Car);
  t.field("GarageGO", &CarConstructorCore::GarageGO);
  t.field("ShopGO", &CarConstructorCore::ShopGO);
  t.field("CarsContainer", &CarConstructorCore::CarsContainer);
  t.field("GaragePoint", &CarConstructorCore::GaragePoint);
  t.field("RaceTrackPoint", &CarConstructorCore::RaceTrackPoint);
  t.field("PreviewPartDummy", &CarConstructorCore::PreviewPartDummy);
  t.field("PreviewCamera", &CarConstructorCore::PreviewCamera);
  t.field("ParamsKeeper", &CarConstructorCore::ParamsKeeper);
  t.field("AnimCarParts", &CarConstructorCore::AnimCarParts);
  t.field("car_rigidbody", &CarConstructorCore::car_rigidbody);
  t.field("CameraController", &CarConstructorCore::CameraController);
  t.field("PreviewPartDummyDefPos", &CarConstructorCore::PreviewPartDummyDefPos);
  t.field("PreviewPart", &CarConstructorCore::PreviewPart);
  t.field("PartIndex", &CarConstructorCore::PartIndex);
  t.field("Money", &CarConstructorCore::Money);
  t.field("ColorSelected", &CarConstructorCore::ColorSelected);
  t.field("BodyColors", &CarConstructorCore::BodyColors);
  t.field("CarPaintMaterial", &CarConstructorCore::CarPaintMaterial);
  t.field("RimPaintMaterial", &CarConstructorCore::RimPaintMaterial);
  t.field("Buy", &CarConstructorCore::Buy);
  t.field("Spray", &CarConstructorCore::Spray);
  t.field("DoorCloseSound", &CarConstructorCore::DoorCloseSound);
  t.field("DoorOpenSound", &CarConstructorCore::DoorOpenSound);
  t.field("MountCursor", &CarConstructorCore::MountCursor);
  t.field("BodyIcon", &CarConstructorCore::BodyIcon);
  t.field("SuspIcon", &CarConstructorCore::SuspIcon);
  t.field("EngineIcon", &CarConstructorCore::EngineIcon);
  t.field("MountIcon", &CarConstructorCore::MountIcon);
  t.field("TuneIcon", &CarConstructorCore::TuneIcon);
  t.field("PaintIcon", &CarConstructorCore::PaintIcon);
  t.field("BodyColorsIcons", &CarConstructorCore::BodyColorsIcons);
  t.field("BoxStyleForParts", &CarConstructorCore::BoxStyleForParts);
  t.field("LabelStyleForDescription", &CarConstructorCore::LabelStyleForDescription);
  t.field("BoxStyleForBackground", &CarConstructorCore::BoxStyleForBackground);
  t.field("PartGroupIndex", &CarConstructorCore::PartGroupIndex);
  t.field("TuneCursor", &CarConstructorCore::TuneCursor);
  t.field("PaintCursor", &CarConstructorCore::PaintCursor);
  t.field("AreNecessaryVarsAssigned", &CarConstructorCore::AreNecessaryVarsAssigned);
  t.field("ConstructionModeInitialized", &CarConstructorCore::ConstructionModeInitialized);
  t.field("RaceModeInitialized", &CarConstructorCore::RaceModeInitialized);
  t.field("BodyShow", &CarConstructorCore::BodyShow);
  t.field("SuspensionShow", &CarConstructorCore::SuspensionShow);
  t.field("EngineShow", &CarConstructorCore::EngineShow);
  t.field("gameMode", &CarConstructorCore::gameMode);
  t.field("ClickAction", &CarConstructorCore::ClickAction);
  t.field("Shop", &CarConstructorCore::Shop);
  t.field("ChooseCar", &CarConstructorCore::ChooseCar);
  t.field("RotationVector", &CarConstructorCore::RotationVector);
  t.field("Timer", &CarConstructorCore::Timer);
  t.field("RotatePart", &CarConstructorCore::RotatePart);
  t.field("objectHit", &CarConstructorCore::objectHit);
  t.field("PartToRotate", &CarConstructorCore::PartToRotate);
  t.field("Body", &CarConstructorCore::Body);
  t.field("Engine", &CarConstructorCore::Engine);
  t.field("Suspension", &CarConstructorCore::Suspension);
  t.field("RootGO", &CarConstructorCore::RootGO);
  t.field("Parent", &CarConstructorCore::Parent);
  t.field("PartGroupNames", &CarConstructorCore::PartGroupNames);
  t.field("carparts", &CarConstructorCore::carparts);
  t.field("InactiveCarParts", &CarConstructorCore::InactiveCarParts);
  t.field("PartsInShop", &CarConstructorCore::PartsInShop);
  t.field("car_mass", &CarConstructorCore::car_mass);
  t.field("ShowTipText", &CarConstructorCore::ShowTipText);
  t.field("TextToShow", &CarConstructorCore::TextToShow);
  t.field("FontSize", &CarConstructorCore::FontSize);
  t.field("boxwidth", &CarConstructorCore::boxwidth);
  t.field("timeGone", &CarConstructorCore::timeGone);
  t.field("timeToShow", &CarConstructorCore::timeToShow);
  t.field("MountSound", &CarConstructorCore::MountSound);
  t.field("unMountSound", &CarConstructorCore::unMountSound);
  t.field("ErrorSound", &CarConstructorCore::ErrorSound);
  t.field("isEngineOk", &CarConstructorCore::isEngineOk);
  t.field("isSuspensionOk", &CarConstructorCore::isSuspensionOk);
  t.field("isBodyOk", &CarConstructorCore::isBodyOk);
  t.field("PartTypeToBeMounted", &CarConstructorCore::PartTypeToBeMounted);
  t.method("CheckSameTypePart", &CarConstructorCore::CheckSameTypePart);
  t.method("RecalculateMass", &CarConstructorCore::RecalculateMass);
  t.method("checkEngine", &CarConstructorCore::checkEngine);
  t.method("checkSuspension", &CarConstructorCore::checkSuspension);
  t.method("checkBody", &CarConstructorCore::checkBody);
  t.method("PutPartsAtTheirPlaces", &CarConstructorCore::PutPartsAtTheirPlaces);
  t.method("CheckMainVariables", &CarConstructorCore::CheckMainVariables);
  t.method("DeactiveateCars", &CarConstructorCore::DeactiveateCars);
  t.method("ConstructionModeInitialize", &CarConstructorCore::ConstructionModeInitialize);
  t.method("MoveInactivePartsToGarage", &CarConstructorCore::MoveInactivePartsToGarage);
  t.method("CreateList", &CarConstructorCore::CreateList);
  t.method("MakePreviewPart", &CarConstructorCore::MakePreviewPart);
  t.method("HideShowRoots", &CarConstructorCore::HideShowRoots);
  t.method("OpenCloseParts", &CarConstructorCore::OpenCloseParts);
  t.method("CloseOpenedParts", &CarConstructorCore::CloseOpenedParts);
  t.method("ChangeCamera", &CarConstructorCore::ChangeCamera);
  t.method("ChangeRaceCamera", &CarConstructorCore::ChangeRaceCamera);
  t.method("RaceModeInitialize", &CarConstructorCore::RaceModeInitialize);
}

// Only one tip is held at a time: a new one overwrites the old and zeroes timeGone, so it does not
// inherit time already spent.
void CarConstructorCore::ShowTip(const std::string& Text, int TimeToShow, int fontSize, int BoxWidth) {
  ShowTipText = true;
  TextToShow = Text;
  FontSize = fontSize;
  boxwidth = BoxWidth;
  timeGone = 0;
  timeToShow = static_cast<float>(TimeToShow);
}

// Builds the text from the first table row for this tip, with the name between its two halves; a
// tip without a row shows nothing. The box width grows with the counted characters: a row with
// per_char 8 and base 40 gives a ten-character name 120. Zero for counted means the name's own
// length, so with no name the width is just the base.
void CarConstructorCore::show(Tip tip, std::string_view name, size_t counted) {
  for (const TipRow& r : tip_rows) {
    if (r.tip != tip) continue;
    if (counted == 0) counted = name.size();
    std::string text = std::string(r.before) + std::string(name) + std::string(r.after);
    ShowTip(text, tip_seconds, r.font_size, static_cast<int>(counted) * r.per_char + r.base);
    return;
  }
}

// The sources stand in the order of the Sound values, and sound_warnings shares the same index. A
// new sound needs an entry at the same place in both, since the index is not checked. An
// unassigned source costs a warning and nothing else.
void CarConstructorCore::play(Sound s) {
  const wy::Ref<wy::SoundSource>* sources[] = {&MountSound, &unMountSound, &ErrorSound};
  const auto i = static_cast<size_t>(s);
  if (auto* src = sources[i]->get()) src->play();
  else world().log().warn("{}", sound_warnings[i]);
}

// A null root gives an empty list, so callers can pass an unresolved reference straight in.
std::vector<CarPart*> CarConstructorCore::parts_below(wy::SceneObject* root, bool include_inactive) {
  if (!root) return {};
  return root->get_components_in_children<CarPart>(include_inactive);
}

CarPart* CarConstructorCore::GetCarPart(wy::SceneObject* GO) const { return GO ? GO->get_component<CarPart>() : nullptr; }

// Can be called again on the same item: one that already has a mesh collider is left alone,
// whatever its settings. The hull is built from the item's own mesh, so an item without a mesh
// holder is only logged.
void CarConstructorCore::AddMC(wy::SceneObject* item) {
  if (!item || item->get_component<wy::MeshCollider>()) return;
  auto* mesh = item->get_component<wy::MeshHolder>();
  if (!mesh) {
    world().log().warn("{} has no mesh to pick it by; it gets no pick collider", item->path());
    return;
  }
  // A trigger: the pointer ray's queries hit it, while the car's body and its wheel rays
  // ignore it, so a part's hull never props the car up or joins its mass.
  auto& mc = item->add_component<wy::MeshCollider>();
  mc.set_convex(true);
  mc.set_trigger(true);
  mc.set_vertices(mesh->vertices);
}

// Takes away whichever mesh collider the lookup finds, not only one that AddMC added.
void CarConstructorCore::RemoveMC(wy::SceneObject* item) {
  if (!item) return;
  if (auto* mc = item->get_component<wy::MeshCollider>()) world().destroy(*mc);
}

// Inactive parts are listed too, so a reader of carparts has to test for activity itself. Without
// a car the list ends up empty.
void CarConstructorCore::reload_car_parts() {
  carparts.clear();
  for (CarPart* p : parts_below(Car.get(), true)) carparts.emplace_back(p);
}

// Counts parts that have mass and are themselves active: active parts of 300 and 45 beside an
// inactive one of 20 give 345. The sum starts from zero on each call, so calling it again after a
// mount or unmount does not add up twice. Without a car it returns early and both car_mass and
// carparts keep their old contents.
void CarConstructorCore::RecalculateMass() {
  wy::SceneObject* car = Car.get();
  if (!car) return;
  car_mass = 0;
  reload_car_parts();
  for (const auto& r : carparts)
    if (CarPart* p = r.get(); p && p->havingmass && p->object().active_self()) car_mass += p->mass;
  // The assigned body comes first; the one found on the car is used for this call without being
  // stored in car_rigidbody.
  wy::RigidBody* rb = car_rigidbody.get();
  if (!rb) rb = car->get_component<wy::RigidBody>();
  if (rb) rb->set_mass(static_cast<float>(car_mass));
}

// An assigned root reference wins; otherwise the car's child with the group's name is looked up.
// The references and PartGroupNames must both follow the order of PartType: index 1 tries Engine,
// then the child named by PartGroupNames[1], "Engine" by default. The group must be one of these
// three, as the reference array has no other entries.
wy::SceneObject* CarConstructorCore::root_of(PartType group) const {
  const wy::ObjectRef* roots[] = {&Body, &Engine, &Suspension};
  const auto g = static_cast<size_t>(group);
  if (wy::SceneObject* r = roots[g]->get()) return r;
  wy::SceneObject* car = Car.get();
  return car && g < PartGroupNames.size() ? car->find_child(PartGroupNames[g]) : nullptr;
}

// Locations are compared as integers because the wheel and the part use different enums, which
// must therefore number the wheels alike. The result points into the registry's own Wheels, so
// writing through it changes the car's record, and it must not be kept across a change to that
// container.
aWheel* CarConstructorCore::wheel_of(const CarPart& part) const {
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return nullptr;
  aWheel* found = nullptr;
  for (aWheel& w : pk->Wheels)
    if (static_cast<int>(w.wheelLocation) == static_cast<int>(part.location)) found = &w;
  return found;
}

// Hands back the flag itself, so a caller can both test and set the slot. Body and engine kinds
// have one flag for the whole car, while suspension kinds have one per wheel: kind 2 at location 3
// uses suspensiontypeindex[2][3] and leaves the other wheels' flags for that kind alone.
bool* CarConstructorCore::slot_flag(const CarPart& p) {
  if (!p.has_slot()) return nullptr;
  // The count members are names too; a part declared as one has no slot to take.
  const auto body = static_cast<size_t>(p.bodyparttype);
  const auto eng = static_cast<size_t>(p.engineparttype);
  const auto susp = static_cast<size_t>(p.suspensionparttype);
  // Only the kind that belongs to the part's group is tested. The values are unsigned here, so a
  // negative enum value would become huge and fail the same upper bound.
  switch (p.parttype) {
    case PartType::BodyPart: return body < body_kinds ? &bodyparttypeindex[body] : nullptr;
    case PartType::EnginePart: return eng < engine_kinds ? &engineparttypeindex[eng] : nullptr;
    case PartType::SuspensionPart:
      return susp < suspension_kinds ? &suspensiontypeindex[susp][static_cast<size_t>(p.location)] : nullptr;
  }
  return nullptr;
}

}  // namespace Morvik
