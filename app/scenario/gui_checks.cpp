// Checks of the immediate interface's last repaint and counts of log lines:
//   expect C gui "TEXT".rect|color|background|font|kind|rotation|pivot OP VALUE
//   expect C gui "TEXT" shown|absent
//   expect C gui count KIND|any OP N
//   expect C log count "TEXT" [OP] N
// "TEXT" is a command's text, or its image when it has no text; "TEXT"[i] is the i-th such one.
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "app/scenario/executor.h"
#include "app/scenario/gui_checks.h"
#include "app/scenario/values.h"
#include "platform/gui/gui.h"

namespace wy::scenario {

namespace {

// The suffixes that parse_gui_subject may cut off a subject. A name added here also needs its own
// branch in expect_gui, where a property that no branch takes and that is not "rect" is read as
// the pivot.
constexpr std::string_view kProperties[] = {"rect", "color", "background", "font", "kind", "rotation", "pivot"};

// Up to four numbers "a,b[,c,d]", brackets and blanks allowed.
std::optional<std::vector<float>> numbers(std::string_view text) {
  // Only commas separate: blanks and brackets are dropped wherever they stand, so "(10, 20)" gives
  // 10 and 20. The count is left to expect_gui, which wants four numbers for a rect and two for a
  // pivot.
  std::vector<float> out;
  std::string cur;
  auto flush = [&] {
    // An empty piece is skipped, not refused: "1,,2" gives two numbers.
    if (cur.empty()) return true;
    auto f = parse_float(cur);
    if (!f) return false;
    out.push_back(*f);
    cur.clear();
    return true;
  };
  for (char ch : text) {
    if (ch == ',') {
      if (!flush()) return std::nullopt;
    } else if (ch != ' ' && ch != '(' && ch != ')' && ch != '[' && ch != ']') {
      cur += ch;
    }
  }
  // No comma follows the last number, so it is flushed here; a text without any number gives none.
  if (!flush() || out.empty()) return std::nullopt;
  return out;
}

std::string format_numbers(const std::vector<float>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += fmt::format("{}{:g}", i ? "," : "", v[i]);
  return "(" + s + ")";
}

}  // namespace

// Reads the token from its end: first the property, then the index, and what remains is the text
// to look for. On a bad index it fills `e` and returns none.
std::optional<GuiSubject> parse_gui_subject(const Token& t, std::string& e) {
  GuiSubject s;
  std::string text = t.text;
  const size_t dot = text.rfind('.');
  // Only a known property is cut off. Any other ending stays in the text, so a label such as
  // "v1.2" keeps its dot.
  if (dot != std::string::npos)
    for (std::string_view p : kProperties)
      if (text.substr(dot + 1) == p) {
        s.property = std::string(p);
        text.resize(dot);
        break;
      }
  if (text.ends_with(']')) {
    const size_t open = text.rfind('[');
    // For "Play[12]" the size is 8 and `open` is 4, so substr(5, 2) gives "12". A text ending in
    // "]" is always taken as indexed, and fails when the brackets hold no whole number.
    auto i = open == std::string::npos ? std::nullopt : parse_int(text.substr(open + 1, text.size() - open - 2));
    if (!i || *i < 0) {
      e = fmt::format("\"{}\": an index is a whole number in brackets, \"TEXT\"[i]", t.text);
      return std::nullopt;
    }
    s.index = *i;
    text.resize(open);
  }
  s.text = text;
  return s;
}

// args[0] is the word `gui`, so a count line has five arguments. The quotes decide the form:
// unquoted count counts commands, while "count" in quotes is a drawn text like any other.
bool expect_gui_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  if (a.size() > 1 && a[1].text == "count" && !a[1].quoted && a.size() != 5) {
    e = "expected: expect C gui count KIND|any OP N";
    return false;
  }
  if (a.size() == 5 && a[1].text == "count" && !a[1].quoted) {
    bool kind_known = a[2].text == "any";
    for (const char* k : wy_enum_names(GuiKind{})) kind_known = kind_known || a[2].text == k;
    if (!kind_known) {
      e = fmt::format("\"{}\" is no interface kind (box, label, button, toggle, grid_cell, texture, scroll_view, "
                      "scroll_bar or any)", a[2].text);
      return false;
    }
    if (!parse_op(a[3].text) || !parse_int(a[4].text)) {
      e = "expected: expect C gui count KIND|any OP N";
      return false;
    }
    return true;
  }
  if (a.size() < 3 || !a[1].quoted) {
    e = "expected: expect C gui \"TEXT\".PROPERTY OP VALUE, gui \"TEXT\" shown|absent or gui count KIND OP N";
    return false;
  }
  auto s = parse_gui_subject(a[1], e);
  if (!s) return false;
  // Without a property the only question is whether the text was drawn, so exactly one word may
  // follow the subject.
  if (s->property.empty()) {
    if (a.size() == 3 && (a[2].text == "shown" || a[2].text == "absent")) return true;
    e = fmt::format("\"{}\": name a property ({}) or say shown|absent", a[1].text, "rect, color, background, font, kind, "
                    "rotation, pivot");
    return false;
  }
  if (a.size() != 4 || !parse_op(a[2].text)) {
    e = "expected: expect C gui \"TEXT\".PROPERTY OP VALUE";
    return false;
  }
  return true;
}

