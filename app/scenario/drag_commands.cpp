// Dragging a list: drag begin, moves along x and drag end, delivered to the pointer handlers
// of the named object as the interface delivers a finger's drag.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/values.h"
#include "platform/ui/pointer.h"
#include "platform/ui/scroll_view.h"

namespace wy::scenario {

void Executor::act_drag(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  bool handles = false;
  for (const auto& comp : o.components()) handles = handles || dynamic_cast<PointerHandler*>(comp.get());
  if (!handles) throw Failure{fmt::format("{} takes no drags", o.path())};
  const std::string& phase = c.args[1].text;
  if (phase == "begin") drag_object(o, DragPhase::begin);
  else if (phase == "end") drag_object(o, DragPhase::end);
  else drag_object(o, DragPhase::move, {*parse_float(c.args[2].text), 0});
}

}  // namespace wy::scenario
