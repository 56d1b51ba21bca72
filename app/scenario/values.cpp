/*
 * Converts between script text and Value, and compares two Values with a script operator.
 * parse_value picks a reader by the wanted kind; vectors, rotations and colours share
 * parse_numbers, which in turn relies on parse_float for each number. compare first tries both
 * sides as plain numbers and only then insists on equal kinds. format_value makes the text for
 * messages, including those compare writes itself. Nothing is kept between calls.
 */
#include "app/scenario/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy::scenario {

// The text must match exactly; blanks around an operator are not trimmed. A new operator needs a
// line here, in to_string, and in `ordered` for numbers.
std::optional<Op> parse_op(std::string_view t) {
  if (t == "==") return Op::eq;
  if (t == "!=") return Op::ne;
  if (t == "<") return Op::lt;
  if (t == ">") return Op::gt;
  if (t == "~=") return Op::approx;
  return std::nullopt;
}

const char* to_string(Op op) {
  switch (op) {
    case Op::eq: return "==";
    case Op::ne: return "!=";
    case Op::lt: return "<";
    case Op::gt: return ">";
    case Op::approx: return "~=";
  }
  return "?";
}

// The whole text must be the number: from_chars skips no leading blanks, and the check on `p`
// refuses leftovers such as the "x" in "12x". A value too large for an int sets `ec` and gives
// nullopt.
std::optional<int> parse_int(std::string_view t) {
  int v = 0;
  // from_chars reads a minus sign but not a plus, so the plus is removed first. A lone "+" then
  // leaves an empty text, which is refused below.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<float> parse_float(std::string_view t) {
  float v = 0;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars also reads "inf" and "nan" as floats; isfinite keeps them out, as a NaN would make
  // later comparisons meaningless.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parse_bool(std::string_view t) {
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

namespace {

// "1, 2, 3", "(1,2,3)" or "[1 2 3]" -> numbers.
bool parse_numbers(std::string_view text, std::vector<float>& out) {
  // Commas and brackets all become blanks, so the three spellings end up alike. How many numbers
  // were read is for the caller to check: an empty text succeeds with none.
  std::string s(text);
  for (char& c : s)
    if (c == ',' || c == '(' || c == ')' || c == '[' || c == ']') c = ' ';
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    auto f = parse_float(std::string_view(s).substr(i, j - i));
    if (!f) return false;
    // Appends without clearing, so callers pass an empty vector. After a failure it may still hold
    // the numbers read before the bad one.
    out.push_back(*f);
    i = j;
  }
  return true;
}

}  // namespace

std::optional<Vec2> parse_point(std::string_view text) {
  Value v;
  std::string e;
  // Read as a vector with a z of 0 appended: the same number syntax as every vector.
  std::string t(text);
  while (!t.empty() && (t.back() == ' ' || t.back() == ')' || t.back() == ']')) t.pop_back();
  // The test for npos must come first, since substr would throw on it. Exactly one comma is
  // required, so "120 45" is refused, while "(120, 45)" becomes "120, 45,0" and is read as a
  // vector.
  size_t start = t.find_first_not_of(" ([");
  if (start == std::string::npos || std::count(t.begin(), t.end(), ',') != 1) return std::nullopt;
  if (!parse_value(t.substr(start) + ",0", FieldKind::Vec3, v, e)) return std::nullopt;
  const Vec3 p = std::get<Vec3>(v);
  return Vec2{p.x, p.y};
}

// On failure `out` keeps its old value and `error` quotes the text or names the kind. Strings and
// templates accept every text.
bool parse_value(std::string_view text, FieldKind kind, Value& out, std::string& error) {
  std::vector<float> n;
  switch (kind) {
    case FieldKind::Bool:
      if (auto b = parse_bool(text)) { out = *b; return true; }
      error = fmt::format("\"{}\" is not true or false", text);
      return false;
    case FieldKind::Int:
      if (auto i = parse_int(text)) { out = *i; return true; }
      error = fmt::format("\"{}\" is not a whole number", text);
      return false;
    case FieldKind::Float:
      if (auto f = parse_float(text)) { out = *f; return true; }
      error = fmt::format("\"{}\" is not a number", text);
      return false;
    case FieldKind::String:
      out = std::string(text);
      return true;
    case FieldKind::Template:
      // "none" stands for an empty reference, the same word format_value prints for one.
      out = TemplateRef{text == "none" ? std::string() : std::string(text)};
      return true;
    case FieldKind::Vec3:
      if (parse_numbers(text, n) && n.size() == 3) { out = Vec3{n[0], n[1], n[2]}; return true; }
      error = fmt::format("\"{}\" is not a vector x,y,z", text);
      return false;
    // The count of numbers tells the two notations apart: three are Euler degrees, four a
    // quaternion. The quaternion is normalized, so components rounded by hand still give a unit
    // rotation.
    case FieldKind::Quat: {
      const bool numbers = parse_numbers(text, n);
      if (numbers && n.size() == 3) { out = euler(n[0], n[1], n[2]); return true; }
      if (numbers && n.size() == 4) { out = Quat{n[0], n[1], n[2], n[3]}.normalized(); return true; }
      error = fmt::format("\"{}\" is not a rotation (Euler degrees x,y,z or a quaternion x,y,z,w)", text);
      return false;
    }
    case FieldKind::Color:
      if (parse_numbers(text, n) && (n.size() == 3 || n.size() == 4)) {
        // Without a fourth number the colour is opaque, with alpha 1.
        out = Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
        return true;
      }
      error = fmt::format("\"{}\" is not a colour r,g,b[,a]", text);
      return false;
    case FieldKind::Object:
    case FieldKind::Component:
    case FieldKind::List:
    case FieldKind::Record:
      break;
  }
  error = fmt::format("a {} value cannot be written in a script", wy::to_string(kind));
  return false;
}