// The operator is optional, so N is read from the back: it is args[3] in the short form and
// args[4] after an operator.
bool expect_log_count_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  const bool shaped = a.size() == 4 || (a.size() == 5 && parse_op(a[3].text));
  if (shaped && parse_int(a.back().text)) return true;
  e = "expected: expect C log count \"TEXT\" [OP] N";
  return false;
}

void Executor::expect_gui(const Command& c) {
  const auto& a = c.args;
  const Gui* gui = session_->world(c.client).find<Gui>();
  if (!gui) throw Failure{fmt::format("client {} draws no immediate interface", c.client)};
  const auto& cmds = gui->last_repaint().commands;
  if (a[1].text == "count" && !a[1].quoted) {
    int n = 0;
    for (const auto& d : cmds) n += a[2].text == "any" || a[2].text == to_string(d.kind);
    expect_holds(c, fmt::format("the number of {} drawn", a[2].text), n, *parse_op(a[3].text), *parse_int(a[4].text));
    return;
  }
  std::string e;
  // expect_gui_ok has already parsed this same token, which is why the result is dereferenced
  // untested. The two must keep using the same parser.
  const GuiSubject s = *parse_gui_subject(a[1], e);
  const GuiDrawCommand* found = nullptr;
  int left = s.index;
  for (const auto& d : cmds)
    if ((d.text == s.text || (d.text.empty() && d.image == s.text)) && left-- == 0) {
      found = &d;
      break;
    }
  const std::string name = fmt::format("\"{}\"{}", s.text, s.index ? fmt::format("[{}]", s.index) : "");
  if (s.property.empty()) {
    const bool want = a[2].text == "shown";
    if ((found != nullptr) != want)
      throw Failure{fmt::format("client {}: expected {} {} in the last repaint, found {}", c.client, name,
                                want ? "drawn" : "not drawn", found ? "it" : "nothing of that text")};
    return;
  }
  // Absence is a valid answer for shown|absent, handled above, but a property needs a command to
  // read from.
  if (!found) throw Failure{fmt::format("client {}: nothing in the last repaint reads {}", c.client, name)};
  const Op op = *parse_op(a[2].text);
  const std::string subject = name + "." + s.property;
  if (s.property == "font") return expect_holds(c, subject, found->font_size, op, Value(*parse_int(a[3].text)));
  if (s.property == "rotation") return expect_holds(c, subject, found->rotation, op, Value(*parse_float(a[3].text)));
  if (s.property == "kind") return expect_holds(c, subject, std::string(to_string(found->kind)), op, a[3].text);
  if (s.property == "color" || s.property == "background") {
    Value want;
    // The check does not look at the value, so a malformed colour is reported here, when the line
    // runs.
    if (!parse_value(a[3].text, FieldKind::Color, want, e)) throw Failure{e};
    return expect_holds(c, subject, s.property == "color" ? found->text_color : found->background, op, want);
  }
  const std::vector<float> got = s.property == "rect"
                                     ? std::vector<float>{found->rect.x, found->rect.y, found->rect.w, found->rect.h}
                                     : std::vector<float>{found->pivot.x, found->pivot.y};
  const auto want = numbers(a[3].text);
  if (!want || want->size() != got.size())
    throw Failure{fmt::format("{} takes {} numbers, got \"{}\"", subject, got.size(), a[3].text)};
  // Only ~= uses the executor's tolerance; the other operators allow 0.001 a component, which
  // absorbs float rounding.
  const float tol = op == Op::approx ? tolerance_ : 1e-3f;
  bool same = true;
  for (size_t i = 0; i < got.size(); ++i) same = same && std::fabs(got[i] - (*want)[i]) <= tol;
  if (op == Op::lt || op == Op::gt) throw Failure{fmt::format("{} compares with ==, != or ~=", subject)};
  // For == and ~= this throws when `same` is false, for != when it is true. One component out of
  // tolerance is thus enough for != to hold.
  if (same != (op != Op::ne))
    throw Failure{fmt::format("client {}: expected {} {} {}, found {}", c.client, subject, to_string(op),
                              format_numbers(*want), format_numbers(got))};
}

void Executor::expect_log_count(const Command& c) {
  const auto& a = c.args;
  int n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (const LogLine& l : session_->world(c.client).log().lines()) n += l.text.find(a[2].text) != std::string::npos;
  const Op op = a.size() == 5 ? *parse_op(a[3].text) : Op::eq;
  expect_holds(c, fmt::format("log lines with \"{}\"", a[2].text), n, op, *parse_int(a.back().text));
}

}  // namespace wy::scenario
