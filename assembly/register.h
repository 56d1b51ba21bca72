#pragma once

namespace game {

// Registers the car-assembly component types (idempotent).
void register_assembly_types();

}  // namespace game
