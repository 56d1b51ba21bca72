#pragma once

namespace wy {
// Registers the physics component types (idempotent).
void register_physics_types();
}  // namespace wy
