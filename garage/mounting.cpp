// Mounting and unmounting: which owned part may go on the car, where it goes, when a mounted
// part may come off, and the tip the player sees when a rule refuses.
#include <algorithm>

#include "garage/car_constructor_core.h"
#include "platform/core/world.h"

namespace Morvik {

namespace {
std::string joined(const std::vector<std::string>& names, std::string_view sep) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : std::string(sep)) + n;
  return out;
}
}  // namespace

// Only parts of the part's own group count. Unset entries are skipped.
bool CarConstructorCore::dependency_met(const CarPart& go, std::string& missing) {
  Parent = {};
  bool met = false;
  const auto mounted = parts_below(RootGO.get());
  std::vector<std::string> unfound, all;
  for (const auto& entry : go.DependsOn) {
    const CarPart* dep = GetCarPart(entry.get());
    if (!dep) continue;
    all.push_back(dep->showedname);
    bool found = false;
    for (CarPart* p : mounted) {
      if (p->showedname != dep->showedname) continue;
      found = true;
      if (!go.DependsOnAll) {
        Parent = wy::ObjectRef(&p->object());  // the last match wins
        met = true;
      }
    }
    if (!found) unfound.push_back(dep->showedname);
  }
  if (go.DependsOnAll) met = unfound.empty();
  missing = go.DependsOnAll ? joined(unfound, ", ") : joined(all, " or ");
  return met;
}

// False when a taken slot stopped the mount outright.
bool CarConstructorCore::mount_in_group(CarPart& go, const CarPart& e, bool& refused) {
  wy::SceneObject& obj = go.object();
  switch (go.parttype) {
    case PartType::BodyPart: {
      if (bool* f = slot_flag(e); f && *f) {
        show(Tip::body_slot, member_name(e.bodyparttype));
        play(Sound::error);
        return false;
      }
      if (refused) return true;
      wy::SceneObject* parent = Parent.get() ? Parent.get() : RootGO.get();
      obj.set_parent(parent, true);
      obj.set_local_position(go.DefLocalPos);
      obj.set_local_euler_angles(go.defRot);
      if (bool* f = slot_flag(go)) *f = true;
      return true;
    }
    case PartType::SuspensionPart: {
      if (bool* f = slot_flag(e); f && *f) {
        const std::string_view where = member_name(e.location), kind = member_name(e.suspensionparttype);
        show(Tip::suspension_slot, std::string(where) + " " + std::string(kind), where.size() + kind.size());
        play(Sound::error);
        return false;
      }
      if (refused) return true;
      obj.set_parent(RootGO.get(), true);  // its place comes from placement
      if (bool* f = slot_flag(go)) *f = true;
      return true;
    }
    case PartType::EnginePart: mount_engine_part(go, e, refused); return true;
  }
  return true;
}

void CarConstructorCore::mount_engine_part(CarPart& go, const CarPart& e, bool& refused) {
  engine* rec = ParamsKeeper.get() ? &ParamsKeeper.get()->Engine : nullptr;
  wy::SceneObject& obj = go.object();
  if (bool* f = slot_flag(e); f && *f) {
    show(Tip::engine_slot, member_name(e.engineparttype));
    refused = true;
  } else if (!refused && go.engineparttype == EnginePartType::EngineBlock) {
    wy::SceneObject* dummy = rec ? rec->EngineDummy.get() : nullptr;
    if (rec) rec->EngineBlock = wy::ObjectRef(&obj);
    if (dummy) obj.set_position(dummy->position());
    obj.set_parent(RootGO.get(), true);
    if (dummy) obj.set_rotation(dummy->rotation());
    if (bool* f = slot_flag(go)) *f = true;
  } else if (!refused) {
    const bool block_flag = engineparttypeindex[static_cast<size_t>(EnginePartType::EngineBlock)];
    wy::SceneObject* block = block_flag && rec ? live(rec->EngineBlock) : nullptr;
    const CarPart* block_part = GetCarPart(block);
    if (!block) {
      // Every other engine part hangs below the block: without one it would land nowhere.
      show(Tip::missing_dependency, member_name(EnginePartType::EngineBlock));
      refused = true;
    } else if (block_part && block_part->EngineType == go.EngineType) {
      obj.set_parent(block, true);
      obj.set_local_position(go.DefLocalPos);
      obj.set_local_euler_angles(go.defRot);
      if (bool* f = slot_flag(go)) *f = true;
    }
  }
  const CarPart* block_part = rec ? GetCarPart(live(rec->EngineBlock)) : nullptr;
  if (block_part && block_part->EngineType != go.EngineType) {
    show(Tip::engine_type);
    refused = true;
  }
}

