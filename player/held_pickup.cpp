// Taking the camera device or the flashlight: the tap, the claim on every client, the taker's
// own steps, and the two rules the components leave open (two claims of one item, a leaver).
#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "player/held_items.h"

namespace game {

using held::Item;

namespace {
std::string_view item_name(Item which) { return which == Item::camera ? held::kCameraDevice : held::kFlashlight; }

// The taker's own copy of the item in his view: frozen, tagged and solid to taps.
void prepare_own_copy(wy::SceneObject* own, std::string_view tag) {
  if (!own) return;
  own->set_tag(std::string(tag));
  if (auto* body = own->get_component<wy::RigidBody>()) {
    body->set_constraints(wy::freeze_all);
    body->set_use_gravity(false);
  }
  if (auto* box = own->get_component<wy::BoxCollider>()) box->set_trigger(true);
  own->set_local_euler_angles({0, held::kHeldYaw, 0});
}

void set_active(const wy::ObjectRef& o, bool on) {
  if (wy::SceneObject* s = o.get()) s->set_active(on);
}
}  // namespace

HeldPickup* holder_of(const wy::SceneObject& item) {
  for (const wy::SceneObject* o = item.parent(); o; o = o->parent())
    if (o->get_component<wy::NetworkView>()) return o->get_component<HeldPickup>();
  return nullptr;
}

bool HeldPickup::mine() const {
  const wy::NetworkView* v = view();
  return v && v->is_mine();
}

wy::SceneObject* HeldPickup::world_item(Item which) const {
  return world().find(item_name(which), true);
}

wy::SceneObject* HeldPickup::hold_point(Item which) const {
  return which == Item::camera ? HoldPosition.get() : HoldPositionLight.get();
}

wy::IkRig* HeldPickup::rig_for(Item which) const { return which == Item::camera ? rig.get() : rigLight.get(); }

HeldDrop* HeldPickup::drop_component() const { return object().get_component<HeldDrop>(); }

bool HeldPickup::holds(const wy::SceneObject& item) const { return holder_of(item) == this; }

void HeldPickup::on_first_tick() {
  const held::PickupTwin& row = twin();
  for (int i = 0; i < row.first_tick_key_count; ++i) write_pref(world(), row.first_tick_keys[static_cast<std::size_t>(i)], 1);
  if (mine()) {
    delete_pref(world(), prefkey::PickUpCamera);
    delete_pref(world(), prefkey::PickUpLight);
  }
  cam1 = world_item(Item::camera);
  spotlight = world_item(Item::light);
}

void HeldPickup::on_tick() {
  if (!mine() || Equip) return;
  const held::PickupTwin& row = twin();
  // Both tests run in the same tick, whatever the first one did.
  if (wy::SceneObject* hit = tapped_object(world(), row.camera_ray); hit && hit->tag() == held::kCameraFree) {
    if (auto* item_view = hit->get_component<wy::NetworkView>()) {
      view()->rpc(row.camera_claim, row.camera_claim_buffered ? wy::RpcTarget::all_buffered : wy::RpcTarget::all,
                  item_view->id(), item_view->id());
      PickUp();
    }
  }
  if (wy::SceneObject* hit = tapped_object(world(), row.light_ray); hit && hit->tag() == held::kLightFree) {
    if (auto* item_view = hit->get_component<wy::NetworkView>()) {
      view()->rpc(row.light_claim, wy::RpcTarget::all, item_view->id());
      PickUpFlash();
    }
  }
}

void HeldPickup::PickUp() {
  const held::PickupTwin& row = twin();
  for (IntPref key : row.camera_keys) write_pref(world(), key, 1);
  if (!cam1) cam1 = world_item(Item::camera);
  set_active(cam1, false);  // the device in the hand is hidden from its taker
  set_active(CameraPos, true);
  prepare_own_copy(currentWeapon.get(), held::kCameraHeld);
  if (wy::SceneObject* c = cam1.get()) c->set_layer(world().layer_from_name(held::kTakenLayer));
  Equip = true;
  taken_frame_ = world().frame();
}

void HeldPickup::PickUpFlash() {
  write_pref(world(), prefkey::PickUpLight, 1);
  set_active(CameraPosLight, true);
  Equip = true;
  taken_frame_ = world().frame();
  if (!spotlight) spotlight = world_item(Item::light);
  set_active(spotlight, false);
  prepare_own_copy(currentWeaponLight.get(), held::kLightHeld);
}

void HeldPickup::claim(Item which, int view_id) {
  wy::NetworkView* v = world().get<wy::Network>().find_view(view_id);
  wy::SceneObject* item = world_item(which);
  // Only the world's item of this claim goes into a hand: another object's id is refused.
  if (!v || !item || &v->object() != item) {
    world().log().warn("{}: claim of view {} dropped: not the world's \"{}\"", describe_location(), view_id,
                       item_name(which));
    return;
  }
  // Two players claimed one free item: the lower actor number keeps it, in any arrival order.
  if (HeldPickup* holder = holder_of(*item); holder && holder != this) {
    const int me = view() ? view()->owner_actor() : 0;
    const int them = holder->view() ? holder->view()->owner_actor() : 0;
    if (me >= them) return;
    if (holder->mine()) holder->lose(which);
    if (wy::IkRig* r = holder->rig_for(which)) r->set_weight(0);
  }
  wy::SceneObject* at = hold_point(which);
  if (!at) {
    if (warned_.first(no_hold_point))
      world().log().warn("{}: no hold point for the \"{}\"; the claim leaves it where it is", describe_location(),
                         item_name(which));
    return;
  }
  hold_pose(*item, *at, which, rig_for(which));
}

void HeldPickup::lose(Item which) {
  Equip = false;
  taken_frame_ = 0;
  if (which == Item::camera) {
    for (IntPref key : twin().camera_keys) delete_pref(world(), key);
    set_active(CameraPos, false);
  } else {
    delete_pref(world(), prefkey::PickUpLight);
    set_active(CameraPosLight, false);
  }
  if (wy::SceneObject* item = world_item(which)) {
    item->set_active(true);
    item->set_layer(world().layer_from_name(held::kDroppedLayer));
  }
}

void HeldPickup::on_player_left(const wy::NetPlayer& who) {
  // His object goes right after this notice, and with it whatever hangs below it: the items
  // are let go first, so they stay in the world to be taken again.
  const wy::NetworkView* v = view();
  if (!v || v->creator_actor() != who.actor) return;
  for (Item which : {Item::camera, Item::light})
    if (wy::SceneObject* item = world_item(which); item && holds(*item)) release_pose(*item, which, rig_for(which));
}

}  // namespace game
