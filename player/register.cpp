/*
 * Adds the player module's component types to the shared type registry from a single entry point.
 * register_player_types adds the walking, camera and touch types itself, then hands the same
 * registry to four helpers, one for each group of features. A new component type of this module
 * needs its line in one of these lists.
 */
#include "player/register.h"

#include "platform/core/reflection.h"
#include "player/ambient_bundle.h"
#include "player/ambient_lights.h"
#include "player/ambient_motion.h"
#include "player/ambient_triggers.h"
#include "player/body_helpers.h"
#include "player/camera_helpers.h"
#include "player/character_controller.h"
#include "player/held_extras.h"
#include "player/held_items.h"
#include "player/hiding.h"
#include "player/look_panel.h"
#include "player/monster.h"
#include "player/page_hunt.h"
#include "player/touch_field.h"
#include "player/vitals_health.h"
#include "player/vitals_triggers.h"
#include "player/walk_orbit.h"
#include "player/weeper_sync.h"

namespace game {

namespace {
// The world's ambient scripts.
void register_ambient_types(wy::TypeRegistry& r) {
  // The helpers take the registry by reference, so the types of the groups land in the one
  // instance that register_player_types fetched.
  r.add<TriggerAnimSound>();
  r.add<TriggerSound>();
  r.add<QT_LightBlink>();
  r.add<billboard>();
  r.add<BoxColliderT>();
  r.add<NightDay>();
  r.add<funpashalka>();
  r.add<MoveableObject>();
  r.add<spotlightoff>();
  r.add<rotateCar>();
  r.add<rotationObject>();
  r.add<BundleWebLoader>();
}

// The vitals, the death triggers and the death screen's scripts.
void register_vitals_types(wy::TypeRegistry& r) {
  r.add<healthPlayer>();
  // Only the two concrete triggers are added; their shared base, DeathTriggerBase, declares no
  // component name of its own.
  r.add<TRIGGERDIE1>();
  r.add<triggerr1>();
  r.add<diecamon>();
  r.add<DisableDieScripts22>();
  // This type and the next two are markers without fields or behaviour; they are registered
  // because the death screen's scene data carries them.
  r.add<canvasdie>();
  r.add<disableDieScripts>();
  r.add<DisableDieScripts3>();
}

// The page hunt, its hiding places and the monsters' state stream.
void register_hazard_types(wy::TypeRegistry& r) {
  // Monster and PagePlayer declare the explicit names "monster" and "player" in their classes,
  // unlike gameplayCanvas, which goes by its class name.
  r.add<Monster>();
  r.add<gameplayCanvas>();
  r.add<PagePlayer>();
  r.add<Hiding_System>();
  r.add<Hiding_cam>();
  r.add<weepersyncanimation>();
}

// The camera device and the flashlight, and the scripts around them.
void register_held_types(wy::TypeRegistry& r) {
  r.add<GunManager>();
  r.add<gunmanager1>();
  r.add<gunmanager2>();
  r.add<drop>();
  r.add<drop1>();
  r.add<drop2>();
  r.add<cameratarget>();
  r.add<lighttransform>();
  r.add<lighttransform1>();
  r.add<WeaponPick>();
  r.add<pickup>();
  r.add<GoldFox>();
}
}  // namespace

void register_player_types() {
  auto& r = wy::TypeRegistry::instance();
  r.add<CustomCharacterController>();
  r.add<CameraControllerPanel>();
  r.add<FixedTouchField>();
  r.add<FPSControllerCustom>();
  r.add<touchpadss228>();
  r.add<findcamrig>();
  r.add<FindTargetCamera>();
  r.add<TurnController>();
  r.add<rigsearch>();
  r.add<stepsound>();
  r.add<PlayerMove>();
  r.add<MouseOrbitDemo>();
  register_ambient_types(r);
  register_vitals_types(r);
  register_hazard_types(r);
  register_held_types(r);
}

}  // namespace game
