/*
 * Declares the call that enters the animation component types in the registry.
 */
#pragma once

namespace wy {
void register_animation_types();
}
