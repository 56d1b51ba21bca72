#pragma once

#include <string_view>

namespace game::anim_param {

inline constexpr std::string_view isOpen = "isOpen";        // bool of a door, hood or trunk lid
inline constexpr std::string_view turnAngle = "turnAngle";  // float of the steering animation

// The walking character's controller.
inline constexpr std::string_view x = "x";                  // floats: sideways and forward walk
inline constexpr std::string_view y = "y";
inline constexpr std::string_view magnitude = "magnitude";  // share of the speed limit walked
inline constexpr std::string_view Blend = "Blend";          // driven by the controller asset
inline constexpr std::string_view MouseX = "MouseX";        // smoothed look turn
inline constexpr std::string_view Jump = "Jump";            // trigger

}  // namespace game::anim_param
