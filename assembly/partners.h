#pragma once
// How the car-interaction component finds its partners: scene objects by tag or name, and
// components of types that other modules declare, by their registered type name, so that the
// link is made once such a type is registered and nothing here depends on its module.
#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/lookup.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "shared/vocabulary_types.h"

namespace game {

// The walking body of a walking controller: its object fields `player1` to `player8`, read by
// their declared names; a field not declared or not set is null.
std::array<wy::SceneObject*, 8> walking_body(const wy::Component* walker);

// Registered type names of partner components.
inline constexpr std::string_view kVehicleCameraType = "VehicleCamera";        // on `CarCamera`
inline constexpr std::string_view kCarRelayType = "PVCARTAG";                  // on the shared car
inline constexpr std::string_view kWalkerType = "CustomCharacterController";  // on the player
inline constexpr std::string_view kSeatFigureType = "diepanel";                // on the player

// The car relay's method told, with the holder's actor number, that a claim took the canister.
inline constexpr std::string_view kCanisterTakenMethod = "canister_taken";

// The oil gauge, and its method told, with the holder's actor number, that a claim took the barrel.
inline constexpr std::string_view kOilGaugeType = "Work1";
inline constexpr std::string_view kBarrelTakenMethod = "barrel_taken";

using wy::component_named;
using wy::find_named;
using wy::find_tagged;
wy::SceneObject* find_matching(const wy::World& w, const Match& m);


}  // namespace game
