/*
 * Defines the script language as two tables: a row for each verb and, for expect lines, a row for
 * each form of check. A row ties a word to a function that judges the words after it and to the
 * Executor method that carries the line out. The judging functions see only the words, not a
 * session, and put the message for a refusal in e. An expect line passes through expect_ok, which
 * picks its form with expect_form or else reads the first word as a subject. Executor methods such
 * as setup_screen dereference parsed numbers without testing them, so a range or shape loosened
 * here reaches them unchecked.
 */
#include "app/scenario/grammar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/gui_checks.h"
#include "app/scenario/targets.h"
#include "app/scenario/values.h"
#include "platform/core/clock.h"
#include "platform/input/keys.h"

namespace wy::scenario {
namespace {

// The parsed target is dropped: only whether it parses matters here, and the parser's own message
// goes back through e. Whether such an object exists is a question for the running session.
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

// Both ends of the range are allowed. A NaN would fail both comparisons, so it ends in the message
// like a word that is no number.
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

// A quoted "==" is text and not an operator, so quoting keeps a word from being taken for one.
bool op_ok(const Token& t, std::string& e) {
  if (!t.quoted && parse_op(t.text)) return true;
  e = fmt::format("expected an operator (==, !=, <, >, ~=), got \"{}\"", t.text);
  return false;
}

bool first_target_ok(const Command& c, std::string& e) { return target_ok(c.args[0], e); }

// `drag C TARGET begin|end|by DX`
bool drag_ok(const Command& c, std::string& e) {
  if (!target_ok(c.args[0], e)) return false;
  const std::string& phase = c.args[1].text;
  // A begin or end with a third word, or a by without one, falls through to the usage message. So
  // "drag 0 List by -40" passes and "drag 0 List end 5" does not.
  if ((phase == "begin" || phase == "end") && c.args.size() == 2) return true;
  if (phase == "by" && c.args.size() == 3) return float_ok(c.args[2], e, -100'000, 100'000);
  e = "expected: drag C TARGET begin|end|by DX";
  return false;
}

// A scene by name, or by an index small enough to be one.
bool scene_name_ok(const Command& c, std::string& e) {
  const std::string& s = c.args[0].text;
  // Digits alone mean an index: 12 passes and 12345 is refused as above 9999. One other character
  // makes the word a name, so Level2 passes without a number being read.
  const bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return true;
  return int_ok(c.args[0], e, 0, 9999);
}

// The words are type, KEY and VALUE. VALUE is parsed only to see that it fits the type, and the
// result in v is thrown away. KEY is not looked at, and a string takes whatever was written.
bool pref_ok(const Command& c, std::string& e) {
  const std::string& type = c.args[0].text;
  Value v;
  if (type == "int") return parse_value(c.args[2].text, FieldKind::Int, v, e);
  if (type == "float") return parse_value(c.args[2].text, FieldKind::Float, v, e);
  if (type == "string") return true;
  e = fmt::format("expected int, float or string, got \"{}\"", type);
  return false;
}

bool key_ok(const Command& c, std::string& e) {
  if (!key_from_name(c.args[0].text)) {
    e = fmt::format("unknown key \"{}\"", c.args[0].text);
    return false;
  }
  if (c.args[1].text == "down" || c.args[1].text == "up") return true;
  e = fmt::format("expected down or up, got \"{}\"", c.args[1].text);
  return false;
}

// Shared by sent, received and reached. The form's own word stays in the list as a[0], so "expect
// 0 reached Door >= 2" arrives as four words, and three words mean a bare count with no operator.
bool expect_counter_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // The expect row sets no upper limit on words, so the length has to be tested before a[1] is
  // read. With a wrong length the target is left alone and the usage message is given.
  const bool shaped = a.size() == 3 || a.size() == 4;
  if (shaped && a[0].text == "reached" && !target_ok(a[1], e)) return false;
  if (a.size() == 3) return int_ok(a[2], e, 0, 1'000'000'000);
  if (a.size() == 4) return op_ok(a[2], e) && int_ok(a[3], e, 0, 1'000'000'000);
  e = fmt::format("expected: expect C {} {} [OP] COUNT", a[0].text, a[0].text == "reached" ? "TARGET" : "NAME");
  return false;
}

bool expect_log_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // Only an unquoted count hands the line over to the log line counter, which has a shape of its
  // own. This has to come before the three-word test, which would refuse it.
  if (a.size() > 1 && a[1].text == "count" && !a[1].quoted) return expect_log_count_ok(c, e);
  if (a.size() == 3 && (a[1].text == "contains" || a[1].text == "lacks")) return true;
  e = "expected: expect C log contains|lacks \"TEXT\"";
  return false;
}

// `expect C material NAME OP COLOUR`
bool expect_material_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  Value v;
  if (a.size() < 4) {
    e = "expected: expect C material NAME OP COLOUR";
    return false;
  }
  // The colour may be spread over several words: value_text joins everything from the fourth word
  // on before it is parsed. Checking the length first keeps a[2] and a[3] in range.
  return op_ok(a[2], e) && parse_value(value_text(a, 3), FieldKind::Color, v, e);
}

// `expect C pref KEY exists|absent` or `expect C pref KEY OP VALUE`
bool expect_pref_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() == 3 && (a[2].text == "exists" || a[2].text == "absent")) return true;
  // Only the operator is judged when a value follows. VALUE itself may run over several words and
  // passes here whatever it says.
  if (a.size() >= 4) return op_ok(a[2], e);
  e = "expected: expect C pref KEY exists|absent, or expect C pref KEY OP VALUE";
  return false;
}

