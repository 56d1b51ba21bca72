#pragma once

namespace game {

// The language, label, settings and character screens' component types.
void register_frontend_settings_types();

}  // namespace game
