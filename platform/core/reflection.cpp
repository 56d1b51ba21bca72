/*
 * Answers lookups by name on type and record descriptions, and turns kinds and call arguments into
 * readable text. Descriptions are scanned in declaration order and the first match wins, while the
 * registry is a map from name to a description it does not own. A failed lookup gives null or -1,
 * which callers must check. Returned pointers refer to elements inside the description's own
 * vectors, so they would dangle if fields or methods were added afterwards.
 */
#include "platform/core/reflection.h"

namespace wy {

const FieldInfo* TypeInfo::field(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
  for (const auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

// The position in the list is the value: with names {"Off", "On"}, "On" gives 1. The match is
// exact, including case.
int FieldShape::enum_value(std::string_view member) const {
  for (size_t i = 0; i < enum_names.size(); ++i)
    if (member == enum_names[i]) return static_cast<int>(i);
  return -1;
}

const RecordFieldInfo* RecordInfo::field(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

int RecordInfo::index_of(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == name) return static_cast<int>(i);
  return -1;
}

TypeRegistry& TypeRegistry::instance() {
  // Constructed on the first call, so types can be registered during static initialisation
  // whatever the order of source files.
  static TypeRegistry r;
  return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

// A second type with the same name replaces the first without notice.
void TypeRegistry::add_info(const TypeInfo* info) { by_name_[info->name()] = info; }

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // Map order makes the result sorted by name, not by registration.
  for (const auto& [n, t] : by_name_) out.push_back(t);
  return out;
}

const char* to_string(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec3: return "vector3";
    case FieldKind::Quat: return "quaternion";
    case FieldKind::Color: return "colour";
    case FieldKind::Object: return "object reference";
    case FieldKind::Component: return "component reference";
    case FieldKind::Template: return "template reference";
    case FieldKind::List: return "list";
    case FieldKind::Record: return "record";
  }
  return "?";
}

const char* to_string(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "int";
    case ArgKind::String: return "string";
    case ArgKind::Float: return "float";
  }
  return "?";
}

ArgKind kind_of(const Arg& a) {
  // The case numbers follow the order of alternatives in Arg, here and in to_string below;
  // reordering the variant means changing both.
  switch (a.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::String;
    case 3: return ArgKind::Float;
    default: return ArgKind::None;
  }
}

std::string to_string(const Arg& a) {
  switch (a.index()) {
    case 1: return std::to_string(std::get<int>(a));
    case 2: return "\"" + std::get<std::string>(a) + "\"";
    case 3: return std::to_string(std::get<float>(a));
    default: return "";
  }
}

}  // namespace wy
