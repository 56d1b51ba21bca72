#pragma once
// Field values as JSON, shared by scene data and the save file. Platform-internal: game code
// never includes this header.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/value.h"

namespace wy::json_value {

using json = nlohmann::json;

// What a JSON value is, for error messages ("string", "number", ...).
std::string describe(const json& j);

// Decodes a plain value of the given kind (not a reference, not a list). On failure, `why`
// says what was expected.
bool decode_plain(const json& j, FieldKind kind, Value& out, std::string& why);

// Encodes a plain value; references and lists are the caller's business.
json encode_plain(const Value& v);

bool is_plain(FieldKind kind);

}  // namespace wy::json_value
