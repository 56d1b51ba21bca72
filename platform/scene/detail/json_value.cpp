#include "platform/scene/detail/json_value.h"

#include <cmath>
#include <limits>

#include "platform/core/math.h"

namespace wy::json_value {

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
bool numbers(const json& j, size_t lo, size_t hi, float* out) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    double d = j[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}
}  // namespace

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
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) break;
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) break;
        out = static_cast<int>(v);
        return true;
      }
      break;
    case FieldKind::Float:
      if (!j.is_number()) break;
      if (double d = j.get<double>(); std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        out = static_cast<float>(d);
        return true;
      }
      break;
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
