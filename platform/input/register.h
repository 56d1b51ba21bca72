/*
 * Declares the call that registers the input component types.
 */
#pragma once

namespace wy {
void register_input_types();
}
