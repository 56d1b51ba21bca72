/*
 * Declares the call that registers the model component types.
 */
#pragma once

namespace wy {
void register_models_types();
}
