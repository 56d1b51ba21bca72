#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

// The highlight drawn around an object; on while the component is enabled.
class Outline : public Component {
  WY_COMPONENT(Outline)
 public:
  static void describe(TypeBuilder<Outline>& t);
  Color color{1, 1, 1, 1};
  float width = 2;
  bool shown() const { return is_active_and_enabled(); }
};

}  // namespace wy
