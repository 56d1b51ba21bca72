#pragma once

namespace wy {
// Scene loading adds no component types of its own; kept so every module registers alike.
void register_scene_types();
}  // namespace wy
