#pragma once
// The ping label: the round trip to the relay in milliseconds, red above 100, green below.
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace game {

class PingCount : public wy::Component {
  WY_COMPONENT(PingCount)
 public:
  static void describe(wy::TypeBuilder<PingCount>& t);
  wy::Ref<wy::Label> textn;
  int npingn = 0;
  void on_tick() override;
};

}  // namespace game
