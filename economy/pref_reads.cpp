/*
 * Each function forwards to the shared preference helpers with one fixed key, so callers need not
 * name it.
 */
#include "economy/pref_reads.h"

#include "frontend/stored_prefs.h"
#include "shared/prefs.h"

namespace game::econ {

std::string stored_language(wy::World& w) { return read_pref(w, prefkey::Language); }

int stored_wallet(wy::World& w) { return read_pref(w, prefkey::coinsCount); }

void store_wallet(wy::World& w, int coins) { write_pref(w, prefkey::coinsCount, coins); }

}  // namespace game::econ
