#pragma once
#include "platform/nav/detail/mesh_builder.h"

namespace wy {
class World;
namespace detail {
// Triangles of every enabled, non-trigger collider on an active object on an included layer
// that no simulated body moves; the inside of every box among them as a solid volume.
NavGeometry collect_geometry(World& world, int layer_mask);
}  // namespace detail
}  // namespace wy
