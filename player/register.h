#pragma once

namespace game {

// Registers the player component types (idempotent).
void register_player_types();

}  // namespace game
