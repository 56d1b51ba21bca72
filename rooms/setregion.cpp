#include "rooms/setregion.h"

#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "shared/prefs.h"

namespace game {

void setregion::describe(wy::TypeBuilder<setregion>& t) {
  t.method("Europe", &setregion::Europe);
  t.method("Russia", &setregion::Russia);
  t.method("USA", &setregion::USA);
  t.method("ASIA", &setregion::ASIA);
}

void setregion::Europe() { world().get<wy::Preferences>().set_string(pref::REGION, "eu"); }
void setregion::Russia() { world().get<wy::Preferences>().set_string(pref::REGION, "ru"); }
void setregion::USA() { world().get<wy::Preferences>().set_string(pref::REGION, "us"); }
void setregion::ASIA() { world().get<wy::Preferences>().set_string(pref::REGION, "asia"); }

}  // namespace game
