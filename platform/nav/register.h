#pragma once

namespace wy {
// Registers the navigation component types (idempotent).
void register_nav_types();
}  // namespace wy
