/*
 * Fills every preference key and writes a save file, wipes, and checks what is gone and what
 * stays.
 */
#include <gtest/gtest.h>

#include "frontend/save_wipe.h"
#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/save/save_store.h"

namespace game {
namespace {

bool errors_or_warnings(wy::World& w) {
  for (const auto& l : w.log().lines())
    if (l.level >= wy::LogLevel::warning) return true;
  return false;
}

TEST(OfflineSaveWipe, DeletesTheMarkerVitalsWalletAndSaveFileAndNothingElse) {
  wy::World w;
  auto& p = w.get<wy::Preferences>();
  p.use_memory();
  // Seeding the whole table lets the loop below catch a key deleted by mistake.
  for (const PrefKey& row : kPrefKeys) p.set_int(row.key, 1);  // every key present
  w.get<wy::SaveStore>().set_file_name("offline.save.json");
  // Without a file here, the later check that none exists would prove nothing.
  ASSERT_TRUE(w.get<wy::SaveStore>().auto_save());

  offline_save_wipe(w);
  for (const PrefKey& row : kPrefKeys) {
    // A row added to the table is expected to survive until it is listed here.
    const bool wiped = row.key == pref::offlineMode || row.key == pref::health || row.key == pref::water ||
                       row.key == pref::coinsCount;
    EXPECT_EQ(p.has_key(row.key), !wiped) << row.key;  // PlayerX to PlayerZ stay
  }
  EXPECT_FALSE(w.get<wy::SaveStore>().exists());
  EXPECT_FALSE(errors_or_warnings(w));

  // Again, with nothing left to wipe: nothing to report.
  offline_save_wipe(w);
  EXPECT_FALSE(pref_present(w, prefkey::offlineMode));
  EXPECT_TRUE(p.has_key(pref::PlayerX));
  EXPECT_FALSE(errors_or_warnings(w));
}

}  // namespace
}  // namespace game