// The case numbers are positions in Value's list of alternatives, so a change to the order there
// must be repeated here.
std::optional<FieldKind> kind_of(const Value& v) {
  switch (v.index()) {
    case 1: return FieldKind::Bool;
    case 2: return FieldKind::Int;
    case 3: return FieldKind::Float;
    case 4: return FieldKind::String;
    case 5: return FieldKind::Vec3;
    case 6: return FieldKind::Quat;
    case 7: return FieldKind::Color;
    case 8: return FieldKind::Object;
    case 9: return FieldKind::Component;
    case 10: return FieldKind::Template;
    case 11: return FieldKind::List;
    default: return std::nullopt;
  }
}

namespace {

// A double holds each int and float exactly, so nothing is lost before the comparison. Bools do
// not count as numbers: true against 1 is a mismatch of kinds.
std::optional<double> number_of(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::nullopt;
}

// `==` is exact, while `~=` includes its limit: 10 against 10.5 holds with a tolerance of 0.5.
bool ordered(Op op, double a, double b, float tol) {
  switch (op) {
    case Op::eq: return a == b;
    case Op::ne: return a != b;
    case Op::lt: return a < b;
    case Op::gt: return a > b;
    case Op::approx: return std::fabs(a - b) <= tol;
  }
  return false;
}

}  // namespace

// Two answers come back: the return value says whether the question makes sense, `holds` whether
// it is true. When it returns false, `holds` is left untouched, so callers must look at the return
// value first.
bool compare(const Value& found, Op op, const Value& expected, float tol, bool& holds, std::string& error) {
  // Numbers compare across int and float, so "speed > 0" reads naturally for either.
  auto a = number_of(found), b = number_of(expected);
  if (a && b) {
    holds = ordered(op, *a, *b, tol);
    return true;
  }
  // Past this point both sides hold the same alternative, which is why the std::get calls on
  // `expected` below cannot throw.
  if (found.index() != expected.index()) {
    error = fmt::format("cannot compare {} with {}", format_value(found), format_value(expected));
    return false;
  }
  if (op == Op::lt || op == Op::gt) {
    error = fmt::format("{} applies to numbers only", to_string(op));
    return false;
  }
  bool equal = false;
  if (op == Op::approx) {
    if (const Vec3* v = std::get_if<Vec3>(&found)) {
      holds = distance(*v, std::get<Vec3>(expected)) <= tol;
      return true;
    }
    if (const Quat* q = std::get_if<Quat>(&found)) {
      holds = angle_between(*q, std::get<Quat>(expected)) <= tol;
      return true;
    }
    if (const Color* c = std::get_if<Color>(&found)) {
      const Color& e = std::get<Color>(expected);
      // The tolerance applies to each channel by itself, alpha included, not to a distance between
      // the colours as it does for vectors.
      holds = std::fabs(c->r - e.r) <= tol && std::fabs(c->g - e.g) <= tol && std::fabs(c->b - e.b) <= tol &&
              std::fabs(c->a - e.a) <= tol;
      return true;
    }
    error = "~= applies to numbers, vectors, rotations and colours";
    return false;
  }
  if (const Quat* q = std::get_if<Quat>(&found)) {
    // q and -q are the same rotation.
    equal = angle_between(*q, std::get<Quat>(expected)) == 0.0f;
  } else {
    // Compares the contents exactly, so vectors and colours must match in every component. Two
    // unset values count as equal.
    equal = found.base() == expected.base();
  }
  // Only `==` and `!=` get this far; the other operators have returned above.
  holds = op == Op::eq ? equal : !equal;
  return true;
}

// The visitor must accept each alternative of Value, or std::visit does not compile; a new
// alternative needs its own overload here.
std::string format_value(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    // fmt prints the shortest digits that read back as the same float, so 0.1 appears as 0.1 and
    // not 0.100000.
    std::string operator()(float f) const { return fmt::format("{}", f); }
    // The quotes tell the string "5" from the number 5 in a message and make an empty string
    // visible.
    std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
    std::string operator()(Vec3 p) const { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }
    std::string operator()(Quat q) const {
      Vec3 e = q.euler_degrees();
      // Rounded to two decimals for reading, so two rotations that compare as different can print
      // alike.
      return fmt::format("euler({:.2f}, {:.2f}, {:.2f})", e.x, e.y, e.z);
    }
    std::string operator()(Color c) const { return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a); }
    std::string operator()(const ObjectRef& r) const { return r.get() ? r.get()->path() : "none"; }
    std::string operator()(const ComponentRef& r) const { return r.get() ? r.get()->describe_location() : "none"; }
    std::string operator()(const TemplateRef& t) const { return t.empty() ? "none" : t.resource; }
    std::string operator()(const ValueList& l) const {
      std::string s = "[";
      // Calls format_value for each element, so nested lists come out as nested brackets.
      for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + format_value(l[i]);
      return s + "]";
    }
  };
  return std::visit(Visitor{}, v.base());
}

}  // namespace wy::scenario
