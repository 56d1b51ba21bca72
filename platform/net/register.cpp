/*
 * Adds the networking component types to the shared TypeRegistry, reached through its instance()
 * accessor.
 */
#include "platform/net/register.h"

#include "platform/core/reflection.h"
#include "platform/net/network_view.h"
#include "platform/net/transform_sync.h"

namespace wy {

void register_net_types() {
  auto& r = TypeRegistry::instance();
  r.add<NetworkView>();
  r.add<TransformSync>();
}

}  // namespace wy
