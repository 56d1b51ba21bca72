#pragma once
// The vitals' vocabulary: their remote calls, the death figure, the drain rates and the death
// canvas of the world.
#include <array>
#include <string_view>

namespace game::vitals {

inline constexpr std::string_view kDieCall = "diePlayer";      // death, on every client
inline constexpr std::string_view kReviveCall = "diePlayer2";  // revive, on every client
inline constexpr std::array<std::string_view, 2> kCalls{kDieCall, kReviveCall};

// Template of the figure lying where a player died.
inline constexpr std::string_view kDeathFigure = "player1 2";
// Object carrying the revive advert component, and that component's type and method.
inline constexpr std::string_view kReviveAdvertObject = "CanvasBuy";
inline constexpr std::string_view kReviveAdvertType = "vozrdreklama";
inline constexpr std::string_view kReviveAdvertMethod = "showadRewardedVozr";
inline constexpr std::string_view kReviveAdvertLog = "reklstest";
// The world's death canvas shown by the random death triggers.
inline constexpr std::string_view kDeathCanvasObject = "CanvasDie";

inline constexpr float kFull = 100;
inline constexpr float kHealthDrain = 0.045f;  // per second
inline constexpr float kWaterDrain = 0.06f;
inline constexpr float kBarSpeed = 3;          // bar smoothing per second

}  // namespace game::vitals