// `expect C save exists|absent`
bool expect_save_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() == 2 && (a[1].text == "exists" || a[1].text == "absent")) return true;
  e = "expected: expect C save exists|absent";
  return false;
}

// `expect C scene ==|!= NAME|INDEX`
bool expect_scene_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() == 3 && (a[1].text == "==" || a[1].text == "!=")) return true;
  e = "expected: expect C scene ==|!= NAME|INDEX";
  return false;
}

// `expect C net.PROPERTY OP VALUE`
bool expect_net_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // The table row for this form matches whatever starts with "net.", so an unknown property such
  // as net.foo gets this far and must be refused by name here.
  if (!net_property(a[0].text)) {
    e = fmt::format("\"{}\": expected net.connected, net.in_room, net.room, net.master, net.region, net.offline, "
                    "net.players or net.nickname", a[0].text);
    return false;
  }
  if (a.size() >= 3) return op_ok(a[1], e);
  e = fmt::format("expected: expect C {} OP VALUE", a[0].text);
  return false;
}

// Forms are tried before subjects, so an unquoted first word that names a form is not read as an
// object. A quoted first word skips the forms, because expect_form gives null for it.
bool expect_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (const ExpectForm* f = expect_form(a[0])) return f->check(c, e);
  Subject s;
  if (!parse_subject(a[0].text, s, e)) return false;
  // The subject is parsed before the words are counted, so a misspelt subject gets the parser's
  // message and not the general usage line. The value may take several words, hence a lower limit
  // only.
  if (a.size() < 3) {
    e = "expected: expect C TARGET.property OP VALUE";
    return false;
  }
  if (!op_ok(a[1], e)) return false;
  // A player target as the value of a reference check is checked like any target.
  if (a.size() == 3 && a[2].text.starts_with("@") && (s.prop == Subject::Prop::parent || s.prop == Subject::Prop::field)) {
    // The parse is only a test: t is not used again. It lets a badly written player target be
    // reported as such, where it would otherwise pass as plain text to compare with.
    Target t;
    return parse_target(a[2].text, t, e);
  }
  return true;
}

bool name_ok(const Token& t, std::string& e) {
  const std::string& n = t.text;
  // Emptiness is tested before n[0] is read. The casts to unsigned char are needed because isalpha
  // and isalnum are undefined for negative values, which a plain char can hold for non-ASCII
  // bytes. So gold_2 and _x pass, while 2nd and $gold do not.
  const bool ok = !n.empty() && !t.quoted && (std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_') &&
                  std::all_of(n.begin(), n.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; });
  if (!ok) e = fmt::format("\"{}\" is not a name for a remembered value (letters, digits and _, written without $)", n);
  return ok;
}

// `remember C NAME SUBJECT`: what `expect C SUBJECT ...` reads.
bool remember_ok(const Command& c, std::string& e) {
  Subject s;
  // expect_form is not asked here, so a form word such as sound gets only what parse_subject makes
  // of it. The name is judged first, and its message is the one reported when both words are bad.
  return name_ok(c.args[0], e) && parse_subject(c.args[1].text, s, e);
}

