/*
 * Writes the single-player state to the preferences and has the auto-save write its file. Each
 * helper finds its values by field name and reads them all before it writes, so a failed read
 * leaves the older stored values whole instead of mixing old and new. The full save and the
 * partial one share the position and marker helpers.
 */
#include "frontend/offline_save.h"

#include "frontend/partner_fields.h"
#include "frontend/stored_prefs.h"
#include "platform/core/lookup.h"
#include "platform/core/world.h"
#include "platform/save/save_components.h"

namespace game {

namespace {

bool store_position(wy::World& w, const wy::Component* mission, std::string_view who, bool quiet = false) {
  wy::SceneObject* player = mission ? object_field(*mission, "player") : nullptr;
  if (!player || player->destroyed()) {
    if (!quiet)
      w.log().warn("{}: {}; the position is not stored", who,
                 mission ? "`player` of `MC` is gone" : "`MC` is not set");
    return false;
  }
  const wy::Vec3 p = player->position();
  write_pref(w, prefkey::PlayerX, p.x);
  write_pref(w, prefkey::PlayerY, p.y);
  write_pref(w, prefkey::PlayerZ, p.z);
  return true;
}

void store_marker(wy::World& w) {
  // Readers test whether the marker is present, not its value, so one that exists is left alone.
  if (!pref_present(w, prefkey::offlineMode)) write_pref(w, prefkey::offlineMode, 1);
}

void store_vitals(wy::World& w, const wy::Component* vitals, std::string_view who) {
  const auto health = vitals ? float_field(*vitals, "health") : std::nullopt;
  const auto water = vitals ? float_field(*vitals, "water") : std::nullopt;
  // One missing value drops both: new health beside old water would be a state the player never
  // had.
  if (!health || !water) {
    w.log().warn("{}: `healts` is not set; the vitals are not stored", who);
    return;
  }
  write_pref(w, prefkey::health, *health);
  write_pref(w, prefkey::water, *water);
}

void store_wallet(wy::World& w, std::string_view who) {
  const wy::Component* shop = wy::find_component_named(w, kShopType);
  const auto coins = shop ? int_field(*shop, "coinsCount") : std::nullopt;
  if (!coins) {
    w.log().warn("{}: no shop holds the wallet; \"coinsCount\" is not stored", who);
    return;
  }
  write_pref(w, prefkey::coinsCount, *coins);
}

}  // namespace

bool store_position_and_marker(wy::World& w, const wy::Component* mission, std::string_view who, bool quiet) {
  const bool stored = store_position(w, mission, who, quiet);
  store_marker(w);
  return stored;
}

void take_offline_save(wy::World& w, const OfflineSaveParts& parts, std::string_view who) {
  if (parts.savingPanel) parts.savingPanel->set_active(true);
  store_position(w, parts.mission, who);
  store_vitals(w, parts.vitals, who);
  store_marker(w);
  // Without an auto-save the function logs and goes on, so the wallet below is still stored.
  if (parts.autoSave) parts.autoSave->auto_save();
  else w.log().info("{}: no auto-save manager; the preferences are stored, the save file is not written", who);
  store_wallet(w, who);
}

}  // namespace game
