/*
 * Adds the car assembly components to the one shared type registry, which is what lets other
 * modules reach a component such as PVCARTAG by its registered type name without including its
 * header.
 */
#include "assembly/register.h"

#include "assembly/car_paint.h"
#include "assembly/claim_order.h"
#include "assembly/diepanel.h"
#include "assembly/engine_collection.h"
#include "assembly/mission_complite.h"
#include "assembly/pvcartag.h"
#include "assembly/steering_buttons.h"
#include "platform/core/reflection.h"

namespace game {

// Must run before anything looks these types up by name.
void register_assembly_types() {
  wy::TypeRegistry::instance().add<MissionComplite>();
  wy::TypeRegistry::instance().add<ClaimOrder>();
  wy::TypeRegistry::instance().add<EngineCollection>();
  wy::TypeRegistry::instance().add<PVCARTAG>();
  wy::TypeRegistry::instance().add<SetColorCar>();
  wy::TypeRegistry::instance().add<SyncColors>();
  wy::TypeRegistry::instance().add<diepanel>();
  wy::TypeRegistry::instance().add<animturnleft>();
  wy::TypeRegistry::instance().add<carPlayer>();
}

}  // namespace game
