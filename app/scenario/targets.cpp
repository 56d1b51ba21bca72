/*
 * Takes script text apart into a Target (which object) and a Subject (what to read of it), without
 * looking anything up in a scene. parse_subject routes a text by its shape: a component colon, a
 * material index, a leading colon, an animation parameter, or else the property after the last
 * dot. Each route cuts off the object part for parse_target and puts the rest into the Subject's
 * own fields. On failure the functions return false with a message in `error`, and `out` may
 * already be partly filled.
 */
#include "app/scenario/targets.h"

#include <array>
#include <fmt/format.h>

#include "app/scenario/values.h"

namespace wy::scenario {

// The first character picks the kind, and a text without a known prefix is a plain name. `#` and
// `:` are dropped from the key, while a path keeps its leading slash: "#wheel" gives the key
// "wheel", "/a/b" stays "/a/b".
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
    // Players return from inside this case, because "@player" alone is complete with an empty key,
    // which the check after the switch would refuse.
    case '@': {
      out.kind = Target::Kind::player;
      if (!rest.starts_with("player")) {
        error = fmt::format("unknown target \"{}\" (known: @player, @player1 to @player4)", t);
        return false;
      }
      // Skips the six letters of "player". "@player2/hand/cup" leaves "2/hand/cup", which splits
      // into the key "hand/cup" and the number 2.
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
      // With no number, `player` keeps the 0 set by the reset at the top, meaning the client's own
      // player.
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
  // Catches a lone prefix such as "#", whose rest is empty, and the bare path "/", whose rest
  // still holds the slash.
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
// Both property lookups in parse_subject and the list in known_props read this table, so an entry
// added here is parsed and shown in error messages alike. Properties with a syntax of their own
// (field, component_exists, anim, material) are set by their parsers instead.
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
    PropName{"local_position", Subject::Prop::local_position},
    PropName{"local_rotation", Subject::Prop::local_rotation},
    PropName{"text", Subject::Prop::text},
    PropName{"reachable", Subject::Prop::reachable},
    PropName{"owner", Subject::Prop::owner},
    PropName{"scale", Subject::Prop::scale},
};
constexpr std::string_view kAnimProp = ".anim.";

std::string known_props() {
  std::string s;
  for (auto& p : kProps) s += fmt::format("{}.{}", s.empty() ? "" : ", ", p.name);
  return s + ", .anim.NAME, :Component.field";
}

// Where the component part starts: the first ':' after the target (a `:Component` target
// has its own leading one).
size_t component_colon(std::string_view t) { return t.find(':', t.starts_with(":") ? 1 : 0); }

// The field part after `Component.`: `name`, `name[i]`, then `.member`s of records, and
// `.count` last for a list.
bool parse_field_name(std::string_view whole, std::string_view f, Subject& out, std::string& error) {
  // Reset here as well, since parse_field_subject can be called directly with a Subject that still
  // holds an earlier result.
  out.index = -1;
  out.count = false;
  out.members.clear();
  auto bad = [&] {
    error = fmt::format("\"{}\": expected TARGET:Component.field, field[INDEX], field.member or field.count", whole);
    return false;
  };
  // Taken off before the members are split, or "count" would end up as the last member. A field
  // simply called "count" has no dot before it and stays a field name.
  if (f.ends_with(".count")) {
    out.count = true;
    f.remove_suffix(6);
  }
  // Cuts at the first dot or bracket: "slots[2].part.id" gives the field "slots" and the rest
  // "[2].part.id", from which come index 2 and the members "part" and "id".
  const size_t end = f.find_first_of(".[");
  std::string_view rest = end == std::string_view::npos ? std::string_view() : f.substr(end);
  f = f.substr(0, end);
  if (rest.starts_with("[")) {
    const size_t close = rest.find(']');
    const auto index = close == std::string_view::npos ? std::nullopt : parse_int(rest.substr(1, close - 1));
    // Negative numbers are refused because -1 in `index` means that no element was asked for.
    if (!index || *index < 0) {
      error = fmt::format("\"{}\": expected field[INDEX] with a whole number from 0", whole);
      return false;
    }
    out.index = *index;
    rest = rest.substr(close + 1);
  }
  // Each pass starts on a dot and ends at the next one. An empty member catches "a..b" and a
  // trailing dot, and a bracket here means an index after a member, which the syntax does not
  // have.
  while (rest.starts_with(".")) {
    rest.remove_prefix(1);
    const size_t next = rest.find('.');
    const std::string_view member = rest.substr(0, next);
    if (member.empty() || member.find_first_of("[]") != std::string_view::npos) return bad();
    out.members.emplace_back(member);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
  }
  // Whatever is left in `rest` followed the index without a dot, as in "a[1]x" or a second index
  // "a[1][2]".
  if (f.empty() || !rest.empty() || f.find_first_of(".[]") != std::string_view::npos) return bad();
  out.field = std::string(f);
  return true;
}

// `TARGET.material[i].name|color|emission|texture`: one material of the object's renderer.
constexpr std::string_view kMaterialMembers[] = {"name", "color", "emission", "texture"};
bool parse_material_subject(std::string_view t, size_t at, Subject& out, std::string& error) {
  // The 10 is the length of ".material[". For "#car.material[1].color", `at` is 4 and the rest is
  // "1].color", giving index 1 and the member ".color".
  std::string_view rest = t.substr(at + 10);  // after ".material["
  const size_t close = rest.find(']');
  int index = -1;
  if (close != std::string_view::npos)
    if (const auto i = parse_int(rest.substr(0, close))) index = *i;
  const std::string_view member = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
  bool known = false;
  // Compared with its leading dot, so text that follows the bracket directly is not accepted as a
  // member.
  for (auto m : kMaterialMembers) known = known || member == std::string(".") + std::string(m);
  if (index < 0 || !known) {
    error = fmt::format("\"{}\": expected TARGET.material[INDEX].name|color|emission|texture", t);
    return false;
  }
  out.prop = Subject::Prop::material;
  out.index = index;
  out.members = {std::string(member.substr(1))};
  return parse_target(t.substr(0, at), out.target, error);
}

}  // namespace

