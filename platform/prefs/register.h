#pragma once

namespace wy {
// The preferences store adds no component types of its own; kept so every module registers alike.
void register_prefs_types();
}  // namespace wy
