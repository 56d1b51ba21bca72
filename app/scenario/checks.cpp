// What the check lines read, and how a check that does not hold is told.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/grammar.h"
#include "app/scenario/targets.h"
#include "platform/animation/animator.h"
#include "platform/net/network_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace wy::scenario {
namespace {

// An object reference as a script names it: by path when the script writes one, else by name.
std::string object_text(const SceneObject* o, const std::string& expected) {
  if (!o) return "none";
  return expected.starts_with("/") ? o->path() : o->name();
}

// A label's text, or that of the first label below a button.
std::string text_of(SceneObject& o) {
  if (auto* l = o.get_component<Label>()) return l->text;
  if (auto* r = o.get_component<RichLabel>()) return r->text;
  if (auto* l = o.get_component_in_children<Label>(true)) return l->text;
  if (auto* r = o.get_component_in_children<RichLabel>(true)) return r->text;
  throw Failure{fmt::format("{} has no label", o.path())};
}

}  // namespace

void Executor::expect(const Command& c) {
  if (const ExpectForm* f = expect_form(c.args[0])) return (this->*(f->run))(c);
  expect_subject(c);
}

void Executor::expect_log(const Command& c) {
  const auto& a = c.args;
  if (a[1].text == "count" && !a[1].quoted) return expect_log_count(c);
  const bool want = a[1].text == "contains";
  const bool has = session_->world(c.client).log().contains(a[2].text);
  if (has != want)
    throw Failure{fmt::format("client {}: expected the log {} \"{}\", found {}", c.client, want ? "to contain" : "to lack",
                              a[2].text, has ? "it" : "no such line")};
}

void Executor::expect_calls(const Command& c) {
  const auto& a = c.args;
  const bool sent = a[0].text == "sent";
  const Op op = a.size() == 4 ? *parse_op(a[2].text) : Op::eq;
  const int want = *parse_int(a.back().text);
  expect_holds(c, fmt::format("calls \"{}\" {}", a[1].text, a[0].text), session_->count_calls(c.client, sent, a[1].text), op, want);
}

// Active objects with the tag or the name, as the game's own lookups see them.
void Executor::expect_count(const Command& c) {
  const auto& a = c.args;
  Target t;
  std::string e;
  parse_target(a[1].text, t, e);
  World& w = session_->world(c.client);
  int n = 0;
  if (t.kind == Target::Kind::tag) {
    n = static_cast<int>(w.find_all_with_tag(t.key).size());
  } else {
    for (SceneObject* r : w.roots())
      r->visit([&](SceneObject& o) { n += o.active_in_hierarchy() && o.name() == t.key; });
  }
  expect_holds(c, fmt::format("count {}", a[1].text), n, *parse_op(a[2].text), *parse_int(a[3].text));
}

void Executor::expect_reached(const Command& c) {
  const auto& a = c.args;
  SceneObject& o = object(c.client, a[1].text);
  const Op op = a.size() == 4 ? *parse_op(a[2].text) : Op::eq;
  const int want = *parse_int(a.back().text);
  const auto it = reached_.find({c.client, o.path()});
  expect_holds(c, fmt::format("presses of {} that reached it", o.path()), it == reached_.end() ? 0 : it->second, op, want);
}

// `TARGET.property OP VALUE` or `TARGET:Component.field OP VALUE`: read, then compare with the
// VALUE read as the kind of what was found, or with a remembered value.
void Executor::expect_subject(const Command& c) {
  const auto& a = c.args;
  Subject s;
  std::string e;
  parse_subject(a[0].text, s, e);
  const Op op = *parse_op(a[1].text);
  const std::string text = value_text(a, 2);
  Reading r = read_subject(c.client, s, text);
  if (const Value* kept = remembered(a, 2)) r.want = *kept;
  if (r.want.index() == 0 && !parse_value(text, r.kind, r.want, e)) throw Failure{e};
  expect_holds(c, a[0].text, r.found, op, r.want);
}

