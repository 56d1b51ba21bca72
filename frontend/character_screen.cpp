/*
 * Steps through character models and stores the chosen one, and slides button lists to their
 * nearest button. In `vuborpersonaja`, `i` is the model on show and `currentCharacter` the stored
 * choice; the arrows move only `i`, and `SelectCharacter` writes it to the store. `SnapList`
 * measures its buttons on each tick and, unless a drag is under way, eases its panel toward the
 * nearest.
 */
#include "frontend/character_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"

namespace game {

namespace {
void set_active(const wy::ObjectRef& ref, bool on) {
  if (wy::SceneObject* o = ref.get()) o->set_active(on);
}

float anchored_x(const wy::ObjectRef& ref) {
  const wy::SceneObject* o = ref.get();
  const wy::UiRect* r = o ? o->get_component<wy::UiRect>() : nullptr;
  return r ? r->anchoredPosition.x : 0.0f;
}

float world_x(const wy::SceneObject& o) { return wy::screen_rect_of(o).centre().x; }
}  // namespace

void vuborpersonaja::describe(wy::TypeBuilder<vuborpersonaja>& t) {
  t.field("i", &vuborpersonaja::i);
  t.field("currentCharacter", &vuborpersonaja::currentCharacter);
  t.field("AllCharacters", &vuborpersonaja::AllCharacters);
  t.field("ArrowToLeft", &vuborpersonaja::ArrowToLeft);
  t.field("ArrowToRight", &vuborpersonaja::ArrowToRight);
  t.field("ButtonSelectCharacter", &vuborpersonaja::ButtonSelectCharacter);
  t.field("TextSelectCharacter", &vuborpersonaja::TextSelectCharacter);
  t.method("ArrowRight", &vuborpersonaja::ArrowRight);
  t.method("ArrowLeft", &vuborpersonaja::ArrowLeft);
  t.method("SelectCharacter", &vuborpersonaja::SelectCharacter);
}

void vuborpersonaja::on_first_tick() {
  if (pref_present(world(), prefkey::CurrentCharacter)) {
    i = currentCharacter = read_pref(world(), prefkey::CurrentCharacter);
  } else {
    write_pref(world(), prefkey::CurrentCharacter, i);
  }
  // One model at a time, whatever the scene showed.
  for (int k = 0; k < static_cast<int>(AllCharacters.size()); ++k) set_active(AllCharacters[static_cast<std::size_t>(k)], k == i);
  set_active(ButtonSelectCharacter, false);
  set_active(TextSelectCharacter, true);
  // At index 0 the left arrow is not touched here, so it keeps the state the scene gave it.
  if (i > 0) set_active(ArrowToLeft, true);
  if (i == last()) set_active(ArrowToRight, false);
}

// Both `i` and `i + by` must be valid indexes, as the list access is unchecked; the arrow methods
// test this before they call.
void vuborpersonaja::step(int by) {
  set_active(AllCharacters[static_cast<std::size_t>(i)], false);
  i += by;
  set_active(AllCharacters[static_cast<std::size_t>(i)], true);
  show_chosen_state();
}

void vuborpersonaja::show_chosen_state() {
  set_active(ButtonSelectCharacter, i != currentCharacter);
  set_active(TextSelectCharacter, i == currentCharacter);
}

void vuborpersonaja::ArrowRight() {
  if (!valid(i) || i == last()) return;
  if (i == 0) set_active(ArrowToLeft, true);
  step(1);
  if (i == last()) set_active(ArrowToRight, false);
}

void vuborpersonaja::ArrowLeft() {
  if (!valid(i) || i == 0) return;
  step(-1);
  set_active(ArrowToRight, true);
  if (i == 0) set_active(ArrowToLeft, false);
}

void vuborpersonaja::SelectCharacter() {
  if (!valid(i)) return;
  write_pref(world(), prefkey::CurrentCharacter, i);
  currentCharacter = i;
  set_active(ButtonSelectCharacter, false);
  set_active(TextSelectCharacter, true);
}

void SnapList::on_first_tick() {
  distance.assign(bttn.size(), 0.0f);
  // With fewer than two buttons there is no spacing to read.
  bttnDistance = bttn.size() < 2 ? 0 : static_cast<int>(std::fabs(anchored_x(bttn[1]) - anchored_x(bttn[0])));
}

void SnapList::on_tick() {
  if (bttn.empty()) return;
  // The loop indexes both lists with `k`, so `distance` must follow `bttn` if that changes size.
  distance.resize(bttn.size());
  const float cx = center ? world_x(center->object()) : 0.0f;
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < bttn.size(); ++k) {
    const wy::SceneObject* b = bttn[k].get();
    // An infinite distance lets a present button win over a missing one; if all are missing, the
    // last index is chosen.
    distance[k] = b ? std::fabs(cx - world_x(*b)) : std::numeric_limits<float>::infinity();
    if (distance[k] <= best) {  // a tie goes to the later button
      best = distance[k];
      minButtonNum = static_cast<int>(k);
    }
  }
  // The panel moves left by the spacing times the index: a spacing of 200 and nearest button 2
  // give -400.
  if (!dragging) LerpToBttn(-(bttnDistance * minButtonNum));
}

void SnapList::LerpToBttn(int position) {
  if (!panel) return;
  // At 60 ticks a second `t` is about 0.17, so each tick covers about a sixth of the remaining
  // way; ticks of 0.1 s or longer land exactly on the target without overshooting.
  const float t = std::min(1.0f, 10.0f * world().dt());
  float& x = panel->anchoredPosition.x;
  x = t >= 1.0f ? static_cast<float>(position) : x + (static_cast<float>(position) - x) * t;
}

}  // namespace game
