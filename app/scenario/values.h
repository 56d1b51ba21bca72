#pragma once
// Values as scripts write them, read against the kind of what is being checked or set, and
// compared with the script operators.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace wy::scenario {

enum class Op { eq, ne, lt, gt, approx };
std::optional<Op> parse_op(std::string_view text);
const char* to_string(Op op);

// Reads `text` as a value of `kind`: bool true/false, whole numbers, decimals, vectors as
// "x,y,z" (brackets and spaces allowed), colours "r,g,b[,a]", rotations as Euler degrees
// "x,y,z" or a quaternion "x,y,z,w". Strings are taken as they are. Objects, components and
// lists are not values a script writes; false with `error` for those and for bad text.
bool parse_value(std::string_view text, FieldKind kind, Value& out, std::string& error);

std::optional<int> parse_int(std::string_view text);
std::optional<float> parse_float(std::string_view text);
std::optional<bool> parse_bool(std::string_view text);
// A screen point "X,Y" in pixels (brackets and blanks allowed).
std::optional<Vec2> parse_point(std::string_view text);

// The kind a Value holds; nullopt for an unset value.
std::optional<FieldKind> kind_of(const Value& v);

// Whether `found OP expected` holds. Values of different kinds never compare; `<` and `>`
// take numbers only; `~=` takes numbers, vectors, rotations (degrees) and colours, within
// `tolerance`. False with `error` when the operator does not apply to the kind.
bool compare(const Value& found, Op op, const Value& expected, float tolerance, bool& holds,
             std::string& error);

std::string format_value(const Value& v);

}  // namespace wy::scenario
