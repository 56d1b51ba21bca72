#pragma once

namespace wy {
// Registers the vehicle component types (idempotent).
void register_vehicle_types();
}  // namespace wy