bool forge_ok(const Command& c, std::string& e) {
  if (!target_ok(c.args[0], e)) return false;
  // The scan starts after the target. An unquoted word beginning with two dashes is an option, and
  // only the known one is taken, in last place. Quoting such a word makes it an ordinary argument.
  for (size_t i = 1; i < c.args.size(); ++i)
    if (c.args[i].text.starts_with("--") && !c.args[i].quoted && (c.args[i].text != kRunLocal || i + 1 != c.args.size())) {
      e = fmt::format("unknown option \"{}\" (known: {}, last on the line)", c.args[i].text, kRunLocal);
      return false;
    }
  // The option is left out of the count, so "forge 0 Gate Open 5 --run-local" has four words but
  // counts as three. Four plain words fit the row's upper limit of four and are refused here. The
  // row's lower limit of two makes back() valid.
  const size_t words = c.args.size() - (c.args.back().text == kRunLocal && !c.args.back().quoted ? 1 : 0);
  if (words >= 2 && words <= 3) return true;
  e = "expected: forge C TARGET NAME [ARG] [--run-local]";
  return false;
}

bool point_ok(const Token& t, std::string& e) {
  if (parse_point(t.text)) return true;
  e = fmt::format("expected a screen point X,Y in pixels, got \"{}\"", t.text);
  return false;
}

bool count_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // Unlike sent or reached, this form needs its operator: the words are count, the tag or name,
  // the operator and the number. A shorter line gets the usage message.
  if (a.size() != 4) {
    e = "expected: expect C count #TAG|NAME OP N";
    return false;
  }
  Target t;
  if (!parse_target(a[1].text, t, e)) return false;
  // A target can parse and still be of a kind that this form does not take, so the kind is tested
  // after the parse.
  if (t.kind != Target::Kind::tag && t.kind != Target::Kind::name) {
    e = fmt::format("count takes a #tag or a name, not \"{}\"", a[1].text);
    return false;
  }
  return op_ok(a[2], e) && int_ok(a[3], e, 0, 1'000'000'000);
}

bool touch_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (!int_ok(a[0], e, 0, 99)) return false;
  const std::string& phase = a[1].text;
  if (phase != "down" && phase != "move" && phase != "up") {
    e = fmt::format("expected down, move or up, got \"{}\"", phase);
    return false;
  }
  // A point is judged whenever one is given, also after up. Only up may go without one; down and
  // move reach the usage message, which repeats the phase that was written.
  if (a.size() == 3) return point_ok(a[2], e);
  if (phase == "up") return true;
  e = fmt::format("expected: touch C FINGER {} X,Y", phase);
  return false;
}

bool call_ok(const Command& c, std::string& e) {
  Subject s;
  // A method is written in the same shape as a component field, so the field parser is reused. A
  // list element or a list length parses too but names no method, so both are turned away. The
  // parser's message is replaced by the one below. The optional argument is not judged.
  if (parse_field_subject(c.args[0].text, s, e) && s.index < 0 && !s.count) return true;
  e = fmt::format("\"{}\": expected TARGET:Component.method", c.args[0].text);
  return false;
}

// `set` writes a declared field (or one element of a list field), or an object's own tag,
// name, active flag or world pose; its targets are those of `expect`.
bool set_ok(const Command& c, std::string& e) {
  // The property decides how the value is judged, so the subject is parsed first and each kind is
  // handled in turn. A failed parse is not returned at once: the end of the function chooses
  // between the parser's message and a list of the accepted forms.
  const std::string& t = c.args[0].text;
  Subject s;
  const bool parsed = parse_subject(t, s, e);
  if (parsed && s.prop == Subject::Prop::field && s.count) {
    e = fmt::format("\"{}\": the length of a list is not set", t);
    return false;
  }
  if (parsed && s.prop == Subject::Prop::active) {
    if (c.args.size() != 2) {
      e = "expected: set C TARGET.active true|false";
      return false;
    }
    // An unquoted word starting with $ stands for a remembered value, which is known only once the
    // script runs, so it cannot be judged as true or false here. In quotes it is plain text and
    // goes on to bool_ok, which wants a real truth value.
    if (c.args[1].text.starts_with("$") && !c.args[1].quoted) return true;
    return bool_ok(c.args[1], e);
  }
  using P = Subject::Prop;
  if (parsed && s.prop == P::component_exists) {
    e = fmt::format("\"{}\": whether a component exists is not set", t);
    return false;
  }
  if (parsed && (s.prop == P::position || s.prop == P::rotation || s.prop == P::scale)) {
    if (c.args.size() == 2 && c.args[1].text.starts_with("$") && !c.args[1].quoted) return true;
    Value v;
    // The words are joined before parsing, so a pose can be written with blanks between its
    // numbers. A rotation is parsed as a different kind from a position or scale, so it has to be
    // told apart here.
    return parse_value(value_text(c.args, 1), s.prop == P::rotation ? FieldKind::Quat : FieldKind::Vec3, v, e);
  }
  // An animator float: the parameter is written without damping.
  if (parsed && s.prop == P::anim) {
    if (c.args.size() == 2 && c.args[1].text.starts_with("$") && !c.args[1].quoted) return true;
    return c.args.size() == 2 && float_ok(c.args[1], e, -1e9f, 1e9f);
  }
  // The value of a field passes unjudged, since its kind is looked up on the component and there
  // is none at this point. Tags and names are text and need no judging.
  if (parsed && (s.prop == P::field || s.prop == P::tag || s.prop == P::name)) return true;
  // A colon past the first character shows that a component field was meant, so the parser's more
  // exact message is kept. A single leading colon does not count. Other texts get the general list
  // of forms below.
  if (!parsed && t.find(':', t.starts_with(":") ? 1 : 0) != std::string::npos) return false;
  e = fmt::format("\"{}\": expected TARGET:Component.field, TARGET.tag, TARGET.name, TARGET.active, TARGET.position, "
                  "TARGET.rotation, TARGET.scale or TARGET.anim.NAME", t);
  return false;
}

