#pragma once
// The region buttons: each stores "REGION" for the next lobby visit.
#include "platform/core/component.h"

namespace game {

class setregion : public wy::Component {
  WY_COMPONENT(setregion)
 public:
  static void describe(wy::TypeBuilder<setregion>& t);
  void Europe();
  void Russia();
  void USA();
  void ASIA();
};

}  // namespace game
