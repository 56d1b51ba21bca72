/*
 * Builds a small scene with one car in construction mode, ready for parts, and gives tests short
 * helpers that go through the constructor's own mount and unmount calls. SetUp makes the objects
 * in one batch, then hands the car to the constructor and initializes construction mode. The part
 * makers add inactive objects to InactiveCarParts; mount looks a part up in that list, so a part
 * has to be made here before it can be mounted. The remaining helpers read the outcome back from
 * the hierarchy, the list and the audio record.
 */
#pragma once
// A small garage for the rule tests: one car with four wheel records and its dummies, a garage
// object holding owned parts, and the constructor with its three sounds.
#include <gtest/gtest.h>

#include <string>

#include "garage/car_constructor_core.h"
#include "garage/register.h"
#include "platform/audio/audio_record.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_holder.h"

namespace Morvik::test {

using wy::SceneObject;
using wy::Vec3;

// The three arrays share one index, which is also cast to WheelLocation and Location, so their
// order must match both enums. Index 1, for instance, is FR at x 0.8, z 1.3.
inline constexpr const char* wheel_names[4] = {"FL", "FR", "RL", "RR"};
inline constexpr float wheel_x[4] = {-0.8f, 0.8f, -0.8f, 0.8f};
inline constexpr float wheel_z[4] = {1.3f, 1.3f, -1.3f, -1.3f};

class Garage : public ::testing::Test {
 public:
  wy::World w;
  SceneObject* car = nullptr;
  SceneObject* garage = nullptr;
  ParametersKeeper* pk = nullptr;
  CarConstructorCore* core = nullptr;

  void SetUp() override {
    register_garage_types();
    w.begin_batch();
    garage = &w.create_object("Garage");
    car = &w.create_object("Car");
    car->add_component<wy::RigidBody>().set_kinematic(true);
    // The roots come before the dummies because dummy() looks up Engine and Body by name to hang
    // objects there.
    for (const char* root : {"Body", "Engine", "Suspension"}) w.create_object(root, car);
    pk = &car->add_component<ParametersKeeper>();
    pk->CarName = "Sedan";
    pk->Engine.EngineDummy = dummy("EngineDummy", {0, 0.6f, 1.2f});
    pk->Engine.DriveshaftLDummy = dummy("DriveshaftLDummy", {-0.3f, 0.35f, 1.2f});
    pk->Engine.DriveshaftRDummy = dummy("DriveshaftRDummy", {0.3f, 0.35f, 1.2f});
    pk->Engine.DriveshaftRWDDummy = dummy("DriveshaftRWDDummy", {0, 0.35f, 0});
    pk->Engine.DriveshaftLDummy.get()->set_local_euler_angles({0, 0, 10});
    pk->Body.SteeringWheelDummy = dummy("SteeringWheelDummy", {-0.4f, 1.0f, 0.3f});
    pk->BeamAxleDummy = dummy("BeamAxleDummy", {0, 0.35f, -1.3f});
    for (int i = 0; i < 4; ++i) {
      aWheel wheel;
      wheel.wheelLocation = static_cast<WheelLocation>(i);
      SceneObject& wc = w.create_object(std::string("WC_") + wheel_names[i], car);
      wc.set_local_position({wheel_x[i], 0.43f, wheel_z[i]});
      wheel.WheelCollider = wy::Ref<wy::WheelCollider>(&wc.add_component<wy::WheelCollider>());
      wheel.HubDummy = dummy(std::string("HubDummy_") + wheel_names[i], {wheel_x[i], 0.33f, wheel_z[i]});
      wheel.ArmDummy = dummy(std::string("ArmDummy_") + wheel_names[i], {wheel_x[i] * 0.5f, 0.25f, wheel_z[i]});
      wheel.ArmDummy.get()->set_local_euler_angles({0, 0, 15});
      pk->Wheels.push_back(wheel);
    }
    SceneObject& cam = w.create_object("Main Camera");
    core = &cam.add_component<CarConstructorCore>();
    core->GarageGO = wy::ObjectRef(garage);
    core->MountSound = sound("mount");
    core->unMountSound = sound("unmount");
    core->ErrorSound = sound("error");
    w.end_batch();
    // Construction mode is initialized by hand, so a test can mount parts at once without stepping
    // the world.
    core->Car = wy::ObjectRef(car);
    core->ConstructionModeInitialize();
  }

  // The shafts' and the steering wheel's dummies sit inside their group's root, as on a real car.
  wy::ObjectRef dummy(const std::string& name, Vec3 at) {
    SceneObject* parent = car;
    if (name.starts_with("Driveshaft")) parent = car->find_child("Engine");
    if (name == "SteeringWheelDummy") parent = car->find_child("Body");
    SceneObject& d = w.create_object(name, parent);
    d.set_local_position(at);
    return wy::ObjectRef(&d);
  }

