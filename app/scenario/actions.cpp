// What the action lines do to the session.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/grammar.h"
#include "app/scenario/look.h"
#include "app/scenario/targets.h"
#include "platform/camera/camera_rig.h"
#include "platform/input/keys.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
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
  std::string e;
  if (!session_->leave(c.client, e)) throw Failure{e};
}

void Executor::act_join(const Command& c) {
  std::string e;
  if (!session_->join(c.client, e)) throw Failure{e};
  // A fresh world has pressed nothing yet.
  std::erase_if(presses_, [&](const Press& p) { return p.client == c.client; });
  std::erase_if(reached_, [&](const auto& r) { return r.first.first == c.client; });
}

// As keys would: the field takes focus and the text goes after what it holds.
void Executor::act_type(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  auto* field = o.get_component<TextField>();
  if (!field) throw Failure{fmt::format("{} has no input field", o.path())};
  if (!field->takes_typing()) throw Failure{fmt::format("{} takes no typing (hidden, disabled or not interactable)", o.path())};
  field->activate();
  field->type(set_text(c));  // `$NAME` types what it stands for
}

void Executor::act_ping(const Command& c) { session_->set_ping(c.client, *parse_int(c.args[0].text)); }

void Executor::act_load(const Command& c) {
  std::string error;
  if (!session_->load_on(c.client, c.args[0].text, error)) throw Failure{error};
}

void Executor::act_focus(const Command& c) { input(c.client).inject().focus(*parse_bool(c.args[0].text)); }
void Executor::act_pause(const Command& c) { input(c.client).inject().pause(*parse_bool(c.args[0].text)); }

void Executor::act_forge(const Command& c) {
  std::vector<Token> a = c.args;
  const bool run_local = !a.back().quoted && a.back().text == kRunLocal;
  if (run_local) a.pop_back();
  SceneObject& o = object(c.client, a[0].text);
  auto* view = o.get_component<NetworkView>();
  if (!view) throw Failure{fmt::format("{} has no NetworkView", o.path())};
  std::string e;
  if (!session_->forge(c.client, *view, a[1].text, a.size() > 2 ? parse_arg(a[2]) : Arg{}, run_local, e)) throw Failure{e};
}

// `set` writes an object's own tag, name or active flag, or a declared field.
void Executor::act_set(const Command& c) {
  Subject s;
  std::string e;
  parse_subject(c.args[0].text, s, e);
  if (s.prop == Subject::Prop::field) set_component_field(c, s);
  else set_object_property(c, s);
}

// The text of the value a set line writes: the rest of the line, or what `$NAME` stands for.
std::string Executor::set_text(const Command& c) {
  if (const Value* kept = remembered(c.args, 1)) {
    if (const auto* text = std::get_if<std::string>(kept)) return *text;
    return format_value(*kept);
  }
  return value_text(c.args, 1);
}

void Executor::set_object_property(const Command& c, const Subject& s) {
  SceneObject& o = resolve(c.client, s.target);
  if (s.prop == Subject::Prop::position || s.prop == Subject::Prop::rotation) return set_pose(c, o, s);
  if (s.prop == Subject::Prop::scale || s.prop == Subject::Prop::anim) return set_scale_or_anim(c, o, s);
  const std::string v = set_text(c);
  if (s.prop == Subject::Prop::tag) o.set_tag(v);
  else if (s.prop == Subject::Prop::name) o.set_name(v);
  else if (auto on = parse_bool(v)) o.set_active(*on);
  else throw Failure{fmt::format("expected true or false, got \"{}\"", v)};
}

// A world pose, as a teleport: a body there moves with it and stops; the own player's look
// turns with its yaw, so the camera does not swing back to where the rig looked.
void Executor::set_pose(const Command& c, SceneObject& o, const Subject& s) {
  const bool position = s.prop == Subject::Prop::position;
  const FieldKind kind = position ? FieldKind::Vec3 : FieldKind::Quat;
  Value v;
  std::string e;
  if (const Value* kept = remembered(c.args, 1); kept && kind_of(*kept) == kind) v = *kept;
  else if (!parse_value(set_text(c), kind, v, e)) throw Failure{e};
  if (position) o.set_position(std::get<Vec3>(v));
  else o.set_rotation(std::get<Quat>(v));
  if (auto* body = o.get_component<RigidBody>()) {
    body->set_velocity({});
    body->set_angular_velocity({});
  }
  session_->world(c.client).get<PhysicsWorld>().sync_transforms();
  if (&o != session_->player(c.client, c.client)) return;
  if (auto look = look_of(o)) turn_look(*look, o.euler_angles().y, look->rig->pitch);
}

// A declared method with a checked argument, as a button binding runs it.
void Executor::act_call(const Command& c) {
  Subject s;
  std::string e;
  parse_field_subject(c.args[0].text, s, e);
  SceneObject& o = resolve(c.client, s.target);
  Component& comp = component(o, s.component);
  const MethodInfo* m = comp.type().method(s.field);
  if (!m) throw Failure{fmt::format("{} declares no method \"{}\"", s.component, s.field)};
  Arg arg;
  if (c.args.size() > 1) arg = parse_arg(c.args[1]);
  // A whole number is a fine float argument; anything else must fit as written.
  if (m->arg == ArgKind::Float && std::holds_alternative<int>(arg)) arg = static_cast<float>(std::get<int>(arg));
  if (!comp.call_method(s.field, arg))
    throw Failure{fmt::format("{}.{} does not take {}", s.component, s.field, c.args.size() > 1 ? c.args[1].text : "no argument")};
}

void Executor::set_component_field(const Command& c, const Subject& s) {
  SceneObject& o = resolve(c.client, s.target);
  Component& comp = component(o, s.component);
  const std::string text = set_text(c);
  if (is_enabled_flag(comp, s.field)) {
    Value v;
    std::string e;
    if (!parse_value(text, FieldKind::Bool, v, e)) throw Failure{e};
    comp.set_enabled(std::get<bool>(v));
    return;
  }
  const FieldInfo& f = field(comp, s.field);
  // A remembered value of the field's own kind goes in as it was read.
  const Value* kept = remembered(c.args, 1);
  if (s.index < 0 && s.members.empty() && kept && kind_of(*kept) == f.kind && f.set(comp, *kept)) return;
  if (s.index < 0 && s.members.empty()) {
    const Value v = field_value(c.client, f, text);
    if (!f.set(comp, v)) throw Failure{fmt::format("{}.{} does not take {}", s.component, s.field, format_value(v))};
    return;
  }
  // One element of a list or one member of a record: the whole value with that part replaced.
  Value whole = f.get(comp);
  const Located at = locate(whole, f, s);
  FieldInfo part;
  static_cast<FieldShape&>(part) = at.shape;
  part.name = at.path;
  *at.value = field_value(c.client, part, text);
  if (!f.set(comp, whole)) throw Failure{fmt::format("{} does not take that value", at.path)};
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
  if (f.kind == FieldKind::Int && !f.enum_names.empty() && !parse_int(text)) {
    const int member = f.enum_value(text);
    if (member < 0) throw Failure{fmt::format("field \"{}\": \"{}\" is not a member name", f.name, text)};
    return member;
  }
  if (f.kind == FieldKind::Record || f.kind == FieldKind::List)
    throw Failure{fmt::format("{} holds a {}: write one of its parts", f.name, to_string(f.kind))};
  Value v;
  std::string e;
  if (!parse_value(text, f.kind, v, e)) throw Failure{fmt::format("field \"{}\": {}", f.name, e)};
  return v;
}

}  // namespace wy::scenario
