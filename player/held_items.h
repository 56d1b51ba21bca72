#pragma once
// The camera device and the flashlight in a player's hands: one pick-up and one drop
// component per player object, each a routine driven by its twin's row (shared/held_items.h).
// Claims and drops are remote calls on the player's view; each client poses the item itself.
#include "platform/animation/ik_rig.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"
#include "platform/net/listener.h"
#include "platform/net/network_view.h"
#include "player/local_player.h"
#include "shared/held_items.h"

namespace game {

class HeldDrop;

// Hold and release poses, the same in every receiver.
void hold_pose(wy::SceneObject& item, wy::SceneObject& hold_point, held::Item which, wy::IkRig* rig);
void release_pose(wy::SceneObject& item, held::Item which, wy::IkRig* rig);

// The first tap of this frame, if it began this frame: the ray's hit within `length` (its
// object), else null.
wy::SceneObject* tapped_object(wy::World& w, float length);

class HeldPickup : public wy::Component, public wy::NetworkListener {
 public:
  bool Equip = false;
  wy::Ref<wy::IkRig> rig;
  wy::Ref<wy::IkRig> rigLight;
  wy::ObjectRef HoldPosition;
  wy::ObjectRef currentWeapon;
  wy::ObjectRef HoldPositionLight;
  wy::ObjectRef currentWeaponLight;
  wy::ObjectRef CameraPosLight;
  wy::ObjectRef CameraPos;
  wy::ObjectRef cam1;
  wy::ObjectRef spotlight;

  void on_first_tick() override;
  void on_tick() override;
  void on_player_left(const wy::NetPlayer& who) override;

  void PickUp();
  void PickUpFlash();
  // The claim receivers: the item of that view goes into this player's hand.
  void claim(held::Item which, int view_id);

  virtual const held::PickupTwin& twin() const = 0;
  wy::NetworkView* view() const { return object().get_component<wy::NetworkView>(); }
  bool mine() const;
  // The world's item, inactive included: hidden on its taker's client.
  wy::SceneObject* world_item(held::Item which) const;
  // This player's hold point and rig for the item.
  wy::SceneObject* hold_point(held::Item which) const;
  wy::IkRig* rig_for(held::Item which) const;
  // The drop component on the same object.
  HeldDrop* drop_component() const;
  // Undoes the taker's own steps on this client (another claim won the item): nothing is sent.
  void lose(held::Item which);
  // True when the item hangs below this player's object.
  bool holds(const wy::SceneObject& item) const;
  // The frame of the last take on this client (0 for none): the tap that took an item does
  // not also drop it.
  uint64_t taken_frame() const { return taken_frame_; }

 protected:
  template <class T> static void describe_pickup(wy::TypeBuilder<T>& t);

 private:
  enum Cause : unsigned { no_hold_point = 1 };
  WarnOnce warned_;
  uint64_t taken_frame_ = 0;
};

// The player holding `item` (the pick-up of the nearest player object above it), or null.
HeldPickup* holder_of(const wy::SceneObject& item);

class GunManager : public HeldPickup {
  WY_COMPONENT(GunManager)
 public:
  static void describe(wy::TypeBuilder<GunManager>& t) { describe_pickup(t); }
  static constexpr std::size_t twin_index() { return 0; }
  const held::PickupTwin& twin() const override { return held::kPickupTwins[twin_index()]; }
};
class gunmanager1 : public HeldPickup {
  WY_COMPONENT(gunmanager1)
 public:
  static void describe(wy::TypeBuilder<gunmanager1>& t) { describe_pickup(t); }
  static constexpr std::size_t twin_index() { return 1; }
  const held::PickupTwin& twin() const override { return held::kPickupTwins[twin_index()]; }
};
class gunmanager2 : public HeldPickup {
  WY_COMPONENT(gunmanager2)
 public:
  static void describe(wy::TypeBuilder<gunmanager2>& t) { describe_pickup(t); }
  static constexpr std::size_t twin_index() { return 2; }
  const held::PickupTwin& twin() const override { return held::kPickupTwins[twin_index()]; }
};

class HeldDrop : public wy::Component {
 public:
  wy::Ref<wy::Component> gunManager;  // the paired pick-up (`gunmanager` in `drop1`)
  wy::ObjectRef currentWeapon;
  wy::ObjectRef cam1;
  wy::Ref<wy::IkRig> rig;
  wy::Ref<wy::IkRig> rigLight;
  wy::ObjectRef CameraPos;
  wy::ObjectRef CameraPosLight;
  wy::ObjectRef spotlight;

