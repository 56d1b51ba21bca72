/*
 * Puts each concrete component class of the rooms code into the type registry shared by the whole
 * program. Every call goes through the one registry instance, and the classes come from the
 * headers included here.
 */
#include "rooms/register.h"

#include "platform/core/reflection.h"
#include "rooms/global_chat.h"
#include "rooms/launcher.h"
#include "rooms/list_items.h"
#include "rooms/load_scene.h"
#include "rooms/menu.h"
#include "rooms/nickname.h"
#include "rooms/ping_count.h"
#include "rooms/player_manager.h"
#include "rooms/room_chat.h"
#include "rooms/room_manager.h"
#include "rooms/safe_zone.h"
#include "rooms/scene_spawner.h"
#include "rooms/setregion.h"
#include "rooms/spawn_registry.h"
#include "rooms/state_streams.h"
#include "rooms/voice_chat.h"

namespace game {

// The shared bases SafeZone, SceneSpawner and SpawnPointRegistry have no line here, since only the
// classes derived from them carry WY_COMPONENT. A new spawner or registry made with the header
// macros needs its own add line, because the macros only define the class.
void register_rooms_types() {
  auto& r = wy::TypeRegistry::instance();
  r.add<Launcher>();
  r.add<MenuManager>();
  r.add<Menu>();
  r.add<PlayerListItem>();
  r.add<RoomListItem>();
  r.add<setregion>();
  r.add<RoomManager>();
  r.add<PlayerManager>();
  r.add<SpawnManager>();
  r.add<SpawnGameManager>();
  r.add<SpawnGameManager1>();
  r.add<SpawnGameManager2>();
  r.add<SpawnGameManager3>();
  r.add<SpawnGameManagerMonster>();
  r.add<SpawnAI>();
  r.add<SpawnG>();
  r.add<SpawnG2>();
  r.add<SpawnG3>();
  r.add<SpawnG4>();
  r.add<LoadScene>();
  r.add<aitrigger1>();
  r.add<aitrigger2>();
  r.add<MonsterManager>();
  r.add<spawnMonsterM>();
  r.add<PlayerNameManager>();
  r.add<NickNameMenu>();
  r.add<NickNameView>();
  r.add<UserName>();
  r.add<ChangeName>();
  r.add<PingCount>();
  r.add<voiceChat>();
  r.add<animationPV>();
  r.add<carsync>();
  r.add<ChatManager>();
  r.add<ChatPanel>();
  r.add<worldChat228>();
}

}  // namespace game
