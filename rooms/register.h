#pragma once

namespace game {

// Registers the rooms component types (idempotent).
void register_rooms_types();

}  // namespace game
