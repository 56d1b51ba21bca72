#pragma once
// The values that declared fields hold, as scene data, cloning, the save file and the test
// tools see them.
#include <string>
#include <variant>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace wy {

class SceneObject;
class Component;
class TypeInfo;

// A template named by resource name, e.g. "NetTemplates/PlayerManager".
struct TemplateRef {
  std::string resource;
  bool empty() const { return resource.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

using ObjectRef = Ref<SceneObject>;
using ComponentRef = Ref<Component>;

struct Value;
using ValueList = std::vector<Value>;
using ValueBase = std::variant<std::monostate, bool, int, float, std::string, Vec3, Quat, Color,
                               ObjectRef, ComponentRef, TemplateRef, ValueList>;
struct Value : ValueBase {
  using ValueBase::ValueBase;
  using ValueBase::operator=;
  Value() = default;
  Value(const char* s) : ValueBase(std::string(s)) {}
  const ValueBase& base() const { return *this; }
};

enum class FieldKind { Bool, Int, Float, String, Vec3, Quat, Color, Object, Component, Template, List, Record };
const char* to_string(FieldKind k);

// Argument of a method called by name: none, one int, one string or one float.
enum class ArgKind { None, Int, String, Float };
using Arg = std::variant<std::monostate, int, std::string, float>;
const char* to_string(ArgKind k);
ArgKind kind_of(const Arg& a);
std::string to_string(const Arg& a);

}  // namespace wy
