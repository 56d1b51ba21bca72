/*
 * Converts between JSON and engine values and explains failures in terms of the source text. parse
 * guards the nesting depth while the library reads and fills a ParseFailure, whose describe turns
 * the byte offset into a line and column. decode_plain checks type and range before it writes its
 * result, and builds the reason for a refusal afterwards. encode_plain is its counterpart for
 * writing.
 */
#include "platform/scene/detail/json_value.h"

#include <cmath>
#include <limits>

#include "platform/core/data_file.h"
#include "platform/core/math.h"

namespace wy::json_value {

namespace {
// Thrown from the parser callback to abandon the parse at once; parse catches it, so it does not
// reach callers.
struct TooDeep {};
}  // namespace

// On failure out is reset to null, so a partly read document is not left behind. Expects a fresh
// ParseFailure, because flags from an earlier call are not cleared.
bool parse(std::string_view text, json& out, ParseFailure& failure) {
  // The callback sees each array and object as it opens, with the count of those around it.
  size_t opened = 0;
  // The outermost bracket has depth 0, so with a limit of N the bracket at depth N, the one
  // numbered N + 1, is refused. Returning true keeps the value in the document.
  json::parser_callback_t guard = [&](int depth, json::parse_event_t event, json&) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
      ++opened;
      if (depth >= max_data_nesting) throw TooDeep{};
    }
    return true;
  };
  try {
    out = json::parse(text, guard);
    return true;
  } catch (const json::parse_error& e) {
    // Cuts the library's prefix, since describe adds its own position. The library counts bytes
    // from 1, hence the subtraction, and a count of 0 must not wrap around.
    failure.message = e.what();
    if (auto p = failure.message.find("syntax error"); p != std::string::npos) failure.message = failure.message.substr(p);
    failure.byte = e.byte > 0 ? e.byte - 1 : 0;
  } catch (const json::out_of_range& e) {
    // A number literal no double holds (1e400): the parser gives no position for it.
    failure.out_of_range = true;
    failure.message = e.what();
    if (auto p = failure.message.find("] "); p != std::string::npos) failure.message = failure.message.substr(p + 2);
  } catch (const TooDeep&) {
    failure.too_deep = true;
    failure.message = "nested deeper than " + std::to_string(max_data_nesting) + " levels";
    // The offending bracket: the opened-th '[' or '{' outside strings.
    bool in_string = false, escaped = false;
    // The callback gets no offset, so the text is scanned again for the bracket that was counted
    // last. With a limit of 2, {"a[":[[1]]} stops with opened at 3; the bracket inside the key is
    // skipped and the scan ends at byte 7.
    for (size_t i = 0, seen = 0; i < text.size(); ++i) {
      char c = text[i];
      if (in_string) {
        if (escaped) escaped = false;
        else if (c == '\\') escaped = true;
        else if (c == '"') in_string = false;
      } else if (c == '"') {
        in_string = true;
      } else if ((c == '[' || c == '{') && ++seen == opened) {
        failure.byte = i;
        break;
      }
    }
  }
  out = json();
  return false;
}

// Pass the same text that was parsed, or the position will be wrong. An out-of-range number has no
// offset, so its message stands alone.
std::string ParseFailure::describe(std::string_view text) const {
  if (too_deep) return message + " at " + where_in_text(text, byte);
  if (out_of_range) return message;
  return "malformed JSON at " + where_in_text(text, byte) + ": " + message;
}

std::string where_in_text(std::string_view text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') { ++line; col = 1; }
    else ++col;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::string describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "whole number";
    case json::value_t::number_float: return "number";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array of " + std::to_string(j.size());
    case json::value_t::object: return "object";
    default: return "unsupported value";
  }
}

bool is_plain(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::String:
    case FieldKind::Vec3:
    case FieldKind::Quat:
    case FieldKind::Color: return true;
    default: return false;
  }
}

