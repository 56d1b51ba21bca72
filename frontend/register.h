/*
 * Declares the call that registers the front end's component types.
 */
#pragma once

namespace game {
void register_frontend_types();
}