// `gui-pointer|gui-click C X Y`: GUI pixels, from the top left.
bool gui_point_ok(const Command& c, std::string& e) {
  // The limits are wide and not those of the screen, whose height comes in when the command runs.
  // There gui_point turns Y over: on a screen 720 high, a Y of 100 becomes 620 from the bottom.
  return float_ok(c.args[0], e, 0, 100'000) && float_ok(c.args[1], e, 0, 100'000);
}

// `expect C animated TARGET STATE [OP] COUNT`
bool expect_animated_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() != 4 && a.size() != 5) {
    e = "expected: expect C animated TARGET STATE [OP] COUNT";
    return false;
  }
  // The count is the last word in both shapes, so back() finds it. The operator is judged only
  // when there are five words; with four, a[3] is the count itself and would fail as an operator.
  return target_ok(a[1], e) && (a.size() == 4 || op_ok(a[3], e)) && int_ok(a.back(), e, 0, 1'000'000'000);
}

// `expect C file NAME exists|absent`
bool expect_file_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() == 3 && (a[2].text == "exists" || a[2].text == "absent")) return true;
  e = "expected: expect C file NAME exists|absent";
  return false;
}

// `expect C mixer TARGET PARAMETER OP VALUE`
bool expect_mixer_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() != 5) {
    e = "expected: expect C mixer TARGET PARAMETER OP VALUE";
    return false;
  }
  // The operator cannot be left out here, since the value is a reading and not a count. It is
  // limited to a billion either way.
  return target_ok(a[1], e) && op_ok(a[3], e) && float_ok(a[4], e, -1e9f, 1e9f);
}

// `expect C played TARGET [OP] COUNT`
bool expect_played_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() != 3 && a.size() != 4) {
    e = "expected: expect C played TARGET [OP] COUNT";
    return false;
  }
  return target_ok(a[1], e) && (a.size() == 3 || op_ok(a[2], e)) && int_ok(a.back(), e, 0, 1'000'000'000);
}

// `expect C cursor == NAME|system`
bool expect_cursor_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // Only == is taken because expect_cursor compares for equality whatever operator was written.
  // Letting != through here would make it pass exactly when the cursor is the one named.
  if (a.size() == 3 && a[1].text == "==" && !a[1].quoted && !a[2].text.empty()) return true;
  e = "expected: expect C cursor == NAME|system";
  return false;
}

using E = Executor;
using C = const Command&;
using S = std::string&;
// Short names that keep each table row on a line or two.
constexpr Phase setup = Phase::setup, action = Phase::action, check = Phase::check;

