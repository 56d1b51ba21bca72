#pragma once

#include <string_view>

namespace game::anim_param {

inline constexpr std::string_view isOpen = "isOpen";        // bool of a door, hood or trunk lid
inline constexpr std::string_view turnAngle = "turnAngle";  // float of the steering animation

}  // namespace game::anim_param
