#pragma once
// The mesh an object draws: vertices in the object's frame. The renderer draws it; colliders
// built at run time (a convex hull for picking, say) take its vertices.
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/component.h"

namespace wy {

class MeshHolder : public Component {
  WY_COMPONENT(MeshHolder)
 public:
  static void describe(TypeBuilder<MeshHolder>& t) { t.field("vertices", &MeshHolder::vertices); }
  std::vector<Vec3> vertices;
  // The box around the vertices in the object's frame; zero-sized at the origin when empty.
  Bounds bounds() const;
};

}  // namespace wy
