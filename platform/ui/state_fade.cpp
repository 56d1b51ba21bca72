/*
 * Watches the animator's last played state each late tick and sets the fade group's opacity to 1
 * or 0 when that state changes. A state in neither list leaves the opacity as it was.
 */
#include "platform/ui/state_fade.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace wy {

void StateFade::describe(TypeBuilder<StateFade>& t) {
  t.field("shownStates", &StateFade::shownStates);
  t.field("hiddenStates", &StateFade::hiddenStates);
}

void StateFade::on_late_tick() {
  const Animator* anim = object().get_component<Animator>();
  FadeGroup* fade = object().get_component<FadeGroup>();
  if (!anim || !fade || anim->played_states().empty()) return;
  const std::string& state = anim->last_state();
  // Acting once per change leaves the opacity to other code in between.
  if (state == seen_) return;
  seen_ = state;
  auto listed = [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), state) != v.end(); };
  if (listed(shownStates)) fade->set_opacity(1);
  else if (listed(hiddenStates)) fade->set_opacity(0);
}

}  // namespace wy
