#include "app/scenario/script.h"

#include <array>
#include <charconv>
#include <fmt/format.h>
#include <functional>
#include <sstream>
#include <string_view>

#include "app/scenario/targets.h"
#include "app/scenario/values.h"
#include "platform/core/clock.h"
#include "platform/input/keys.h"

namespace wy::scenario {

bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A comment starts the line or is a `#` standing alone; `#tag` is a target.
    if (i >= line.size()) break;
    if (line[i] == '#' && (out.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    Token t;
    // A word runs to the next blank outside quotes; quoted stretches keep blanks and `#`.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        // Inside quotes, \" is a quote and \\ a backslash.
        size_t j = i + 1;
        for (; j < line.size() && line[j] != '"'; ++j) {
          if (line[j] == '\\' && j + 1 < line.size() && (line[j + 1] == '"' || line[j + 1] == '\\')) ++j;
          t.text += line[j];
        }
        if (j >= line.size()) {
          error = "unclosed quote";
          return false;
        }
        t.quoted = true;
        i = j + 1;
      } else {
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return true;
}

namespace {

using Check = std::function<bool(const Command&, std::string&)>;

struct Grammar {
  std::string_view verb;
  Phase phase;
  bool client;
  int min_args, max_args;  // after the client number; -1: no limit
  std::string_view usage;
  Check check;
};

bool target_ok(const Token& t, std::string& e) {
  Target tg;
  return parse_target(t.text, tg, e);
}

bool bool_ok(const Token& t, std::string& e) {
  if (parse_bool(t.text)) return true;
  e = fmt::format("expected true or false, got \"{}\"", t.text);
  return false;
}

// Longer frames would be cut to the clock's cap without a word.
const float max_dt = static_cast<float>(ClockSettings{}.max_frame_time);

bool float_ok(const Token& t, std::string& e, float lo, float hi) {
  auto f = parse_float(t.text);
  if (f && *f >= lo && *f <= hi) return true;
  e = fmt::format("expected a number from {} to {}, got \"{}\"", lo, hi, t.text);
  return false;
}

bool int_ok(const Token& t, std::string& e, int lo, int hi) {
  auto i = parse_int(t.text);
  if (i && *i >= lo && *i <= hi) return true;
  e = fmt::format("expected a whole number from {} to {}, got \"{}\"", lo, hi, t.text);
  return false;
}

bool op_ok(const Token& t, std::string& e) {
  if (!t.quoted && parse_op(t.text)) return true;
  e = fmt::format("expected an operator (==, !=, <, >, ~=), got \"{}\"", t.text);
  return false;
}

bool check_expect(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a[0].text == "log" && !a[0].quoted) {
    if (a.size() != 3 || (a[1].text != "contains" && a[1].text != "lacks")) {
      e = "expected: expect C log contains|lacks \"TEXT\"";
      return false;
    }
    return true;
  }
  if ((a[0].text == "sent" || a[0].text == "received" || a[0].text == "reached") && !a[0].quoted) {
    const bool shaped = a.size() == 3 || a.size() == 4;
    if (shaped && a[0].text == "reached" && !target_ok(a[1], e)) return false;
    if (a.size() == 3) return int_ok(a[2], e, 0, 1'000'000'000);
    if (a.size() == 4) return op_ok(a[2], e) && int_ok(a[3], e, 0, 1'000'000'000);
    e = fmt::format("expected: expect C {} {} [OP] COUNT", a[0].text, a[0].text == "reached" ? "TARGET" : "NAME");
    return false;
  }
  Subject s;
  if (!parse_subject(a[0].text, s, e)) return false;
  if (a.size() < 3) {
    e = "expected: expect C TARGET.property OP VALUE";
    return false;
  }
  if (!op_ok(a[1], e)) return false;
  // A player target as the value of a reference check is checked like any target.
  if (a.size() == 3 && a[2].text.starts_with("@") && (s.prop == Subject::Prop::parent || s.prop == Subject::Prop::field)) {
    Target t;
    return parse_target(a[2].text, t, e);
  }
  return true;
}

// `set` writes a declared field, or an object's own tag, name or active flag.
bool set_ok(const Command& c, std::string& e) {
  const std::string& t = c.args[0].text;
  Subject s;
  if (t.find(':', t.starts_with(":") ? 1 : 0) != std::string::npos) return parse_field_subject(t, s, e);
  const std::string_view prop = std::string_view(t).substr(t.rfind('.') == std::string::npos ? t.size() : t.rfind('.') + 1);
  if (prop != "tag" && prop != "name" && prop != "active") {
    e = fmt::format("\"{}\": expected TARGET:Component.field, TARGET.tag, TARGET.name or TARGET.active", t);
    return false;
  }
  if (!parse_subject(t, s, e)) return false;
  if (s.prop == Subject::Prop::active) {
    if (c.args.size() != 2) {
      e = "expected: set C TARGET.active true|false";
      return false;
    }
    return bool_ok(c.args[1], e);
  }
  return true;
}

const std::array kGrammar{
    Grammar{"room", Phase::setup, false, 1, 1, "room N", [](const Command& c, std::string& e) { return int_ok(c.args[0], e, 1, 4); }},
    Grammar{"offline", Phase::setup, false, 0, 0, "offline", {}},
    Grammar{"seed", Phase::setup, false, 1, 1, "seed S", [](const Command& c, std::string& e) { return int_ok(c.args[0], e, 0, 2'000'000'000); }},
    Grammar{"dt", Phase::setup, false, 1, 1, "dt SECONDS", [](const Command& c, std::string& e) { return float_ok(c.args[0], e, 1e-4f, max_dt); }},
    Grammar{"pref", Phase::setup, true, 3, 3, "pref C int|float|string KEY VALUE",
            [](const Command& c, std::string& e) {
              const std::string& type = c.args[0].text;
              Value v;
              if (type == "int") return parse_value(c.args[2].text, FieldKind::Int, v, e);
              if (type == "float") return parse_value(c.args[2].text, FieldKind::Float, v, e);
              if (type == "string") return true;
              e = fmt::format("expected int, float or string, got \"{}\"", type);
              return false;
            }},
    Grammar{"project", Phase::setup, false, 1, 1, "project FOLDER", {}},
    Grammar{"scene", Phase::setup, false, 1, 1, "scene NAME|INDEX", {}},
    Grammar{"character", Phase::setup, false, 1, 1, "character RESOURCE|none", {}},
    Grammar{"spawn", Phase::setup, false, 1, -1, "spawn TARGET...",
            [](const Command& c, std::string& e) {
              for (auto& t : c.args)
                if (!target_ok(t, e)) return false;
              return true;
            }},
    Grammar{"tolerance", Phase::action, false, 1, 1, "tolerance X", [](const Command& c, std::string& e) { return float_ok(c.args[0], e, 0.0f, 1e6f); }},
    Grammar{"frames", Phase::action, false, 1, 1, "frames N", [](const Command& c, std::string& e) { return int_ok(c.args[0], e, 0, 1'000'000); }},
    Grammar{"aim", Phase::action, true, 1, 2, "aim C TARGET [DISTANCE]",
            [](const Command& c, std::string& e) {
              return target_ok(c.args[0], e) && (c.args.size() < 2 || float_ok(c.args[1], e, 0.01f, 1000.0f));
            }},
    Grammar{"press", Phase::action, true, 1, 1, "press C TARGET", [](const Command& c, std::string& e) { return target_ok(c.args[0], e); }},
    Grammar{"pointer-down", Phase::action, true, 1, 1, "pointer-down C TARGET", [](const Command& c, std::string& e) { return target_ok(c.args[0], e); }},
    Grammar{"pointer-up", Phase::action, true, 1, 1, "pointer-up C TARGET", [](const Command& c, std::string& e) { return target_ok(c.args[0], e); }},
    Grammar{"joystick", Phase::action, true, 2, 2, "joystick C X Y",
            [](const Command& c, std::string& e) { return float_ok(c.args[0], e, -1, 1) && float_ok(c.args[1], e, -1, 1); }},
    Grammar{"key", Phase::action, true, 2, 2, "key C KEY down|up",
            [](const Command& c, std::string& e) {
              if (!key_from_name(c.args[0].text)) {
                e = fmt::format("unknown key \"{}\"", c.args[0].text);
                return false;
              }
              if (c.args[1].text == "down" || c.args[1].text == "up") return true;
              e = fmt::format("expected down or up, got \"{}\"", c.args[1].text);
              return false;
            }},
    Grammar{"leave", Phase::action, true, 0, 0, "leave C", {}},
    Grammar{"focus", Phase::action, true, 1, 1, "focus C true|false", [](const Command& c, std::string& e) { return bool_ok(c.args[0], e); }},
    Grammar{"pause", Phase::action, true, 1, 1, "pause C true|false", [](const Command& c, std::string& e) { return bool_ok(c.args[0], e); }},
    Grammar{"set", Phase::action, true, 2, -1, "set C TARGET:Component.field|.tag|.name|.active VALUE", set_ok},
    Grammar{"forge", Phase::action, true, 2, 3, "forge C TARGET NAME [ARG]", [](const Command& c, std::string& e) { return target_ok(c.args[0], e); }},
    Grammar{"expect", Phase::check, true, 1, -1, "expect C TARGET.property OP VALUE", check_expect},
};

const Grammar* grammar(std::string_view verb) {
  for (const auto& g : kGrammar)
    if (g.verb == verb) return &g;
  return nullptr;
}

std::string known_verbs() {
  std::string s;
  for (const auto& g : kGrammar) s += fmt::format("{}{}", s.empty() ? "" : ", ", g.verb);
  return s;
}

}  // namespace

ParseResult parse_script(const std::string& text, const std::string& file) {
  ParseResult r;
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int clients = 0;      // from room / offline
  bool started = false;  // an action or check came
  auto fail = [&](std::string message) { r.errors.push_back({number, std::move(message)}); };
  while (std::getline(in, line)) {
    ++number;
    std::vector<Token> tokens;
    std::string error;
    if (!tokenize(line, tokens, error)) {
      fail(error);
      continue;
    }
    if (tokens.empty()) continue;
    const Grammar* g = tokens[0].quoted ? nullptr : grammar(tokens[0].text);
    if (!g) {
      fail(fmt::format("unknown command \"{}\" (known: {})", tokens[0].text, known_verbs()));
      continue;
    }
    Command c;
    c.line = number;
    c.phase = g->phase;
    c.verb = std::string(g->verb);
    c.source = line;
    size_t first = 1;
    if (g->client) {
      if (tokens.size() < 2) {
        fail(fmt::format("expected: {}", g->usage));
        continue;
      }
      auto n = parse_int(tokens[1].text);
      if (!n) {
        fail(fmt::format("expected a client number, got \"{}\" ({})", tokens[1].text, g->usage));
        continue;
      }
      if (clients == 0) {
        fail(fmt::format("{} before \"room N\" or \"offline\"", c.verb));
        continue;
      }
      if (*n < 1 || *n > clients) {
        fail(fmt::format("client {} does not exist: the script has {} (numbered from 1)", *n, clients));
        continue;
      }
      c.client = *n;
      first = 2;
    }
    c.args.assign(tokens.begin() + static_cast<long>(first), tokens.end());
    const int count = static_cast<int>(c.args.size());
    if (count < g->min_args || (g->max_args >= 0 && count > g->max_args)) {
      fail(fmt::format("expected: {}", g->usage));
      continue;
    }
    if (g->check && !g->check(c, error)) {
      fail(error);
      continue;
    }
    if (g->phase == Phase::setup) {
      if (started) {
        fail(fmt::format("set-up command \"{}\" after the first action or check", c.verb));
        continue;
      }
      if (c.verb == "room" || c.verb == "offline") {
        if (clients != 0) {
          fail("the room is already set up (one \"room N\" or \"offline\" a script)");
          continue;
        }
        clients = c.verb == "room" ? *parse_int(c.args[0].text) : 1;
      }
    } else {
      if (clients == 0) {
        fail(fmt::format("{} before \"room N\" or \"offline\"", c.verb));
        continue;
      }
      started = true;
    }
    script.commands.push_back(std::move(c));
  }
  if (r.errors.empty() && clients == 0) r.errors.push_back({0, "the script sets up no room: \"room N\" or \"offline\" is needed"});
  if (r.errors.empty()) r.script = std::move(script);
  return r;
}

}  // namespace wy::scenario
