/*
 * Adds the component types of these screens to the one shared type registry, most of them directly
 * and the localised labels through their own registration function.
 */
#include "frontend/settings_register.h"

#include "frontend/character_screen.h"
#include "frontend/language.h"
#include "frontend/localised_labels.h"
#include "frontend/settings_panels.h"
#include "frontend/settings_screens.h"
#include "platform/core/reflection.h"

namespace game {

// The registry comes from instance(), so every add reaches the same object and the caller has
// nothing to pass in.
void register_frontend_settings_types() {
  auto& r = wy::TypeRegistry::instance();
  r.add<localization>();
  r.add<chooselanguage>();
  r.add<Filtringbutton>();
  register_localised_labels();
  r.add<setquality>();
  r.add<shadowsSettings>();
  r.add<enbsettings>();
  r.add<enbturn>();
  r.add<enbturnplayer>();
  r.add<sensivitysettings>();
  r.add<Settings>();
  r.add<musicvoume>();
  r.add<EnableSettings>();
  r.add<Ok>();
  r.add<Ok1>();
  r.add<setcolorr>();
  r.add<fixedposition>();
  r.add<mapHealth>();
  r.add<vuborpersonaja>();
  r.add<SnapScrolling>();
  r.add<SnapScrolling2>();
}

}  // namespace game