void CarConstructorCore::MountPart(CarPart* GO, bool WithSound, int ItemToRemove) {
  if (!GO || !Car.get()) return;
  const bool listed = ItemToRemove >= 0 && static_cast<size_t>(ItemToRemove) < InactiveCarParts.size() &&
                      InactiveCarParts[static_cast<size_t>(ItemToRemove)].get();
  const CarPart& E = listed ? *InactiveCarParts[static_cast<size_t>(ItemToRemove)].get() : *GO;
  RootGO = wy::ObjectRef(root_of(GO->parttype));
  if (!RootGO.get()) {
    world().log().warn("{} has no part root \"{}\"; {} not mounted", Car.get()->path(),
                       member_name(GO->parttype), GO->showedname);
    return;
  }
  std::string missing;
  const bool met = dependency_met(*GO, missing);
  bool refused = false;
  for (CarPart* p : parts_below(Car.get()))
    if (p->showedname == GO->showedname) {
      show(Tip::duplicate, GO->showedname);
      play(Sound::error);
      refused = true;
    }
  if (!met && GO->Dependent) {
    play(Sound::error);
    show(Tip::missing_dependency, missing);
    return;
  }
  if (!mount_in_group(*GO, E, refused)) return;
  if (refused) {
    play(Sound::error);
    return;
  }
  GO->object().set_active(true);
  if (WithSound) play(Sound::mount);
  if (listed) InactiveCarParts.erase(InactiveCarParts.begin() + ItemToRemove);
  else std::erase_if(InactiveCarParts, [&](const wy::Ref<CarPart>& r) { return r.get() == GO; });
  RecalculateMass();
  AddMC(&GO->object());
  checkSuspension();
  checkEngine();
  checkBody();
  PutPartsAtTheirPlaces();
}

// The pointer path refuses while another part needs this one: by naming it, or by hanging
// below it (it would leave the car inside this one, its slot still taken).
bool CarConstructorCore::unmount_refused(CarPart& go, bool with_sound) {
  if (with_sound) {
    for (CarPart* p : parts_below(RootGO.get())) {
      if (p == &go) continue;
      for (const auto& entry : p->DependsOn)
        if (const CarPart* dep = GetCarPart(entry.get()); dep && dep->showedname == go.showedname) {
          show(Tip::dependant, p->showedname);
          play(Sound::error);
          return true;
        }
    }
    if (go.engineparttype != EnginePartType::EngineBlock || go.parttype != PartType::EnginePart)
      for (CarPart* p : parts_below(&go.object()))
        if (p != &go) {
          show(Tip::dependant, p->showedname);
          play(Sound::error);
          return true;
        }
  }
  if (go.parttype != PartType::EnginePart || go.engineparttype != EnginePartType::EngineBlock) return false;
  // Own child objects are counted on the record's block (none without one); parts below the
  // block being taken off always hold it.
  wy::SceneObject* block = ParamsKeeper.get() ? live(ParamsKeeper.get()->Engine.EngineBlock) : nullptr;
  size_t children = 0;
  if (block)
    for (wy::SceneObject* k : block->children()) children += !k->destroyed();
  const auto below = parts_below(&go.object());
  const bool carries_part = std::any_of(below.begin(), below.end(), [&](CarPart* p) { return p != &go; });
  if (children < 2 && !carries_part) return false;
  show(Tip::engine_block);
  play(Sound::error);
  return true;
}

void CarConstructorCore::UnMountPart(CarPart* GO, bool WithSound, bool ChangePartTypeIndex) {
  if (!GO) return;
  RootGO = wy::ObjectRef(root_of(GO->parttype));
  if (!WithSound) {
    // The silent path takes the parts nested in this one off first, deepest first, so none
    // leaves the car hidden inside it.
    auto nested = parts_below(&GO->object());
    for (auto it = nested.rbegin(); it != nested.rend(); ++it)
      if (*it != GO && (*it)->object().is_descendant_of(GO->object())) UnMountPart(*it, false, ChangePartTypeIndex);
    RootGO = wy::ObjectRef(root_of(GO->parttype));
  }
  if (unmount_refused(*GO, WithSound)) return;
  if (WithSound) play(Sound::unmount);
  if (std::none_of(InactiveCarParts.begin(), InactiveCarParts.end(), [&](const wy::Ref<CarPart>& r) { return r.get() == GO; }))
    InactiveCarParts.emplace_back(GO);
  GO->IsOpen = false;
  if (PartToRotate.get() == &GO->object()) RotatePart = false;  // its swing ends with it
  GO->object().set_active(false);
  RecalculateMass();
  if (wy::SceneObject* garage = GarageGO.get()) GO->object().set_parent(garage, true);
  if (ChangePartTypeIndex)
    if (bool* f = slot_flag(*GO)) *f = false;
  checkEngine();
  checkSuspension();
  checkBody();
}

void CarConstructorCore::CheckSameTypePart() {
  bodyparttypeindex.fill(false);
  engineparttypeindex.fill(false);
  for (auto& row : suspensiontypeindex) row.fill(false);
  wy::SceneObject* car = Car.get();
  if (!car) return;
  const auto walk = carparts;
  for (const auto& r : walk) {
    CarPart* p = r.get();
    // A part taken off inside an earlier one has left the car: it is not walked again.
    if (!p || !p->object().is_descendant_of(*car)) continue;
    bool* f = slot_flag(*p);
    if (!f) continue;
    if (*f) UnMountPart(p, false, false);
    else if (p->object().active_in_hierarchy()) *f = true;
  }
  // Nested parts that went with a duplicate left their flags behind: the tables are read
  // again from what is mounted now.
  bodyparttypeindex.fill(false);
  engineparttypeindex.fill(false);
  for (auto& row : suspensiontypeindex) row.fill(false);
  for (CarPart* p : parts_below(car))
    if (bool* f = slot_flag(*p)) *f = true;
}

}  // namespace Morvik