  void on_first_tick() override;
  void on_tick() override;

  void DropCam();
  void DropL();
  void DropCamDie();
  void DropLightDie();
  // Receivers "Drop" and "DropLight".
  void Drop();
  void DropLight();

  virtual const held::DropTwin& twin() const = 0;
  HeldPickup* pickup() const;

 protected:
  template <class T> static void describe_drop(wy::TypeBuilder<T>& t);

 private:
  wy::NetworkView* view() const { return object().get_component<wy::NetworkView>(); }
  bool mine() const;
  // The world's items, resolved at use with inactive objects included: a copy created while
  // the item is hidden on this client would otherwise hold nothing.
  wy::SceneObject* camera_item();
  wy::SceneObject* light_item();
  void send(std::string_view call, bool buffered, wy::SceneObject* item);
  void released(held::Item which, wy::SceneObject* item);
};

class drop : public HeldDrop {
  WY_COMPONENT(drop)
 public:
  static void describe(wy::TypeBuilder<drop>& t) { describe_drop(t); }
  static constexpr std::size_t twin_index() { return 0; }
  const held::DropTwin& twin() const override { return held::kDropTwins[twin_index()]; }
};
class drop1 : public HeldDrop {
  WY_COMPONENT(drop1)
 public:
  static void describe(wy::TypeBuilder<drop1>& t) { describe_drop(t); }
  static constexpr std::size_t twin_index() { return 1; }
  const held::DropTwin& twin() const override { return held::kDropTwins[twin_index()]; }
};
class drop2 : public HeldDrop {
  WY_COMPONENT(drop2)
 public:
  static void describe(wy::TypeBuilder<drop2>& t) { describe_drop(t); }
  static constexpr std::size_t twin_index() { return 2; }
  const held::DropTwin& twin() const override { return held::kDropTwins[twin_index()]; }
};

// ---- declarations shared by the twins

template <class T, class M, class B>
constexpr M T::*as_member(M B::*p) {
  return static_cast<M T::*>(p);
}

template <class T> void HeldPickup::describe_pickup(wy::TypeBuilder<T>& t) {
  using B = HeldPickup;
  t.field("Equip", as_member<T>(&B::Equip));
  t.field("rig", as_member<T>(&B::rig));
  t.field("rigLight", as_member<T>(&B::rigLight));
  t.field("HoldPosition", as_member<T>(&B::HoldPosition));
  t.field("currentWeapon", as_member<T>(&B::currentWeapon));
  t.field("HoldPositionLight", as_member<T>(&B::HoldPositionLight));
  t.field("currentWeaponLight", as_member<T>(&B::currentWeaponLight));
  t.field("CameraPosLight", as_member<T>(&B::CameraPosLight));
  t.field("CameraPos", as_member<T>(&B::CameraPos));
  t.field("cam1", as_member<T>(&B::cam1));
  t.field("spotlight", as_member<T>(&B::spotlight));
  t.method("PickUp", &B::PickUp);
  t.method("PickUpFlash", &B::PickUpFlash);
  const held::PickupTwin& row = held::kPickupTwins[T::twin_index()];
  t.receiver_call(std::string(row.camera_claim), [](T& c, int id) { c.claim(held::Item::camera, id); });
  t.receiver_call(std::string(row.light_claim), [](T& c, int id) { c.claim(held::Item::light, id); });
}

template <class T> void HeldDrop::describe_drop(wy::TypeBuilder<T>& t) {
  using B = HeldDrop;
  const held::DropTwin& row = held::kDropTwins[T::twin_index()];
  t.field(std::string(row.pickup_field), as_member<T>(&B::gunManager));
  t.field("currentWeapon", as_member<T>(&B::currentWeapon));
  t.field("cam1", as_member<T>(&B::cam1));
  t.field("rig", as_member<T>(&B::rig));
  t.field("rigLight", as_member<T>(&B::rigLight));
  t.field("CameraPos", as_member<T>(&B::CameraPos));
  t.field("CameraPosLight", as_member<T>(&B::CameraPosLight));
  t.field("spotlight", as_member<T>(&B::spotlight));
  t.method("DropCam", &B::DropCam);
  t.method("DropL", &B::DropL);
  t.method("DropCamDie", &B::DropCamDie);
  t.method("DropLightDie", &B::DropLightDie);
  t.receiver(std::string(held::kDrop), &B::Drop);
  t.receiver(std::string(held::kDropLight), &B::DropLight);
}

}  // namespace game
