#pragma once
// Small scripts around the held items: lights that follow the player's camera, a desktop
// pick-up by keys and one by pointer, and an empty item base.
#include "platform/animation/ik_rig.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/net/network_view.h"
#include "platform/net/stream.h"
#include "platform/physics/contact_listener.h"
#include "platform/render/light.h"

namespace game {

// Positions taken as vectors from the origin: the direction turned along the great circle,
// the length interpolated linearly; t clamped to [0, 1].
wy::Vec3 slerp_vector(wy::Vec3 a, wy::Vec3 b, float t);
// One follow step of `light` toward `cam` by the fraction t.
void follow_step(wy::SceneObject& light, const wy::SceneObject& cam, float t);

class cameratarget : public wy::Component {
  WY_COMPONENT(cameratarget)
 public:
  static void describe(wy::TypeBuilder<cameratarget>& t);
  wy::ObjectRef lightT;
  wy::ObjectRef camT;
  float t = 0;
  void on_tick() override;
};

class lighttransform : public wy::Component {
  WY_COMPONENT(lighttransform)
 public:
  static void describe(wy::TypeBuilder<lighttransform>& t);
  wy::Ref<wy::Light> lightC;
  wy::ObjectRef lightT;
  wy::ObjectRef camT;
  float t = 0;
  void on_first_tick() override;
  void on_tick() override;
};

// Its owner sends "Light" every frame tick; every client brightens and moves the light.
class lighttransform1 : public wy::Component {
  WY_COMPONENT(lighttransform1)
 public:
  static void describe(wy::TypeBuilder<lighttransform1>& t);
  wy::Ref<wy::Light> lightC;
  wy::ObjectRef lightT;
  wy::ObjectRef camT;
  float t = 0;
  wy::ObjectRef flashlight;
  void on_tick() override;
  void Light();
};

// Desktop pick-up: E takes what the camera looks at, G drops it.
class WeaponPick : public wy::StreamObserver {
  WY_COMPONENT(WeaponPick)
 public:
  static void describe(wy::TypeBuilder<WeaponPick>& t);
  wy::ObjectRef equipPosition;
  float distance = 10;
  wy::ObjectRef currentWeapon;
  wy::ObjectRef wp;
  wy::Vec3 realPosition{};
  wy::Quat realRotation{};
  wy::Ref<wy::IkRig> rig;
  wy::ObjectRef camera;
  wy::Ref<wy::NetworkView> PV;
  bool canGrab = false;
  wy::ObjectRef button;
  wy::ObjectRef buttonoff;

  void on_create() override { PV = object().get_component<wy::NetworkView>(); }
  void on_first_tick() override;
  void on_tick() override;
  void on_stream(wy::NetStream& s) override;
  void LaunchProjectile();
  void CheckWeapons();
  void PickUp();
  void Drop();
};

// A tap on its object parks it at `theDest`, below the object named "Destination".
class pickup : public wy::Component, public wy::TapListener {
  WY_COMPONENT(pickup)
 public:
  static void describe(wy::TypeBuilder<pickup>& t);
  wy::ObjectRef theDest;
  void on_tap() override;
};

// An item base: its first tick calls WeaponStart, its frame tick WeaponUpdate.
class Weaponcamera : public wy::Component {
 public:
  void on_first_tick() override { WeaponStart(); }
  void on_tick() override { WeaponUpdate(); }
  virtual void WeaponStart() = 0;
  virtual void WeaponUpdate() = 0;
};

class GoldFox : public Weaponcamera {
  WY_COMPONENT(GoldFox)
 public:
  static void describe(wy::TypeBuilder<GoldFox>&) {}
  void WeaponStart() override {}
  void WeaponUpdate() override {}
};

}  // namespace game
