/*
 * Computes the box round the vertices afresh on each call.
 */
#include "platform/render/mesh_holder.h"

#include <algorithm>

namespace wy {

Bounds MeshHolder::bounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box.
  Bounds b{vertices.front(), vertices.front()};
  for (const Vec3& v : vertices) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
  }
  return b;
}

}  // namespace wy
