#include "economy/pref_reads.h"

#include "platform/prefs/preferences.h"
#include "shared/prefs.h"

namespace game::econ {

std::string stored_language(wy::World& w) { return w.get<wy::Preferences>().get_string(pref::Language); }

int stored_wallet(wy::World& w) { return w.get<wy::Preferences>().get_int(pref::coinsCount, 0); }

void store_wallet(wy::World& w, int coins) { w.get<wy::Preferences>().set_int(pref::coinsCount, coins); }

}  // namespace game::econ
