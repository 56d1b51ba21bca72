#pragma once
// The two items a player can hold: the world's camera device and flashlight, their tags and
// remote calls, and the twin tables of the pick-up and drop components, which differ only in
// ray lengths, call names, buffering and the preference keys they write.
#include <array>
#include <string_view>

#include "shared/layers.h"
#include "shared/prefs.h"
#include "shared/tags.h"

namespace game::held {

// The world's items, found by name.
inline constexpr std::string_view kCameraDevice = "CameraDevice";
inline constexpr std::string_view kFlashlight = "flashlight";

enum class Item : unsigned char { camera, light };

// Tags: the item's state on each client.
inline constexpr std::string_view kCameraFree = tag::CanGrab;
inline constexpr std::string_view kCameraHeld = tag::DropGrab;
inline constexpr std::string_view kLightFree = tag::CanLight;
inline constexpr std::string_view kLightHeld = tag::DropLight;
// The desktop pick-up's camera tag while it holds something.
inline constexpr std::string_view kCameraOffTag = tag::Cameraoff;

// Layers by name the taker's client moves the world item to.
inline constexpr std::string_view kTakenLayer = layer_name::PlayerChar;
inline constexpr std::string_view kDroppedLayer = layer_name::PlayerChar2;

// Remote calls.
inline constexpr std::string_view kClaimWeapon = "ClaimWeapon";
inline constexpr std::string_view kClaimWeapon3 = "ClaimWeapon3";
inline constexpr std::string_view kClaimLight = "ClaimLight";
inline constexpr std::string_view kClaimLight3 = "ClaimLight3";
inline constexpr std::string_view kDrop = "Drop";
inline constexpr std::string_view kDropLight = "DropLight";
inline constexpr std::string_view kLightCall = "Light";

// The object the light follower `lighttransform` takes its light from.
inline constexpr std::string_view kFollowerSpot = "Spot(player2)";
// `WeaponPick`'s partners, found by name 1 s after its first tick, and `pickup`'s parent.
inline constexpr std::string_view kCameraRigObject = "CameraRig";
inline constexpr std::string_view kDestinationObject = "Destination";

// Pose values.
inline constexpr float kHeldYaw = 180;  // local Euler angles (0, 180, 0) under the hold point
inline constexpr float kFollowerIntensity = 3;

// A pick-up component and its differences from its twins.
struct PickupTwin {
  std::string_view type;          // registered name
  std::string_view drop_type;     // the paired drop component
  std::array<IntPref, 2> first_tick_keys;
  int first_tick_key_count;
  float camera_ray;               // length of the camera device's tap ray
  std::string_view camera_claim;
  bool camera_claim_buffered;
  float light_ray;
  std::string_view light_claim;
  std::array<IntPref, 2> camera_keys;  // stored by `PickUp`
};

// A drop component and its differences from its twins.
struct DropTwin {
  std::string_view type;
  std::string_view pickup_field;       // the field naming its pick-up component
  std::array<IntPref, 2> camera_keys;  // deleted by `DropCam`
  bool second_drop_buffered;           // the second "Drop" after a tap and in `DropCamDie`
  bool die_owner_only;                 // `DropCamDie` / `DropLightDie` act on the owner's copy only
};

inline constexpr std::array kPickupTwins{
    PickupTwin{"GunManager", "drop", {prefkey::PLAYER1, prefkey::PLAYER1}, 1, 3.1f, kClaimWeapon, false, 3.1f,
               kClaimLight, {prefkey::PickUp1, prefkey::PickUpCamera}},
    PickupTwin{"gunmanager1", "drop1", {prefkey::PLAYER2, prefkey::came1}, 2, 2.5f, kClaimWeapon, true, 3.1f,
               kClaimLight, {prefkey::PickUpCamera, prefkey::PickUp3}},
    PickupTwin{"gunmanager2", "drop2", {prefkey::PLAYER3, prefkey::came1}, 2, 2.5f, kClaimWeapon3, true, 3.1f,
               kClaimLight3, {prefkey::PickUpCamera, prefkey::PickUp2}},
};

// `drop2`'s second "Drop" is buffered like `drop1`'s: otherwise a joiner would replay its
// buffered claim and see the dropped device held for good.
inline constexpr std::array kDropTwins{
    DropTwin{"drop", "gunManager", {prefkey::PickUpCamera, prefkey::PickUp1}, false, false},
    DropTwin{"drop1", "gunmanager", {prefkey::PickUpCamera, prefkey::PickUp3}, true, false},
    DropTwin{"drop2", "gunManager", {prefkey::PickUpCamera, prefkey::PickUp2}, true, true},
};

// Every call of the family with its receivers' component types.
struct HeldCall {
  std::string_view name;
  bool int_arg;  // the claims carry the item's view id
  std::array<std::string_view, 3> receivers;
};

inline constexpr std::array kHeldCalls{
    HeldCall{kClaimWeapon, true, {"GunManager", "gunmanager1", {}}},
    HeldCall{kClaimWeapon3, true, {"gunmanager2", {}, {}}},
    HeldCall{kClaimLight, true, {"GunManager", "gunmanager1", {}}},
    HeldCall{kClaimLight3, true, {"gunmanager2", {}, {}}},
    HeldCall{kDrop, false, {"drop", "drop1", "drop2"}},
    HeldCall{kDropLight, false, {"drop", "drop1", "drop2"}},
    HeldCall{kLightCall, false, {"lighttransform1", {}, {}}},
};

}  // namespace game::held
