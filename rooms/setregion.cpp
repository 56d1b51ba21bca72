/*
 * Stores the region picked by a button as a preference, without touching any connection itself.
 */
#include "rooms/setregion.h"

#include "platform/core/world.h"
#include "frontend/stored_prefs.h"
#include "shared/prefs.h"

namespace game {

void setregion::describe(wy::TypeBuilder<setregion>& t) {
  t.method("Europe", &setregion::Europe);
  t.method("Russia", &setregion::Russia);
  t.method("USA", &setregion::USA);
  t.method("ASIA", &setregion::ASIA);
}

// All four write the same key, so the last press wins. The lower-case codes are the stored values,
// not the method names.
void setregion::Europe() { write_pref(world(), prefkey::REGION, "eu"); }
void setregion::Russia() { write_pref(world(), prefkey::REGION, "ru"); }
void setregion::USA() { write_pref(world(), prefkey::REGION, "us"); }
void setregion::ASIA() { write_pref(world(), prefkey::REGION, "asia"); }

}  // namespace game
