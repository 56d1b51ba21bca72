#pragma once

namespace game {

// Registers the economy component types (idempotent).
void register_economy_types();

}  // namespace game
