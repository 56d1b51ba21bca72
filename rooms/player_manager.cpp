/*
 * Creates the local player's character once, on the first tick. The stored skin number picks the
 * template, a spawn point drawn from the offline or online registry gives the place, and the
 * network instantiation result is kept in `controller`.
 */
#include "rooms/player_manager.h"

#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "frontend/stored_prefs.h"
#include "rooms/spawn_registry.h"
#include "shared/prefs.h"

namespace game {

void PlayerManager::describe(wy::TypeBuilder<PlayerManager>& t) {
  t.field("PV", &PlayerManager::PV);
  t.field("i", &PlayerManager::i);
  t.field("AllCharacters", &PlayerManager::AllCharacters);
  t.field("controller", &PlayerManager::controller);
}

void PlayerManager::on_first_tick() {
  PV = object().get_component<wy::NetworkView>();
  i = read_pref(world(), prefkey::chosenSkin1);
  // Copies of this object on other clients stop here; without the check each of them would create
  // a character too.
  if (!PV || !PV->is_mine()) return;
  if (AllCharacters.empty()) {
    world().log().warn("{}: AllCharacters is empty; no player is created", describe_location());
    return;
  }
  // The preference may not fit the current list: with three characters, a stored 3 or -1 becomes
  // 0. Only the field is corrected, not the stored value.
  if (i < 0 || i >= static_cast<int>(AllCharacters.size())) {
    world().log().warn("{}: chosenSkin1 {} is outside the {} characters; using the first", describe_location(), i,
                       AllCharacters.size());
    i = 0;
  }
  auto& net = world().get<wy::Network>();
  wy::SceneObject* point = net.offline_mode() ? SpawnGameManager::draw(world(), describe_location())
                                              : SpawnManager::draw(world(), describe_location());
  // Without a spawn point no character is created and `controller` stays unset.
  if (!point) return;
  controller = net.instantiate(AllCharacters[static_cast<size_t>(i)].resource, point->position(), point->rotation());
}

}  // namespace game
