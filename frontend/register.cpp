/*
 * Adds the front end's menu, loader, pause and save components to the type registry in one call.
 * The localised labels are not in the list, as register_localised_labels() adds them.
 */
#include "frontend/register.h"

#include "frontend/exit_label.h"
#include "frontend/main_menu.h"
#include "frontend/pause_menu.h"
#include "frontend/save_manager.h"
#include "frontend/scene_loaders.h"
#include "frontend/small_components.h"
#include "frontend/title_menu.h"
#include "platform/core/reflection.h"

namespace game {

void register_frontend_types() {
  auto& r = wy::TypeRegistry::instance();
  // A type without a line here or in a similar function cannot be found by its registered name.
  r.add<MenuLoader>();
  r.add<launcher2>();
  r.add<MultiplayerMenu>();
  r.add<LoadMenuScene>();
  r.add<loadme>();
  r.add<MenuButton>();
  r.add<SceneExit>();
  r.add<ExitGame>();
  r.add<FPSUnlock>();
  r.add<fpslock>();
  r.add<DeleteSplashScreen1>();
  r.add<locationSave>();
  r.add<questionon>();
  r.add<SkinChanger>();
  r.add<BoardMission>();
  r.add<paauseMenu>();
  r.add<SaveManager>();
  r.add<PositionSpawn>();
  r.add<SaveManagerCar>();
  r.add<textlang1>();
}

}  // namespace game
