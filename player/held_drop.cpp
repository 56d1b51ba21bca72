// Dropping the camera device or the flashlight: the tap on the held item, the holder's own
// steps and the release on every client.
#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/physics/physics_world.h"
#include "player/held_items.h"

namespace game {

using held::Item;

namespace {
void set_active(const wy::ObjectRef& o, bool on) {
  if (wy::SceneObject* s = o.get()) s->set_active(on);
}
}  // namespace

HeldPickup* HeldDrop::pickup() const { return dynamic_cast<HeldPickup*>(gunManager.get()); }

bool HeldDrop::mine() const {
  const wy::NetworkView* v = view();
  return v && v->is_mine();
}

wy::SceneObject* HeldDrop::camera_item() {
  if (!currentWeapon) currentWeapon = world().find(held::kCameraDevice, true);
  if (!cam1) cam1 = currentWeapon;
  return currentWeapon.get();
}

wy::SceneObject* HeldDrop::light_item() {
  if (!spotlight) spotlight = world().find(held::kFlashlight, true);
  return spotlight.get();
}

void HeldDrop::on_first_tick() {
  currentWeapon = cam1 = world().find(held::kCameraDevice, true);
  spotlight = world().find(held::kFlashlight, true);
}

void HeldDrop::on_tick() {
  if (!mine()) return;
  HeldPickup* p = pickup();
  // The tap that took an item this frame is not also a tap on it.
  if (!p || !p->Equip || p->taken_frame() == world().frame()) return;
  if (wy::SceneObject* hit = tapped_object(world(), wy::kUnlimited); hit && hit->tag() == held::kCameraHeld) {
    DropCam();
    send(held::kDrop, twin().second_drop_buffered, camera_item());
  }
  if (wy::SceneObject* hit = tapped_object(world(), wy::kUnlimited); hit && hit->tag() == held::kLightHeld) {
    DropL();
    send(held::kDropLight, false, light_item());
  }
}

void HeldDrop::send(std::string_view call, bool buffered, wy::SceneObject* item) {
  wy::NetworkView* v = view();
  if (!v) return;
  // Buffered under the item's slot: a joiner replays only this player's newest take or drop.
  const auto* item_view = item ? item->get_component<wy::NetworkView>() : nullptr;
  v->rpc(call, buffered ? wy::RpcTarget::all_buffered : wy::RpcTarget::all, {}, item_view ? item_view->id() : 0);
}

void HeldDrop::DropCam() {
  for (IntPref key : twin().camera_keys) delete_pref(world(), key);
  wy::SceneObject* item = camera_item();
  if (item) item->set_active(true);
  set_active(CameraPos, false);
  if (item) item->set_layer(world().layer_from_name(held::kDroppedLayer));
  send(held::kDrop, false, item);
  if (HeldPickup* p = pickup()) p->Equip = false;
}

void HeldDrop::DropL() {
  delete_pref(world(), prefkey::PickUpLight);
  set_active(CameraPosLight, false);
  wy::SceneObject* item = light_item();
  if (item) {
    item->set_active(true);
    item->set_layer(world().layer_from_name(held::kDroppedLayer));
  }
  send(held::kDropLight, false, item);
  if (HeldPickup* p = pickup()) p->Equip = false;
}

void HeldDrop::DropCamDie() {
  if (twin().die_owner_only && !mine()) return;
  DropCam();
  send(held::kDrop, twin().second_drop_buffered, camera_item());
}

void HeldDrop::DropLightDie() {
  if (twin().die_owner_only && !mine()) return;
  DropL();
  send(held::kDropLight, false, light_item());
}

void HeldDrop::Drop() { released(Item::camera, camera_item()); }
void HeldDrop::DropLight() { released(Item::light, light_item()); }

void HeldDrop::released(Item which, wy::SceneObject* item) {
  wy::IkRig* r = which == Item::camera ? rig.get() : rigLight.get();
  // A drop lets go of this player's own hand only: an item another player's claim took
  // meanwhile stays in that hand.
  if (item) {
    const HeldPickup* holder = holder_of(*item);
    if (!holder || holder == pickup()) return release_pose(*item, which, r);
  }
  if (r) r->set_weight(0);
}

}  // namespace game
