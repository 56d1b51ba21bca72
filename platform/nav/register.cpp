/*
 * Adds the settings, agent and monster components to the one shared type registry, in that order.
 */
#include "platform/nav/register.h"

#include "platform/core/reflection.h"
#include "platform/nav/monster_ai.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_settings.h"

namespace wy {

void register_nav_types() {
  auto& r = TypeRegistry::instance();
  r.add<NavSettings>();
  r.add<NavAgent>();
  r.add<MonsterAi>();
}

}  // namespace wy
