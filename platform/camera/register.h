/*
 * Declares the single entry point that adds the camera types to the type registry.
 */
#pragma once

namespace wy {
void register_camera_types();
}
