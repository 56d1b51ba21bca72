#include "app/scenario/runner.h"

#include <fmt/format.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/runner.h"
#include "app/scenario/session.h"
#include "app/scenario/targets.h"
#include "app/scenario/values.h"
#include "platform/input/input.h"
#include "platform/input/keys.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/label.h"

namespace wy::scenario {

void register_scenario_types() { app::register_all_types(); }

namespace {

constexpr float kDefaultTolerance = 1e-3f;

// A command failed: an error in the script or the world, or a check that does not hold.
struct Failure {
  std::string message;
};

// The rest of the line from `first`, as one value: a lone quoted word exactly, else the words
// joined by single blanks.
std::string value_text(const std::vector<Token>& args, size_t first) {
  if (args.size() == first + 1) return args[first].text;
  std::string s;
  for (size_t i = first; i < args.size(); ++i) s += (i > first ? " " : "") + args[i].text;
  return s;
}

Arg parse_arg(const Token& t) {
  if (!t.quoted) {
    if (auto i = parse_int(t.text)) return *i;
    if (auto f = parse_float(t.text)) return *f;
  }
  return t.text;
}

// An object reference as a script names it: by path when the script writes one, else by name.
std::string object_text(const SceneObject* o, const std::string& expected) {
  if (!o) return "none";
  return expected.starts_with("/") ? o->path() : o->name();
}

class Executor {
 public:
  Executor(const Script& s, const std::filesystem::path& dir, const RunSettings& rs)
      : script_(s), dir_(dir), settings_(rs) {}

  RunResult run() {
    RunResult r;
    SessionConfig config;
    const Command* at = nullptr;
    try {
      for (const Command& c : script_.commands)
        if (c.phase == Phase::setup) {
          at = &c;
          apply_setup(c, config);
        }
      at = nullptr;
      if (config.project.empty())
        config.project = settings_.default_project.empty() ? app::found_project() : settings_.default_project;
      Session::Trace trace;
      if (settings_.trace && settings_.out) trace = settings_.out;
      session_ = std::make_unique<Session>(config, trace);
      std::string error;
      if (!session_->start(error)) throw Failure{"set-up: " + error};
      for (const Command& c : script_.commands) {
        if (c.phase == Phase::setup) continue;
        at = &c;
        if (c.phase == Phase::check) {
          check(c);
          ++r.checks;
        } else {
          act(c);
        }
      }
      r.passed = true;
    } catch (const Failure& f) {
      r.message = at ? fmt::format("{}:{}: {}\n  {}", script_.file, at->line, f.message, trim(at->source))
                     : fmt::format("{}: {}", script_.file, f.message);
      if (at && at->client && session_) r.message += log_tail(at->client);
    }
    if (session_) {
      r.frames = session_->frame();
      for (int c = 1; c <= session_->clients(); ++c) r.hook_errors += session_->world(c).hook_errors();
    }
    return r;
  }

 private:
  static std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? s : s.substr(a);
  }

  std::string log_tail(int client) {
    const auto& lines = session_->world(client).log().lines();
    std::vector<const LogLine*> picked;
    for (auto it = lines.rbegin(); it != lines.rend() && picked.size() < 8; ++it)
      if (it->level >= LogLevel::warning) picked.push_back(&*it);
    if (picked.empty()) return {};
    std::string s = fmt::format("\n  latest warnings of client {}:", client);
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) s += "\n    " + (*it)->text;
    return s;
  }

  void apply_setup(const Command& c, SessionConfig& cfg) {
    const auto& a = c.args;
    if (c.verb == "room") {
      cfg.offline = false;
      cfg.clients = *parse_int(a[0].text);
    } else if (c.verb == "offline") {
      cfg.offline = true;
      cfg.clients = 1;
    } else if (c.verb == "seed") {
      cfg.seed = static_cast<uint64_t>(*parse_int(a[0].text));
    } else if (c.verb == "dt") {
      cfg.dt = *parse_float(a[0].text);
    } else if (c.verb == "pref") {
      cfg.prefs.push_back({c.client, a[0].text, a[1].text, a[2].text});
    } else if (c.verb == "project") {
      std::filesystem::path p = a[0].text;
      cfg.project = p.is_absolute() ? p : dir_ / p;
    } else if (c.verb == "scene") {
      cfg.scene = a[0].text;
    } else if (c.verb == "character") {
      cfg.character = a[0].text;
    } else if (c.verb == "spawn") {
      for (const Token& t : a) {
        Target tg;
        std::string e;
        parse_target(t.text, tg, e);
        cfg.spawns.push_back(tg);
      }
    }
  }

