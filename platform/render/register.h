/*
 * Declares the call that adds the render components to the registry.
 */
#pragma once

namespace wy {
void register_render_types();
}