// A row holds the verb, its phase, whether a client number follows the verb, the fewest and most
// words after that, the usage text, the judging function and the method to run. A most of -1 sets
// no limit, and an empty judging function accepts the words as they are. Many of the functions
// index their words without testing the length, so lowering a row's minimum can make them read
// past the end. Each verb needs one row only, because grammar returns the first match.
const std::array kGrammar{
    Grammar{"room", setup, false, 1, 1, "room N", [](C c, S e) { return int_ok(c.args[0], e, 1, 4); }, &E::setup_room},
    Grammar{"offline", setup, false, 0, 0, "offline", {}, &E::setup_offline},
    Grammar{"seed", setup, false, 1, 1, "seed S", [](C c, S e) { return int_ok(c.args[0], e, 0, 2'000'000'000); }, &E::setup_seed},
    Grammar{"dt", setup, false, 1, 1, "dt SECONDS", [](C c, S e) { return float_ok(c.args[0], e, 1e-4f, max_dt); }, &E::setup_dt},
    // After the first action a `pref` line is an action of its own: it stores at once.
    Grammar{"pref", setup, true, 3, 3, "pref C int|float|string KEY VALUE", pref_ok, &E::setup_pref},
    Grammar{"project", setup, false, 1, 1, "project FOLDER", {}, &E::setup_project},
    Grammar{"scene", setup, false, 1, 1, "scene NAME|INDEX", {}, &E::setup_scene},
    Grammar{"character", setup, false, 1, 1, "character RESOURCE|none", {}, &E::setup_character},
    Grammar{"spawn", setup, false, 1, -1, "spawn TARGET...",
            [](C c, S e) {
              // Judging stops at the first bad target, so e speaks of that word and a later one
              // cannot overwrite it.
              for (auto& t : c.args)
                if (!target_ok(t, e)) return false;
              return true;
            },
            &E::setup_spawn},
    Grammar{"clients", setup, false, 1, 1, "clients N", [](C c, S e) { return int_ok(c.args[0], e, 1, 8); }, &E::setup_clients},
    Grammar{"screen", setup, false, 2, 2, "screen W H",
            [](C c, S e) { return int_ok(c.args[0], e, 16, 16'384) && int_ok(c.args[1], e, 16, 16'384); }, &E::setup_screen},
    Grammar{"tolerance", action, false, 1, 1, "tolerance X", [](C c, S e) { return float_ok(c.args[0], e, 0.0f, 1e6f); }, &E::act_tolerance},
    Grammar{"frames", action, false, 1, 1, "frames N", [](C c, S e) { return int_ok(c.args[0], e, 0, 1'000'000); }, &E::act_frames},
    Grammar{"aim", action, true, 1, 2, "aim C TARGET [DISTANCE]",
            [](C c, S e) { return target_ok(c.args[0], e) && (c.args.size() < 2 || float_ok(c.args[1], e, 0.01f, 1000.0f)); },
            &E::act_aim},
    Grammar{"press", action, true, 1, 1, "press C TARGET", first_target_ok, &E::act_press},
    Grammar{"pointer-down", action, true, 1, 1, "pointer-down C TARGET", first_target_ok, &E::act_pointer},
    Grammar{"pointer-up", action, true, 1, 1, "pointer-up C TARGET", first_target_ok, &E::act_pointer},
    Grammar{"pointer-move", action, true, 1, 1, "pointer-move C X,Y", [](C c, S e) { return point_ok(c.args[0], e); },
            &E::act_pointer_move},
    Grammar{"gui-pointer", action, true, 2, 2, "gui-pointer C X Y", gui_point_ok, &E::act_gui_pointer},
    Grammar{"gui-click", action, true, 2, 2, "gui-click C X Y", gui_point_ok, &E::act_gui_click},
    Grammar{"scroll", action, true, 1, 1, "scroll C NOTCHES", [](C c, S e) { return float_ok(c.args[0], e, -1000, 1000); },
            &E::act_scroll},
    Grammar{"hover-part", action, true, 1, 1, "hover-part C TARGET", first_target_ok, &E::act_part_pointer},
    Grammar{"click-part", action, true, 1, 1, "click-part C TARGET", first_target_ok, &E::act_part_pointer},
    Grammar{"touch", action, true, 2, 3, "touch C FINGER down|move|up X,Y", touch_ok, &E::act_touch},
    Grammar{"tap", action, true, 1, 1, "tap C TARGET", first_target_ok, &E::act_tap},
    Grammar{"joystick", action, true, 2, 2, "joystick C X Y",
            [](C c, S e) { return float_ok(c.args[0], e, -1, 1) && float_ok(c.args[1], e, -1, 1); }, &E::act_joystick},
    Grammar{"key", action, true, 2, 2, "key C KEY down|up", key_ok, &E::act_key},
    Grammar{"late", setup, true, 0, 0, "late C", {}, &E::setup_late},
    Grammar{"join", action, true, 0, 0, "join C", {}, &E::act_join},
    Grammar{"leave", action, true, 0, 0, "leave C", {}, &E::act_leave},
    Grammar{"focus", action, true, 1, 1, "focus C true|false", [](C c, S e) { return bool_ok(c.args[0], e); }, &E::act_focus},
    Grammar{"pause", action, true, 1, 1, "pause C true|false", [](C c, S e) { return bool_ok(c.args[0], e); }, &E::act_pause},
    Grammar{"set", action, true, 2, -1, "set C TARGET:Component.field|.tag|.name|.active|.position|.rotation|.scale|.anim.NAME VALUE", set_ok,
            &E::act_set},
    Grammar{"call", action, true, 1, 2, "call C TARGET:Component.method [ARG]", call_ok, &E::act_call},
    Grammar{"forge", action, true, 2, 4, "forge C TARGET NAME [ARG] [--run-local]", forge_ok, &E::act_forge},
    Grammar{"type", action, true, 2, 2, "type C TARGET \"TEXT\"", first_target_ok, &E::act_type},
    Grammar{"load", action, true, 1, 1, "load C NAME|INDEX", scene_name_ok, &E::act_load},
    Grammar{"ping", action, true, 1, 1, "ping C MS", [](C c, S e) { return int_ok(c.args[0], e, 0, 100'000); }, &E::act_ping},
    // Adverts: the next outcome of one client's stand-in ad network (ads_commands.cpp).
    Grammar{"ad", action, true, 2, 3, "ad C interstitial|rewarded OUTCOME [SECONDS]", &E::ad_ok, &E::act_ad},
    // Dragging a list.
    Grammar{"drag", action, true, 2, 3, "drag C TARGET begin|end|by DX", drag_ok, &E::act_drag},
    // The held items' reach.
    Grammar{"place-ahead", action, true, 2, 2, "place-ahead C TARGET DISTANCE",
            [](C c, S e) { return target_ok(c.args[0], e) && float_ok(c.args[1], e, 0.0f, 1000.0f); },
            &E::act_place_ahead},
    // Voice: a client's capture source (voice_commands.cpp).
    Grammar{"voice", action, true, 3, 3, "voice C tone HZ AMPLITUDE", &E::voice_ok, &E::act_voice},
    // The desktop window's picture of a client's world (window_commands.cpp).
    Grammar{"screenshot", action, true, 1, 1, "screenshot C FILE.png", {}, &E::act_screenshot},
    Grammar{"expect", check, true, 1, -1, "expect C TARGET.property OP VALUE", expect_ok, &E::expect},
    Grammar{"remember", action, true, 2, 2, "remember C NAME TARGET.property", remember_ok, &E::remember},
};

// `expect C sound CLIP [at X,Y,Z] [OP] COUNT`
bool expect_sound_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // Index of the first word after the clip and its optional place. "sound Horn 2" keeps it at 2,
  // and the three words match the bare count. "sound Horn at 1,2,3 >= 2" moves it to 4, and the
  // six words match operator and count.
  size_t i = 2;
  // Needing more than three words keeps a[3] in range. The place is a single word, so its three
  // numbers are written without blanks unless the whole is quoted.
  if (a.size() > 3 && a[2].text == "at") {
    Value v;
    if (!parse_value(a[3].text, FieldKind::Vec3, v, e)) return false;
    i = 4;
  }
  if (a.size() == i + 1) return int_ok(a[i], e, 0, 1'000'000'000);
  if (a.size() == i + 2) return op_ok(a[i], e) && int_ok(a[i + 1], e, 0, 1'000'000'000);
  e = "expected: expect C sound CLIP [at X,Y,Z] [OP] COUNT";
  return false;
}

// The menus' checks (menu_commands.cpp).
bool eq_ne_ok(const Token& t, std::string& e) {
  // Truth values and state names are only equal or different, so the ordering operators that op_ok
  // accepts are refused here.
  if (!t.quoted && (t.text == "==" || t.text == "!=")) return true;
  e = fmt::format("expected == or !=, got \"{}\"", t.text);
  return false;
}

// `expect C quit ==|!= true|false`
bool expect_quit_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() == 3) return eq_ne_ok(a[1], e) && bool_ok(a[2], e);
  e = "expected: expect C quit ==|!= true|false";
  return false;
}

// `expect C state TARGET ==|!= NAME`
bool expect_state_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // Longer lines are accepted because a state's name may have blanks in it. The name is not
  // judged, so a misspelt one is not noticed here.
  if (a.size() >= 4) return target_ok(a[1], e) && eq_ne_ok(a[2], e);
  e = "expected: expect C state TARGET ==|!= NAME";
  return false;
}

// `expect C playing TARGET ==|!= true|false`
bool expect_playing_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() == 4) return target_ok(a[1], e) && eq_ne_ok(a[2], e) && bool_ok(a[3], e);
  e = "expected: expect C playing TARGET ==|!= true|false";
  return false;
}

// `expect C oneshots TARGET [CLIP] [OP] COUNT`: with four words the third is an operator when it reads as one.
bool expect_oneshots_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() < 3 || a.size() > 5) {
    e = "expected: expect C oneshots TARGET [CLIP] [OP] COUNT";
    return false;
  }
  // With five words the clip is third and the operator fourth, so the fourth must read as one.
  // With four, the third word may be a clip or an operator and both are fine: "oneshots Radio
  // Click 2" and "oneshots Radio > 2" pass alike.
  if (a.size() == 5 && !op_ok(a[3], e)) return false;
  return target_ok(a[1], e) && int_ok(a.back(), e, 0, 1'000'000'000);
}

// `expect C opened URL|* [OP] COUNT`
bool expect_opened_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  // The address is taken as written; only the operator and the count are judged. Three words mean
  // a count without an operator.
  if (a.size() == 3) return int_ok(a[2], e, 0, 1'000'000'000);
  if (a.size() == 4) return op_ok(a[2], e) && int_ok(a[3], e, 0, 1'000'000'000);
  e = "expected: expect C opened URL|* [OP] COUNT";
  return false;
}

// `expect C quality.level|vsync|frame_rate|shadows OP VALUE`
bool expect_quality_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  const std::string& w = a[0].text;
  // The table row matches by the prefix "quality.", so the full words have to be compared here or
  // something like quality.foo would reach the executor.
  if (w != "quality.level" && w != "quality.vsync" && w != "quality.frame_rate" && w != "quality.shadows") {
    e = fmt::format("\"{}\": expected quality.level, quality.vsync, quality.frame_rate or quality.shadows", w);
    return false;
  }
  // The value is not judged here, only that it is one word with an operator before it.
  if (a.size() == 3) return op_ok(a[1], e);
  e = fmt::format("expected: expect C {} OP VALUE", w);
  return false;
}

// Rows are tried from the top and the first match wins, so a word ending in a dot takes every
// longer word that begins with it and must not stand above an exact row it would cover. Words
// without a dot match whole, so line does not catch lines. The expect row promises at least one
// word and no upper limit, so each function listed here has to test the length itself before going
// past a[0].
const std::array kExpectForms{
    ExpectForm{"log", "expect C log contains|lacks \"TEXT\"", expect_log_ok, &E::expect_log},
    ExpectForm{"sent", "expect C sent NAME [OP] COUNT", expect_counter_ok, &E::expect_calls},
    ExpectForm{"received", "expect C received NAME [OP] COUNT", expect_counter_ok, &E::expect_calls},
    ExpectForm{"reached", "expect C reached TARGET [OP] COUNT", expect_counter_ok, &E::expect_reached},
    ExpectForm{"count", "expect C count #TAG|NAME OP N", count_ok, &E::expect_count},
    ExpectForm{"material", "expect C material NAME OP COLOUR", expect_material_ok, &E::expect_material},
    ExpectForm{"pref", "expect C pref KEY exists|absent|OP VALUE", expect_pref_ok, &E::expect_pref},
    ExpectForm{"save", "expect C save exists|absent", expect_save_ok, &E::expect_save},
    ExpectForm{"scene", "expect C scene ==|!= NAME|INDEX", expect_scene_ok, &E::expect_scene},
    ExpectForm{"net.", "expect C net.PROPERTY OP VALUE", expect_net_ok, &E::expect_net},
    ExpectForm{"played", "expect C played TARGET [OP] COUNT", expect_played_ok, &E::expect_played},
    ExpectForm{"cursor", "expect C cursor == NAME|system", expect_cursor_ok, &E::expect_cursor},
    ExpectForm{"sound", "expect C sound CLIP [at X,Y,Z] [OP] COUNT", expect_sound_ok, &E::expect_sound},
    ExpectForm{"quit", "expect C quit ==|!= true|false", expect_quit_ok, &E::expect_quit},
    ExpectForm{"state", "expect C state TARGET ==|!= NAME", expect_state_ok, &E::expect_state},
    ExpectForm{"playing", "expect C playing TARGET ==|!= true|false", expect_playing_ok, &E::expect_playing},
    ExpectForm{"oneshots", "expect C oneshots TARGET [CLIP] [OP] COUNT", expect_oneshots_ok, &E::expect_oneshots},
    ExpectForm{"opened", "expect C opened URL|* [OP] COUNT", expect_opened_ok, &E::expect_opened},
    ExpectForm{"quality.", "expect C quality.level|vsync|frame_rate|shadows OP VALUE", expect_quality_ok, &E::expect_quality},
    ExpectForm{"ad", "expect C ad interstitial|rewarded.loaded|.showing|.inits|.shows OP VALUE", &E::expect_ad_ok,
               &E::expect_ad},
    // The front end's screens.
    ExpectForm{"animated", "expect C animated TARGET STATE [OP] COUNT", expect_animated_ok, &E::expect_animated},
    ExpectForm{"file", "expect C file NAME exists|absent", expect_file_ok, &E::expect_file},
    ExpectForm{"mixer", "expect C mixer TARGET PARAMETER OP VALUE", expect_mixer_ok, &E::expect_mixer},
    // The immediate interface's last repaint (gui_checks.cpp); `log count` rides on the log row.
    ExpectForm{"gui", "expect C gui \"TEXT\".PROPERTY OP VALUE | \"TEXT\" shown|absent | count KIND OP N", expect_gui_ok,
               &E::expect_gui},
    ExpectForm{"voice", "expect C voice N.speaking|.decoded|.concealed|.dropped|sent OP VALUE", &E::expect_voice_ok,
               &E::expect_voice},
    ExpectForm{"lines", "expect C lines TARGET OP N", &E::expect_lines_ok, &E::expect_lines},
    ExpectForm{"line", "expect C line TARGET I OP TEXT", &E::expect_lines_ok, &E::expect_lines},
};

}  // namespace