// `remember C NAME SUBJECT` keeps what `expect C SUBJECT ...` would read now.
void Executor::remember(const Command& c) {
  Subject s;
  std::string e;
  parse_subject(c.args[1].text, s, e);
  Reading r = read_subject(c.client, s, "");
  remembered_[c.args[0].text] = r.found;
  if (session_->tracing())
    session_->trace(c.client, fmt::format("remembered ${} = {}", c.args[0].text, format_value(r.found)));
}

// The value a lone `$NAME` from `first` on stands for; none when the rest of the line is not one.
const Value* Executor::remembered(const std::vector<Token>& args, size_t first) const {
  if (args.size() != first + 1 || args[first].quoted || !args[first].text.starts_with("$")) return nullptr;
  const auto it = remembered_.find(args[first].text.substr(1));
  // The parser refuses names no earlier line remembers.
  return it == remembered_.end() ? nullptr : &it->second;
}

Executor::Reading Executor::read_subject(int client, const Subject& s, const std::string& text) {
  std::string e;
  SceneObject* o = session_->resolve(client, s.target, e);
  if (s.prop == Subject::Prop::exists) return Reading{o != nullptr, FieldKind::Bool, {}};
  if (s.prop == Subject::Prop::component_exists) {
    const TypeInfo* type = TypeRegistry::instance().find(s.component);
    if (!type) throw Failure{fmt::format("no component type \"{}\" is registered", s.component)};
    // A missing object carries nothing.
    return Reading{o != nullptr && o->get_component(*type) != nullptr, FieldKind::Bool, {}};
  }
  if (!o) throw Failure{e};
  return s.prop == Subject::Prop::field ? read_field(client, *o, s, text) : read_property(client, *o, s, text);
}

Executor::Reading Executor::read_property(int client, SceneObject& o, const Subject& s, const std::string& text) {
  Reading r;
  switch (s.prop) {
    case Subject::Prop::exists:
    case Subject::Prop::component_exists:
    case Subject::Prop::field: break;
    case Subject::Prop::active: r.found = o.active_self(); r.kind = FieldKind::Bool; break;
    case Subject::Prop::active_in_hierarchy: r.found = o.active_in_hierarchy(); r.kind = FieldKind::Bool; break;
    case Subject::Prop::tag: r.found = o.tag(); break;
    case Subject::Prop::name: r.found = o.name(); break;
    case Subject::Prop::layer: {
      r.found = o.layer();
      r.kind = FieldKind::Int;
      if (!parse_int(text)) {
        const int named = session_->world(client).layer_from_name(text);
        if (named < 0) throw Failure{fmt::format("no layer named \"{}\"", text)};
        r.want = named;
      }
      break;
    }
    case Subject::Prop::parent: r.found = reference_text(client, o.parent(), text); break;
    case Subject::Prop::position: r.found = o.position(); r.kind = FieldKind::Vec3; break;
    case Subject::Prop::rotation: r.found = o.rotation(); r.kind = FieldKind::Quat; break;
    case Subject::Prop::local_position: r.found = o.local_position(); r.kind = FieldKind::Vec3; break;
    case Subject::Prop::local_rotation: r.found = o.local_rotation(); r.kind = FieldKind::Quat; break;
    case Subject::Prop::scale: r.found = o.local_scale(); r.kind = FieldKind::Vec3; break;
    case Subject::Prop::text: r.found = text_of(o); break;
    case Subject::Prop::material: return read_material(o, s);
    case Subject::Prop::reachable: {
      auto* b = o.get_component<Button>();
      if (!b) throw Failure{fmt::format("{} has no Button", o.path())};
      r.found = b->reachable();
      r.kind = FieldKind::Bool;
      break;
    }
    case Subject::Prop::anim: return read_anim(o, s.field);
    case Subject::Prop::owner: {
      auto* v = o.get_component<NetworkView>();
      if (!v) throw Failure{fmt::format("{} has no NetworkView", o.path())};
      r.found = v->owner_actor();
      r.kind = FieldKind::Int;
      break;
    }
  }
  return r;
}