  SceneObject& object(int client, const std::string& text) {
    Target t;
    std::string e;
    if (!parse_target(text, t, e)) throw Failure{e};
    SceneObject* o = session_->resolve(client, t, e);
    if (!o) throw Failure{e};
    return *o;
  }

  Component& component(SceneObject& o, const std::string& type_name) {
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) throw Failure{fmt::format("no component type \"{}\" is registered", type_name)};
    Component* c = o.get_component(*type);
    if (!c) throw Failure{fmt::format("{} has no {}", o.path(), type_name)};
    return *c;
  }

  // `.enabled` is the component's own flag unless its type declares a field of that name.
  static bool is_enabled_flag(const Component& c, const std::string& name) {
    return name == "enabled" && !c.type().field(name);
  }

  static const FieldInfo& field(const Component& c, const std::string& name) {
    if (const FieldInfo* f = c.type().field(name)) return *f;
    std::string known;
    for (const auto& f : c.type().fields()) known += (known.empty() ? "" : ", ") + f.name;
    throw Failure{fmt::format("{} declares no field \"{}\" (declared: {})", c.type().name(), name,
                              known.empty() ? "none" : known)};
  }

  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      session_->step(1);
      settle_presses();
    }
  }

  // Presses take effect in the next input pass; one that found no button is an error of the
  // line that asked for it.
  void settle_presses() {
    for (auto it = presses_.begin(); it != presses_.end();) {
      if (!it->ticket->applied) {
        ++it;
        continue;
      }
      if (!it->ticket->found) throw Failure{fmt::format("line {}: no button {} reached the interface of client {}", it->line, it->what, it->client)};
      if (it->ticket->reached) ++reached_[{it->client, it->path}];
      else if (session_->tracing())
        session_->trace(it->client, fmt::format("press of {} did not reach the button", it->what));
      it = presses_.erase(it);
    }
  }

  Input& input(int c) { return session_->world(c).get<Input>(); }

  void act(const Command& c) {
    const auto& a = c.args;
    const int cl = c.client;
    if (c.verb == "frames") {
      step(*parse_int(a[0].text));
    } else if (c.verb == "tolerance") {
      tolerance_ = *parse_float(a[0].text);
    } else if (c.verb == "aim") {
      SceneObject& target = object(cl, a[0].text);
      std::string e;
      if (!session_->aim(cl, target, a.size() > 1 ? *parse_float(a[1].text) : 1.5f, e)) throw Failure{e};
    } else if (c.verb == "press") {
      SceneObject& o = object(cl, a[0].text);
      auto* button = o.get_component<Button>();
      if (!button) throw Failure{fmt::format("{} has no Button", o.path())};
      // The very button the target names: a same-named one elsewhere must not take it.
      UiFind which = UiFind::exactly(o);
      if (session_->tracing() && !button->reachable())
        session_->trace(cl, fmt::format("pressing {}, which does not take presses now: {}", o.path(), button->why_unreachable()));
      presses_.push_back({c.line, cl, which.describe(), o.path(), input(cl).inject().press_button(which)});
    } else if (c.verb == "pointer-down" || c.verb == "pointer-up") {
      SceneObject& o = object(cl, a[0].text);
      const Vec2 at = screen_rect_of(o).centre();
      input(cl).inject().pointer_move(at);
      if (c.verb == "pointer-down") input(cl).inject().pointer_down(0, at);
      else input(cl).inject().pointer_up(0);
    } else if (c.verb == "joystick") {
      auto* stick = session_->world(cl).find_component<Joystick>();
      if (!stick) throw Failure{fmt::format("client {} shows no joystick", cl)};
      input(cl).inject().joystick(UiFind::name(stick->object().name()), *parse_float(a[0].text), *parse_float(a[1].text));
    } else if (c.verb == "key") {
      const KeyCode k = *key_from_name(a[0].text);
      if (a[1].text == "down") input(cl).inject().key_down(k);
      else input(cl).inject().key_up(k);
    } else if (c.verb == "leave") {
      if (!session_->net(cl).leave_room()) throw Failure{fmt::format("client {} could not leave the room", cl)};
    } else if (c.verb == "focus") {
      input(cl).inject().focus(*parse_bool(a[0].text));
    } else if (c.verb == "pause") {
      input(cl).inject().pause(*parse_bool(a[0].text));
    } else if (c.verb == "set") {
      set_field(c);
    } else if (c.verb == "forge") {
      SceneObject& o = object(cl, a[0].text);
      auto* view = o.get_component<NetworkView>();
      if (!view) throw Failure{fmt::format("{} has no NetworkView", o.path())};
      std::string e;
      if (!session_->forge(cl, *view, a[1].text, a.size() > 2 ? parse_arg(a[2]) : Arg{}, e)) throw Failure{e};
    } else {
      throw Failure{fmt::format("\"{}\" is not an action", c.verb)};
    }
  }

  // A script value for a field of any kind: references name their target.
  Value field_value(int client, const FieldInfo& f, const std::string& text) {
    Value v;
    std::string e;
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
    if (!parse_value(text, f.kind, v, e)) throw Failure{fmt::format("field \"{}\": {}", f.name, e)};
    return v;
  }

  // A reference as a check sees it: compared by name, by path for a VALUE starting with `/`,
  // and by identity for a VALUE that is a player target (`@player2/player/Camera/headtarget`),
  // which tells apart same-named objects of different players.
  std::string reference_text(int client, const SceneObject* found, const std::string& expected) {
    if (!expected.starts_with("@")) return object_text(found, expected);
    Target t;
    std::string e;
    if (!parse_target(expected, t, e)) throw Failure{e};
    SceneObject* want = session_->resolve(client, t, e);
    if (!want) throw Failure{e};
    if (found == want) return expected;
    return found ? found->path() : "none";
  }

  void set_field(const Command& c) {
    Subject s;
    std::string e;
    const std::string& t = c.args[0].text;
    if (t.find(':', t.starts_with(":") ? 1 : 0) == std::string::npos) {
      parse_subject(t, s, e);
      SceneObject* o = session_->resolve(c.client, s.target, e);
      if (!o) throw Failure{e};
      const std::string v = value_text(c.args, 1);
      if (s.prop == Subject::Prop::tag) o->set_tag(v);
      else if (s.prop == Subject::Prop::name) o->set_name(v);
      else o->set_active(*parse_bool(v));
      return;
    }
    parse_field_subject(t, s, e);
    SceneObject* o = session_->resolve(c.client, s.target, e);
    if (!o) throw Failure{e};
    Component& comp = component(*o, s.component);
    if (is_enabled_flag(comp, s.field)) {
      Value v;
      std::string e2;
      if (!parse_value(value_text(c.args, 1), FieldKind::Bool, v, e2)) throw Failure{e2};
      comp.set_enabled(std::get<bool>(v));
      return;
    }
    const FieldInfo& f = field(comp, s.field);
    const Value v = field_value(c.client, f, value_text(c.args, 1));
    if (!f.set(comp, v)) throw Failure{fmt::format("{}.{} does not take {}", s.component, s.field, format_value(v))};
  }

  void expect_holds(const Command& c, const std::string& subject, const Value& found, Op op, const Value& expected) {
    bool holds = false;
    std::string e;
    if (!compare(found, op, expected, tolerance_, holds, e)) throw Failure{e};
    if (!holds)
      throw Failure{fmt::format("client {}: expected {} {} {}, found {}", c.client, subject, to_string(op),
                                format_value(expected), format_value(found))};
  }

  void check(const Command& c) {
    const auto& a = c.args;
    World& w = session_->world(c.client);
    if (a[0].text == "log" && !a[0].quoted) {
      const bool want = a[1].text == "contains";
      const bool has = w.log().contains(a[2].text);
      if (has != want)
        throw Failure{fmt::format("client {}: expected the log {} \"{}\", found {}", c.client, want ? "to contain" : "to lack",
                                  a[2].text, has ? "it" : "no such line")};
      return;
    }
    if ((a[0].text == "sent" || a[0].text == "received") && !a[0].quoted) {
      const bool sent = a[0].text == "sent";
      const Op op = a.size() == 4 ? *parse_op(a[2].text) : Op::eq;
      const int want = *parse_int(a.back().text);
      expect_holds(c, fmt::format("calls \"{}\" {}", a[1].text, a[0].text), session_->count_calls(c.client, sent, a[1].text), op, want);
      return;
    }
    if (a[0].text == "reached" && !a[0].quoted) {
      SceneObject& o = object(c.client, a[1].text);
      const Op op = a.size() == 4 ? *parse_op(a[2].text) : Op::eq;
      const int want = *parse_int(a.back().text);
      const auto it = reached_.find({c.client, o.path()});
      expect_holds(c, fmt::format("presses of {} that reached it", o.path()), it == reached_.end() ? 0 : it->second, op, want);
      return;
    }
    Subject s;
    std::string e;
    parse_subject(a[0].text, s, e);
    const Op op = *parse_op(a[1].text);
    const std::string text = value_text(a, 2);
    SceneObject* o = session_->resolve(c.client, s.target, e);
    if (s.prop == Subject::Prop::exists) {
      Value want;
      if (!parse_value(text, FieldKind::Bool, want, e)) throw Failure{e};
      expect_holds(c, a[0].text, o != nullptr, op, want);
      return;
    }
    if (!o) throw Failure{e};
    Value found, want;
    FieldKind kind = FieldKind::String;
    switch (s.prop) {
      case Subject::Prop::exists: break;
      case Subject::Prop::active: found = o->active_self(); kind = FieldKind::Bool; break;
      case Subject::Prop::active_in_hierarchy: found = o->active_in_hierarchy(); kind = FieldKind::Bool; break;
      case Subject::Prop::tag: found = o->tag(); break;
      case Subject::Prop::name: found = o->name(); break;
      case Subject::Prop::layer: {
        found = o->layer();
        kind = FieldKind::Int;
        if (!parse_int(text)) {
          const int named = w.layer_from_name(text);
          if (named < 0) throw Failure{fmt::format("no layer named \"{}\"", text)};
          want = named;
        }
        break;
      }
      case Subject::Prop::parent: found = reference_text(c.client, o->parent(), text); break;
      case Subject::Prop::position: found = o->position(); kind = FieldKind::Vec3; break;
      case Subject::Prop::text: found = text_of(*o); break;
      case Subject::Prop::reachable: {
        auto* b = o->get_component<Button>();
        if (!b) throw Failure{fmt::format("{} has no Button", o->path())};
        found = b->reachable();
        kind = FieldKind::Bool;
        break;
      }
      case Subject::Prop::field: {
        Component& comp = component(*o, s.component);
        if (is_enabled_flag(comp, s.field)) {
          found = comp.enabled();
          kind = FieldKind::Bool;
          break;
        }
        const FieldInfo& f = field(comp, s.field);
        found = f.get(comp);
        kind = f.kind;
        if (kind == FieldKind::Object || kind == FieldKind::Component) {
          const SceneObject* target = nullptr;
          if (auto* r = std::get_if<ObjectRef>(&found)) target = r->get();
          if (auto* r = std::get_if<ComponentRef>(&found)) target = r->get() ? &r->get()->object() : nullptr;
          found = reference_text(c.client, target, text);
          kind = FieldKind::String;
        } else if (kind == FieldKind::Template) {
          const auto& t = std::get<TemplateRef>(found);
          found = t.empty() ? std::string("none") : t.resource;
          kind = FieldKind::String;
        } else if (kind == FieldKind::List) {
          throw Failure{fmt::format("{}.{} is a list; lists are not compared", s.component, s.field)};
        }
        break;
      }
    }
    if (want.index() == 0 && !parse_value(text, kind, want, e)) throw Failure{e};
    expect_holds(c, a[0].text, found, op, want);
  }

  // A label's text, or that of the first label below a button.
  static std::string text_of(SceneObject& o) {
    if (auto* l = o.get_component<Label>()) return l->text;
    if (auto* r = o.get_component<RichLabel>()) return r->text;
    if (auto* l = o.get_component_in_children<Label>(true)) return l->text;
    if (auto* r = o.get_component_in_children<RichLabel>(true)) return r->text;
    throw Failure{fmt::format("{} has no label", o.path())};
  }

  struct Press {
    int line;
    int client;
    std::string what;
    std::string path;
    InputTicket ticket;
  };

  const Script& script_;
  std::filesystem::path dir_;
  const RunSettings& settings_;
  std::unique_ptr<Session> session_;
  std::vector<Press> presses_;
  std::map<std::pair<int, std::string>, int> reached_;  // presses that reached, by client and button path
  float tolerance_ = kDefaultTolerance;
};

}  // namespace

RunResult run_script(const Script& script, const std::filesystem::path& dir, const RunSettings& settings) {
  register_scenario_types();
  return Executor(script, dir, settings).run();
}

RunResult run_file(const std::filesystem::path& file, const RunSettings& settings) {
  RunResult r;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.message = fmt::format("{}: cannot be read", file.string());
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  ParseResult parsed = parse_script(ss.str(), file.string());
  if (!parsed.script) {
    for (const auto& e : parsed.errors)
      r.message += e.line ? fmt::format("{}:{}: {}\n", file.string(), e.line, e.message)
                          : fmt::format("{}: {}\n", file.string(), e.message);
    if (!r.message.empty()) r.message.pop_back();
    return r;
  }
  return run_script(*parsed.script, file.parent_path(), settings);
}

}  // namespace wy::scenario