namespace {
// Values such as 1e39 are finite as a double but too large for a float, so they are refused before
// the cast.
bool fits_float(const json& j) {
  double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// The reason for a number that is the right type but cannot be held; empty when none is.
std::string out_of_range(const json& j, FieldKind kind) {
  auto says = [](const json& n, const char* range) { return "number " + n.dump() + " is out of " + range + " range"; };
  if (kind == FieldKind::Float) return j.is_number() && !fits_float(j) ? says(j, "float") : "";
  // Called after decoding has failed, so a whole number that arrives here must be outside the int
  // range. A value like 1.5 gets no reason here and is reported as a wrong type.
  if (kind == FieldKind::Int) return j.is_number_integer() ? "expected int: " + says(j, "int") : "";
  if (kind != FieldKind::Vec3 && kind != FieldKind::Quat && kind != FieldKind::Color) return "";
  if (!j.is_array()) return "";
  for (size_t i = 0; i < j.size(); ++i)
    if (j[i].is_number() && !fits_float(j[i])) return "element " + std::to_string(i) + ": " + says(j[i], "float");
  return "";
}

// out needs room for hi floats. Elements before a bad one have already been written when this
// returns false.
bool numbers(const json& j, size_t lo, size_t hi, float* out) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    if (!fits_float(j[i])) return false;
    out[i] = static_cast<float>(j[i].get<double>());
  }
  return true;
}
}  // namespace

// A break in the first switch means refusal and leads to the message code below; out is untouched
// in that case.
bool decode_plain(const json& j, FieldKind kind, Value& out, std::string& why) {
  float n[4] = {0, 0, 0, 1};
  switch (kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) break;
      out = j.get<bool>();
      return true;
    case FieldKind::Int:
      if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        // The unsigned test must come before v is trusted: 18446744073709551615 read as a signed
        // 64-bit value becomes -1, which would pass the range check.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) break;
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) break;
        out = static_cast<int>(v);
        return true;
      }
      break;
    case FieldKind::Float:
      if (!j.is_number()) break;
      if (!fits_float(j)) break;
      out = static_cast<float>(j.get<double>());
      return true;
    case FieldKind::String:
      if (!j.is_string()) break;
      out = j.get<std::string>();
      return true;
    case FieldKind::Vec3:
      if (!numbers(j, 3, 3, n)) break;
      out = Vec3{n[0], n[1], n[2]};
      return true;
    case FieldKind::Quat:
      // Three numbers are Euler angles in degrees; four are the quaternion itself.
      if (!numbers(j, 3, 4, n)) break;
      if (j.size() == 3) out = euler(Vec3{n[0], n[1], n[2]});
      else {
        Quat q{n[0], n[1], n[2], n[3]};
        // A quaternion shorter than about 1e-6 has no usable direction to normalize. Others are
        // scaled to unit length, so the stored values may differ from those in the text.
        if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f) break;
        out = q.normalized();
      }
      return true;
    case FieldKind::Color:
      if (!numbers(j, 3, 4, n)) break;
      out = Color{n[0], n[1], n[2], j.size() == 4 ? n[3] : 1.0f};
      return true;
    default: break;
  }
  // A range problem is more precise than a type mismatch, so it is tried first.
  if (why = out_of_range(j, kind); !why.empty()) return false;
  switch (kind) {
    case FieldKind::Vec3: why = "expected vector3 [x, y, z]"; break;
    case FieldKind::Quat: why = "expected rotation [x, y, z] in degrees or quaternion [x, y, z, w]"; break;
    case FieldKind::Color: why = "expected colour [r, g, b] or [r, g, b, a]"; break;
    case FieldKind::Int: why = "expected int"; break;
    default: why = std::string("expected ") + to_string(kind); break;
  }
  why += ", got " + describe(j);
  return false;
}

// Rotations are written as four numbers, because decode_plain would read three as Euler angles.
// Values of other types become null.
json encode_plain(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* p = std::get_if<Vec3>(&v)) return json::array({p->x, p->y, p->z});
  if (auto* q = std::get_if<Quat>(&v)) return json::array({q->x, q->y, q->z, q->w});
  if (auto* c = std::get_if<Color>(&v)) return json::array({c->r, c->g, c->b, c->a});
  return nullptr;
}

}  // namespace wy::json_value