Executor::Reading Executor::read_anim(SceneObject& o, const std::string& name) {
  auto* a = o.get_component<Animator>();
  if (!a) throw Failure{fmt::format("{} has no Animator", o.path())};
  const std::optional<AnimParamKind> kind = a->parameter_kind(name);
  if (!kind) throw Failure{fmt::format("the Animator of {} has no parameter \"{}\"", o.path(), name)};
  switch (*kind) {
    case AnimParamKind::number: return Reading{a->get_float(name), FieldKind::Float, {}};
    case AnimParamKind::integer: return Reading{a->get_integer(name), FieldKind::Int, {}};
    case AnimParamKind::boolean: return Reading{a->get_bool(name), FieldKind::Bool, {}};
    case AnimParamKind::trigger: return Reading{a->get_trigger(name), FieldKind::Bool, {}};
  }
  return Reading{};
}

// A declared field through reflection, or one element or the length of a list field, or a
// member of a record.
Executor::Reading Executor::read_field(int client, SceneObject& o, const Subject& s, const std::string& text) {
  Component& comp = component(o, s.component);
  if (is_enabled_flag(comp, s.field)) return Reading{comp.enabled(), FieldKind::Bool, {}};
  const FieldInfo& f = field(comp, s.field);
  Value v = f.get(comp);
  const Located at = locate(v, f, s);
  if (at.shape.kind == FieldKind::List) {
    if (s.count) return Reading{static_cast<int>(std::get<ValueList>(*at.value).size()), FieldKind::Int, {}};
    throw Failure{fmt::format("{} is a list: compare one element ({}[i]) or its length ({}.count)", at.path, s.field, s.field)};
  }
  if (s.count) throw Failure{fmt::format("{} is not a list ([i] and .count read lists)", at.path)};
  if (at.shape.kind == FieldKind::Record) throw Failure{fmt::format("{} is a record: compare one member ({}.member)", at.path, at.path)};
  return script_reading(client, std::move(*at.value), at.shape, text);
}

// A field value as the script compares it: references by the text of their target,
// templates by resource name, enumerations by member name unless VALUE is a number.
Executor::Reading Executor::script_reading(int client, Value v, const FieldShape& shape, const std::string& text) {
  const FieldKind kind = shape.kind;
  if (kind == FieldKind::Object || kind == FieldKind::Component) {
    const SceneObject* target = nullptr;
    if (auto* ref = std::get_if<ObjectRef>(&v)) target = ref->get();
    if (auto* ref = std::get_if<ComponentRef>(&v)) target = ref->get() ? &ref->get()->object() : nullptr;
    return Reading{reference_text(client, target, text), FieldKind::String, {}};
  }
  if (kind == FieldKind::Template) {
    const auto& t = std::get<TemplateRef>(v);
    return Reading{t.empty() ? std::string("none") : t.resource, FieldKind::String, {}};
  }
  if (const auto* i = std::get_if<int>(&v); i && !shape.enum_names.empty() && !parse_int(text)) {
    const bool named = *i >= 0 && static_cast<size_t>(*i) < shape.enum_names.size();
    return Reading{named ? std::string(shape.enum_names[static_cast<size_t>(*i)]) : std::to_string(*i), FieldKind::String, {}};
  }
  return Reading{std::move(v), kind, {}};
}

// A reference as a check sees it: compared by name, by path for a VALUE starting with `/`,
// and by identity for a VALUE that is a player target (`@player2/player/Camera/headtarget`),
// which tells apart same-named objects of different players.
std::string Executor::reference_text(int client, const SceneObject* found, const std::string& expected) {
  if (!expected.starts_with("@")) return object_text(found, expected);
  const SceneObject& want = object(client, expected);
  if (found == &want) return expected;
  return found ? found->path() : "none";
}

void Executor::expect_holds(const Command& c, const std::string& subject, const Value& found, Op op, const Value& expected) {
  bool holds = false;
  std::string e;
  if (!compare(found, op, expected, tolerance_, holds, e)) throw Failure{e};
  if (!holds)
    throw Failure{fmt::format("client {}: expected {} {} {}, found {}", c.client, subject, to_string(op), format_value(expected),
                              format_value(found))};
}

}  // namespace wy::scenario
