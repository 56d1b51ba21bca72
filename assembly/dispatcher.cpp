// The interaction ray of the local player, the dispatcher that turns the object under it into
// prompts and bound handlers by the dispatch table's row kinds, the miss step and the drop step.
#include "assembly/mission_complite.h"
#include "assembly/partners.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "shared/drop_step.h"
#include "shared/prompts.h"

namespace game {

using wy::SceneObject;

namespace {
wy::Button* button_of(MissionComplite& m, Button which) {
  switch (which) {
    case Button::action: return m.button.get();
    case Button::take_out: return m.buttonZabrat.get();
    case Button::drop: return m.buttonWheels.get();
  }
  return nullptr;
}

void clear_text(wy::RichLabel* label) {
  if (label) label->text.clear();
}

void show_image(wy::Button* b, bool on) {
  if (!b) return;
  if (wy::Image* img = b->target_image()) img->set_enabled(on);
}
}  // namespace

void MissionComplite::cast_ray() {
  std::optional<wy::RaycastHit> hit;
  if (SceneObject* origin = rayGame.get()) {
    hit = world().get<wy::PhysicsWorld>().raycast(origin->position(), origin->forward(), VectorHit);
  } else if (!warned_no_ray_) {
    warned_no_ray_ = true;
    world().log().warn("{}: rayGame is not set; the interaction ray hits nothing", describe_location());
  }
  const DispatchRow* row = nullptr;
  if (hit)
    if (const SceneObject* o = hit->object()) row = match_dispatch(o->tag(), o->name());
  if (row) run_row(*row);
  else miss_step();
}

void MissionComplite::run_row(const DispatchRow& row) {
  const auto bindings = row.bindings();
  switch (row.kind) {
    case RowKind::take:
    case RowKind::rear_seat:
      apply_fallback(row);
      if (ruka) {
        bind(button_of(*this, bindings[0].button), bindings[0].handler);
        say(help.get(), row.kind == RowKind::take ? prompt::take : prompt::sit);
      }
      break;
    case RowKind::fit:
      if (!ruka)
        for (const DispatchBinding& b : bindings) {
          const bool* carrying = flag(b.flag);
          if (!carrying || !*carrying) continue;
          bind(button_of(*this, b.button), b.handler);
          say(help.get(), prompt::fit);
        }
      break;
    case RowKind::front_seat:
      if (!ruka) return;  // with a part in the hand nothing at all happens
      apply_fallback(row);
      for (const DispatchBinding& b : bindings) bind(button_of(*this, b.button), b.handler);
      say(help.get(), prompt::sit);
      say(helpZabratTxt.get(), prompt::take);
      break;
    case RowKind::handle:
      apply_fallback(row);
      if (ruka) {
        bind(button_of(*this, bindings[0].button), bindings[0].handler);
        say(help.get(), row.open_prompt);
        const bool* open = flag(bindings[1].flag);
        if (open && *open) {
          bind(button_of(*this, bindings[1].button), bindings[1].handler);
          say(help.get(), row.close_prompt);
        }
      }
      break;
  }
  if (row.label.written) say(CarText.get(), row.label.text);
}

void MissionComplite::miss_step() {
  clear_text(CarText.get());
  clear_text(helpZabratTxt.get());
  clear_text(help.get());
  for (const DispatchRow& row : kDispatchTable)
    for (const DispatchBinding& b : row.bindings())
      if (b.button != Button::drop)
        if (wy::Button* target = button_of(*this, b.button)) target->remove_listener(*this, b.handler);
  show_image(button.get(), false);
  show_image(buttonZabrat.get(), false);
}

void MissionComplite::drop_step() {
  for (Part p : kDropStepOrder)
    if (carried_flag(p)) {
      bind(buttonWheels.get(), part_row(p).drop_handler);
      say(help2.get(), prompt::drop);
    }
}

void MissionComplite::apply_fallback(const DispatchRow& row) {
  if (row.fallback.empty()) return;
  wy::ObjectRef* field = object_field(row.fallback.field);
  if (field && !*field) *field = find_tagged(world(), row.fallback.tag);
}

bool MissionComplite::bind(wy::Button* target, std::string_view handler) {
  // Handlers of later parts of the game (seats, doors) are bound once they are declared.
  if (!target || !type().method(handler)) return false;
  // One binding per handler, moved to the end: the handler bound last still runs last, and a
  // press sends one call per handler however long the ray rested on the target.
  target->add_listener_last(*this, handler);
  show_image(target, true);
  return true;
}

void MissionComplite::say(wy::RichLabel* label, const Text& text) const {
  if (!label) return;
  if (const auto chosen = game::pick(text, lang_)) label->text = std::string(*chosen);
}

}  // namespace game