  wy::Ref<wy::SoundSource> sound(const char* clip) {
    auto& s = w.create_object(std::string("Sound ") + clip).add_component<wy::SoundSource>();
    s.clip = clip;
    return wy::Ref<wy::SoundSource>(&s);
  }

  int plays(const char* clip) { return w.get<wy::AudioRecord>().count(clip); }

  // An owned part in the garage list.
  CarPart& part(const std::string& name, PartType group, int mass = 10) {
    SceneObject& o = w.create_object(name, garage);
    o.set_active(false);
    // The four corners lie in one plane and span 0.2 on each axis. Mounting uses the mesh to give
    // the part its pick collider; a part without one still mounts, with a warning and no collider.
    o.add_component<wy::MeshHolder>().vertices = {{-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, -0.1f, 0.1f}, {-0.1f, 0.1f, -0.1f}};
    auto& p = o.add_component<CarPart>();
    p.showedname = name;
    p.parttype = group;
    p.mass = mass;
    p.havingmass = true;
    p.unMountable = true;
    // One shared engine type makes the engine parts fit each other unless a test changes it.
    p.EngineType = "I4";
    core->InactiveCarParts.emplace_back(&p);
    return p;
  }
  CarPart& body(const std::string& name, BodyPartType kind, int mass = 10) {
    CarPart& p = part(name, PartType::BodyPart, mass);
    p.bodyparttype = kind;
    return p;
  }
  CarPart& eng(const std::string& name, EnginePartType kind, int mass = 10) {
    CarPart& p = part(name, PartType::EnginePart, mass);
    p.engineparttype = kind;
    return p;
  }
  CarPart& susp(const std::string& name, SuspensionPartType kind, Location at, int mass = 10) {
    CarPart& p = part(name, PartType::SuspensionPart, mass);
    p.suspensionparttype = kind;
    p.location = at;
    return p;
  }
  // The two flags are overwritten but the list is appended to, so a second call for the same part
  // adds to its dependencies.
  static void depends(CarPart& p, bool all, std::initializer_list<CarPart*> on, bool dependent = true) {
    p.Dependent = dependent;
    p.DependsOnAll = all;
    for (CarPart* d : on) p.DependsOn.emplace_back(&d->object());
  }

  // Counting instead of stopping at the first match lets a test catch a part that is listed twice.
  int listed(const CarPart& p) const {
    int n = 0;
    for (const auto& r : core->InactiveCarParts) n += r.get() == &p;
    return n;
  }
  int index_of(const CarPart& p) const {
    for (size_t i = 0; i < core->InactiveCarParts.size(); ++i)
      if (core->InactiveCarParts[i].get() == &p) return static_cast<int>(i);
    return -1;
  }
  // The index is searched anew on each call because positions shift as parts leave the list; a
  // part that is not listed passes -1.
  void mount(CarPart& p) { core->MountPart(&p, true, index_of(p)); }
  void unmount(CarPart& p) { core->UnMountPart(&p, true, true); }
  // Both conditions are needed: a part in the garage fails them both, and an inactive part below
  // the car does not count as mounted either.
  bool mounted(const CarPart& p) const { return p.object().active_self() && p.object().is_descendant_of(*car); }
  void forget_tip() { core->ShowTipText = false; core->TextToShow.clear(); }

  // The full required engine on a block, and a complete suspension with a beam axle.
  CarPart& engine_set(Drive drive = Drive::FWD) {
    // The block goes on first, since engine parts are refused while no block is mounted.
    CarPart& block = eng("Block", EnginePartType::EngineBlock, 120);
    block.DriveType = drive;
    mount(block);
    for (EnginePartType k : required_engine_kinds) mount(eng(std::string(member_name(k)), k));
    return block;
  }
  void suspension_set() {
    for (int i = 0; i < 4; ++i) {
      const auto at = static_cast<Location>(i);
      const std::string n = wheel_names[i];
      // The order runs from the hub outwards, so the brake disk is already there when the wheel
      // that hangs below it is mounted.
      for (auto k : {SuspensionPartType::Hub, SuspensionPartType::BrakeDisk, SuspensionPartType::Absorber,
                     SuspensionPartType::Wheel})
        mount(susp(std::string(member_name(k)) + " " + n, k, at));
    }
    mount(susp("Beam Axle", SuspensionPartType::BeamAxle, Location::FrontLeft));
  }
};

}  // namespace Morvik::test