// Splits at the component colon, then at the first dot after it: "#car:Engine.fuel.level" gives
// the target "#car", the component "Engine" and the field part "fuel.level". Later dots belong to
// record members.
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
  out.prop = Subject::Prop::field;
  out.component = std::string(member.substr(0, dot));
  if (!parse_field_name(t, member.substr(dot + 1), out, error)) return false;
  // `.exists` asks whether the object carries the component at all.
  if (out.field == "exists" && out.index < 0 && !out.count) out.prop = Subject::Prop::component_exists;
  return true;
}

// The order of the tests decides what a text means. A component colon wins over everything after
// it, and the plain property comes last because nearly every other form contains a dot too.
bool parse_subject(std::string_view t, Subject& out, std::string& error) {
  out = Subject{};
  if (component_colon(t) != std::string_view::npos) return parse_field_subject(t, out, error);
  // Tested before the leading-colon form, so ":Body.material[0].color" reads a material of the
  // object and not a field called "material".
  if (const size_t m = t.rfind(".material["); m != std::string_view::npos && m > 0)
    return parse_material_subject(t, m, out, error);
  // `:Component.X`: X is a property of its object, else a field of the component.
  if (t.starts_with(":")) {
    const size_t dot = t.find('.');
    if (dot != std::string_view::npos && dot > 1 && dot + 1 < t.size()) {
      const auto x = t.substr(dot + 1);
      if (!parse_target(t.substr(0, dot), out.target, error)) return false;
      // Properties win over fields of the same name: ":Engine.name" is the object's name. To read
      // a component's own field "name", the script writes a target before it, as in
      // "#car:Engine.name".
      for (auto& p : kProps)
        if (p.name == x) {
          out.prop = p.prop;
          return true;
        }
      out.prop = Subject::Prop::field;
      // For a `:Component` target the key is the component type without its colon, so the same
      // word finds the object and names the component to read.
      out.component = out.target.key;
      return parse_field_name(t, x, out, error);
    }
  }
  // `TARGET.anim.NAME`: the name may hold no dot, the target may.
  if (const size_t anim = t.rfind(kAnimProp); anim != std::string_view::npos && anim > 0) {
    const auto name = t.substr(anim + kAnimProp.size());
    if (name.empty() || name.find('.') != std::string_view::npos) {
      error = fmt::format("\"{}\": expected TARGET.anim.NAME with a parameter name", t);
      return false;
    }
    out.prop = Subject::Prop::anim;
    out.field = std::string(name);
    return parse_target(t.substr(0, anim), out.target, error);
  }
  // The last dot separates the property, so object names may hold dots: "wheel.001.position" reads
  // the position of "wheel.001".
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
  error = fmt::format("unknown property \".{}\" (known: {})", name, known_props());
  return false;
}

}  // namespace wy::scenario
