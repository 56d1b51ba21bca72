#include "frontend/save_wipe.h"

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace game {

void offline_save_wipe(wy::World& w) {
  for (const PrefKey& row : kPrefKeys)
    if (row.wiped) delete_pref(w, row);
  // The store's one file name: the same file the auto-save writes.
  w.get<wy::SaveStore>().delete_file();
}

}  // namespace game
