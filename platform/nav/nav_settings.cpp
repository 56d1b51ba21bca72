/*
 * Registers the component with its world's NavMesh while it is enabled and withdraws it when
 * disabled.
 */
#include "platform/nav/nav_settings.h"

#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"

namespace wy {

void NavSettings::on_enable() { world().get<NavMesh>().add_settings(*this); }
void NavSettings::on_disable() { world().get<NavMesh>().remove_settings(*this); }

}  // namespace wy
