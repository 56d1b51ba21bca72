#pragma once
// Field values as JSON, shared by scene data and the save file. Platform-internal: game code
// never includes this header.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace wy::json_value {

using json = nlohmann::json;

struct ParseFailure {
  std::string message;  // "syntax error ..." or "nested deeper than N levels"
  size_t byte = 0;      // offset of the fault in the text
  bool too_deep = false;
  bool out_of_range = false;  // a number literal too large for any number type
  // "malformed JSON at line L, column C: ..." or "nested deeper than N levels at line L, ...".
  std::string describe(std::string_view text) const;
};

// Parses a whole document. More than max_data_nesting arrays and objects inside one another
// are refused as the parser meets the one too many, before the rest is read.
bool parse(std::string_view text, json& out, ParseFailure& failure);

// Byte offset to "line L, column C".
std::string where_in_text(std::string_view text, size_t offset);

// What a JSON value is, for error messages ("string", "number", ...).
std::string describe(const json& j);

// Decodes a plain value of the given kind (not a reference, not a list). On failure, `why`
// says what was expected.
bool decode_plain(const json& j, FieldKind kind, Value& out, std::string& why);

// Encodes a plain value; references and lists are the caller's business.
json encode_plain(const Value& v);

bool is_plain(FieldKind kind);

}  // namespace wy::json_value