// A view of the table itself and not a copy. The table lives as long as the program, so the view
// and pointers to its rows stay usable.
std::span<const Grammar> grammar_rows() { return kGrammar; }
std::span<const ExpectForm> expect_forms() { return kExpectForms; }

// Gives null when the word names no form, which expect_ok takes to mean a subject. With the rows
// above, net.room finds the "net." row, while a bare net finds nothing because the dot is part of
// the match.
const ExpectForm* expect_form(const Token& first) {
  if (first.quoted) return nullptr;
  for (const auto& f : kExpectForms)
    // A word ending in a dot names a family: `net.` stands for `net.connected`, `net.room`, ...
    if (f.word == first.text || (f.word.ends_with('.') && first.text.starts_with(f.word))) return &f;
  return nullptr;
}

// The whole verb must match, case included. An unknown verb gives null, so the result has to be
// tested before use.
const Grammar* grammar(std::string_view verb) {
  for (const auto& g : kGrammar)
    if (g.verb == verb) return &g;
  return nullptr;
}

// Verbs come in table order, joined as "room, offline, seed" and so on. The separator is written
// before each verb but the first, which is recognised by the text still being empty.
std::string known_verbs() {
  std::string s;
  for (const auto& g : kGrammar) s += fmt::format("{}{}", s.empty() ? "" : ", ", g.verb);
  return s;
}

}  // namespace wy::scenario

namespace wy::scenario {

// Finds the property behind a word such as net.players, together with the kind its value has. The
// table is static, so the returned pointer stays valid after the call. Null means that the prefix
// is absent or the rest is not in the table.
const NetProperty* net_property(std::string_view subject) {
  static constexpr NetProperty kNet[] = {
      {"connected", FieldKind::Bool}, {"in_room", FieldKind::Bool},   {"room", FieldKind::String},
      {"master", FieldKind::Bool},    {"region", FieldKind::String},  {"offline", FieldKind::Bool},
      {"players", FieldKind::Int},    {"nickname", FieldKind::String},
  };
  if (!subject.starts_with("net.")) return nullptr;
  // The test above proves that four characters are there to drop; removing more than a view holds
  // is undefined. The view was passed by value, so the caller's text is unchanged, and net.room is
  // now compared as room.
  subject.remove_prefix(4);
  for (const auto& p : kNet)
    if (p.name == subject) return &p;
  return nullptr;
}

}  // namespace wy::scenario
