#pragma once

namespace wy {
// The application module adds no component types of its own; kept so every module registers alike.
void register_app_types();
}  // namespace wy
