#include "app/scenario/targets.h"

#include <array>
#include <fmt/format.h>

#include "app/scenario/values.h"

namespace wy::scenario {

bool parse_target(std::string_view t, Target& out, std::string& error) {
  out = Target{};
  out.text = std::string(t);
  if (t.empty()) {
    error = "empty target";
    return false;
  }
  auto rest = t.substr(1);
  switch (t.front()) {
    case '#':
      out.kind = Target::Kind::tag;
      break;
    case '/':
      out.kind = Target::Kind::path;
      rest = t;
      break;
    case ':':
      out.kind = Target::Kind::component;
      break;
    case '@': {
      out.kind = Target::Kind::player;
      if (!rest.starts_with("player")) {
        error = fmt::format("unknown target \"{}\" (known: @player, @player1 to @player4)", t);
        return false;
      }
      auto n = rest.substr(6);
      // `@playerN/a/b`: an object below that player object.
      if (const size_t slash = n.find('/'); slash != std::string_view::npos) {
        out.key = std::string(n.substr(slash + 1));
        n = n.substr(0, slash);
        if (out.key.empty() || out.key.ends_with('/')) {
          error = fmt::format("target \"{}\" names nothing below the player", t);
          return false;
        }
      }
      if (!n.empty()) {
        auto c = parse_int(n);
        if (!c || *c < 1) {
          error = fmt::format("unknown target \"{}\" (known: @player, @player1 to @player4)", t);
          return false;
        }
        out.player = *c;
      }
      return true;
    }
    default:
      out.kind = Target::Kind::name;
      rest = t;
  }
  if (rest.empty() || rest == "/") {
    error = fmt::format("target \"{}\" names nothing", t);
    return false;
  }
  out.key = std::string(rest);
  return true;
}

namespace {

struct PropName {
  std::string_view name;
  Subject::Prop prop;
};
constexpr std::array kProps{
    PropName{"exists", Subject::Prop::exists},
    PropName{"active", Subject::Prop::active},
    PropName{"active_in_hierarchy", Subject::Prop::active_in_hierarchy},
    PropName{"tag", Subject::Prop::tag},
    PropName{"name", Subject::Prop::name},
    PropName{"layer", Subject::Prop::layer},
    PropName{"parent", Subject::Prop::parent},
    PropName{"position", Subject::Prop::position},
    PropName{"rotation", Subject::Prop::rotation},
    PropName{"text", Subject::Prop::text},
    PropName{"reachable", Subject::Prop::reachable},
};

std::string known_props() {
  std::string s;
  for (auto& p : kProps) s += fmt::format("{}.{}", s.empty() ? "" : ", ", p.name);
  return s + ", :Component.field";
}

// Where the component part starts: the first ':' after the target (a `:Component` target
// has its own leading one).
size_t component_colon(std::string_view t) { return t.find(':', t.starts_with(":") ? 1 : 0); }

}  // namespace

bool parse_field_subject(std::string_view t, Subject& out, std::string& error) {
  const size_t colon = component_colon(t);
  if (colon == std::string_view::npos) {
    error = fmt::format("\"{}\": expected TARGET:Component.field", t);
    return false;
  }
  const auto member = t.substr(colon + 1);
  const size_t dot = member.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) {
    error = fmt::format("\"{}\": expected TARGET:Component.field", t);
    return false;
  }
  if (!parse_target(t.substr(0, colon), out.target, error)) return false;
  out.component = std::string(member.substr(0, dot));
  out.field = std::string(member.substr(dot + 1));
  // `.exists` asks whether the object carries the component at all.
  out.prop = out.field == "exists" ? Subject::Prop::component_exists : Subject::Prop::field;
  return true;
}

bool parse_subject(std::string_view t, Subject& out, std::string& error) {
  out = Subject{};
  if (component_colon(t) != std::string_view::npos) return parse_field_subject(t, out, error);
  const size_t dot = t.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    error = fmt::format("\"{}\": expected TARGET.property ({})", t, known_props());
    return false;
  }
  const auto name = t.substr(dot + 1);
  for (auto& p : kProps)
    if (p.name == name) {
      out.prop = p.prop;
      return parse_target(t.substr(0, dot), out.target, error);
    }
  // `:Component.field` reads the field of the first object carrying that component.
  if (t.starts_with(":")) {
    if (!parse_target(t.substr(0, dot), out.target, error)) return false;
    out.prop = Subject::Prop::field;
    out.component = out.target.key;
    out.field = std::string(name);
    return true;
  }
  error = fmt::format("unknown property \".{}\" (known: {})", name, known_props());
  return false;
}

}  // namespace wy::scenario
