#pragma once
// Rendering state the game sets and reads; headless builds keep it, a window backend draws it.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

class Light : public Component {
  WY_COMPONENT(Light)
 public:
  static void describe(TypeBuilder<Light>& t);
  float intensity = 1;
  float range = 10;
  Color color{1, 1, 1, 1};
};

}  // namespace wy
