// What the action lines do to the session.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/targets.h"
#include "platform/input/keys.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"

namespace wy::scenario {
namespace {

Arg parse_arg(const Token& t) {
  if (!t.quoted) {
    if (auto i = parse_int(t.text)) return *i;
    if (auto f = parse_float(t.text)) return *f;
  }
  return t.text;
}

}  // namespace

void Executor::act_frames(const Command& c) { step(*parse_int(c.args[0].text)); }
void Executor::act_tolerance(const Command& c) { tolerance_ = *parse_float(c.args[0].text); }

void Executor::act_aim(const Command& c) {
  SceneObject& target = object(c.client, c.args[0].text);
  std::string e;
  if (!session_->aim(c.client, target, c.args.size() > 1 ? *parse_float(c.args[1].text) : 1.5f, e)) throw Failure{e};
}

void Executor::act_press(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  auto* button = o.get_component<Button>();
  if (!button) throw Failure{fmt::format("{} has no Button", o.path())};
  // The very button the target names: a same-named one elsewhere must not take it.
  UiFind which = UiFind::exactly(o);
  if (session_->tracing() && !button->reachable())
    session_->trace(c.client, fmt::format("pressing {}, which does not take presses now: {}", o.path(), button->why_unreachable()));
  presses_.push_back({c.line, c.client, which.describe(), o.path(), input(c.client).inject().press_button(which)});
}

void Executor::act_pointer(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  const Vec2 at = screen_rect_of(o).centre();
  input(c.client).inject().pointer_move(at);
  if (c.verb == "pointer-down") input(c.client).inject().pointer_down(0, at);
  else input(c.client).inject().pointer_up(0);
}

void Executor::act_joystick(const Command& c) {
  auto* stick = session_->world(c.client).find_component<Joystick>();
  if (!stick) throw Failure{fmt::format("client {} shows no joystick", c.client)};
  input(c.client).inject().joystick(UiFind::name(stick->object().name()), *parse_float(c.args[0].text), *parse_float(c.args[1].text));
}

void Executor::act_key(const Command& c) {
  const KeyCode k = *key_from_name(c.args[0].text);
  if (c.args[1].text == "down") input(c.client).inject().key_down(k);
  else input(c.client).inject().key_up(k);
}

void Executor::act_leave(const Command& c) {
  if (!session_->net(c.client).leave_room()) throw Failure{fmt::format("client {} could not leave the room", c.client)};
}

// As keys would: the field takes focus and the text goes after what it holds.
void Executor::act_type(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  auto* field = o.get_component<TextField>();
  if (!field) throw Failure{fmt::format("{} has no input field", o.path())};
  if (!field->takes_typing()) throw Failure{fmt::format("{} takes no typing (hidden, disabled or not interactable)", o.path())};
  field->activate();
  field->type(c.args[1].text);
}

void Executor::act_ping(const Command& c) { session_->set_ping(c.client, *parse_int(c.args[0].text)); }

void Executor::act_focus(const Command& c) { input(c.client).inject().focus(*parse_bool(c.args[0].text)); }
void Executor::act_pause(const Command& c) { input(c.client).inject().pause(*parse_bool(c.args[0].text)); }

void Executor::act_forge(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  auto* view = o.get_component<NetworkView>();
  if (!view) throw Failure{fmt::format("{} has no NetworkView", o.path())};
  std::string e;
  if (!session_->forge(c.client, *view, c.args[1].text, c.args.size() > 2 ? parse_arg(c.args[2]) : Arg{}, e)) throw Failure{e};
}

// `set` writes an object's own tag, name or active flag, or a declared field.
void Executor::act_set(const Command& c) {
  Subject s;
  std::string e;
  const std::string& t = c.args[0].text;
  if (t.find(':', t.starts_with(":") ? 1 : 0) == std::string::npos) {
    parse_subject(t, s, e);
    set_object_property(c, s);
  } else {
    parse_field_subject(t, s, e);
    set_component_field(c, s);
  }
}

void Executor::set_object_property(const Command& c, const Subject& s) {
  SceneObject& o = resolve(c.client, s.target);
  const std::string v = value_text(c.args, 1);
  if (s.prop == Subject::Prop::tag) o.set_tag(v);
  else if (s.prop == Subject::Prop::name) o.set_name(v);
  else o.set_active(*parse_bool(v));
}

void Executor::set_component_field(const Command& c, const Subject& s) {
  SceneObject& o = resolve(c.client, s.target);
  Component& comp = component(o, s.component);
  if (is_enabled_flag(comp, s.field)) {
    Value v;
    std::string e;
    if (!parse_value(value_text(c.args, 1), FieldKind::Bool, v, e)) throw Failure{e};
    comp.set_enabled(std::get<bool>(v));
    return;
  }
  const FieldInfo& f = field(comp, s.field);
  const Value v = field_value(c.client, f, value_text(c.args, 1));
  if (!f.set(comp, v)) throw Failure{fmt::format("{}.{} does not take {}", s.component, s.field, format_value(v))};
}

// A script value for a field of any kind: references name their target.
Value Executor::field_value(int client, const FieldInfo& f, const std::string& text) {
  if (f.kind == FieldKind::Object) {
    if (text == "none") return ObjectRef();
    return ObjectRef(&object(client, text));
  }
  if (f.kind == FieldKind::Component) {
    if (text == "none") return ComponentRef();
    SceneObject& o = object(client, text);
    const TypeInfo* type = f.ref_type ? f.ref_type() : nullptr;
    for (const auto& comp : o.components())
      if (!comp->destroyed() && (!type || type->matches(*comp))) return ComponentRef(comp.get());
    throw Failure{fmt::format("{} has no {}", o.path(), type ? type->name() : "component")};
  }
  Value v;
  std::string e;
  if (!parse_value(text, f.kind, v, e)) throw Failure{fmt::format("field \"{}\": {}", f.name, e)};
  return v;
}

}  // namespace wy::scenario
