#pragma once
// The safe zones' fixed values.
#include <string_view>

namespace game::safe_zone {

// Sent by a zone on its own view; held items use the same name on the player's view, and a
// call reaches only the receivers on the view it travels on.
inline constexpr std::string_view kDropCall = "Drop";
inline constexpr double kRespawnDelay = 1.0;

}  // namespace game::safe_zone
