/*
 * Declares the call that adds the UI component types to the registry.
 */
#pragma once

namespace wy {
void register_ui_types();
}
