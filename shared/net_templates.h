#pragma once

#include <string_view>

namespace game::net_template {

// The player spawner's template is the resource "NetTemplates/PlayerManager".
inline constexpr std::string_view folder = "NetTemplates";
inline constexpr std::string_view PlayerManager = "PlayerManager";
inline constexpr std::string_view player_manager_path = "NetTemplates/PlayerManager";
// The death figure created where a player died.
inline constexpr std::string_view death_figure = "player1 2";

}  // namespace game::net_template
