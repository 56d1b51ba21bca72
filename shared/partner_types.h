#pragma once
// Component types that several game folders reach by registered name alone, so that none of
// them depends on the module that declares the type.
#include <string_view>

namespace game {

inline constexpr std::string_view kMissionType = "MissionComplite";  // the player's car-interaction component
inline constexpr std::string_view kVitalsType = "healthPlayer";
inline constexpr std::string_view kShopType = "BuyManager";  // declares the wallet as `coinsCount`

}  // namespace game
