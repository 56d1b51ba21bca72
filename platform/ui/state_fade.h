#pragma once
// Shows or hides a panel by the state its animator last played, where the animation itself
// would fade it: listed "shown" states bring its fade group to 1, "hidden" ones to 0. So a
// window that slides in by animation takes no presses before it has.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace wy {

class StateFade : public Component {
  WY_COMPONENT(StateFade)
 public:
  static void describe(TypeBuilder<StateFade>& t);
  std::vector<std::string> shownStates;
  std::vector<std::string> hiddenStates;
  void on_late_tick() override;

 private:
  std::string seen_;
};

}  // namespace wy
