/*
 * Reads a JSON table of sprite colours and answers lookups from it. Entries gather in a local map
 * that replaces the member only after the last one has passed.
 */
#include "platform/render/sprite_colors.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"

namespace wy {

bool SpriteColors::load(const std::filesystem::path& file, std::string& error) {
  std::string why;
  auto text = read_data_file(file, why);
  if (!text) {
    // No text and no reason means there is no file: the table stays as it is, so a second load
    // does not empty it.
    if (why.empty()) return true;
    error = fmt::format("{}: {}", file.string(), why);
    return false;
  }
  const auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = fmt::format("{}: expected an object of sprite names to [r, g, b, a] colours", file.string());
    return false;
  }
  std::map<std::string, Color, std::less<>> read;
  for (const auto& [name, v] : doc.items()) {
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    // Alpha starts at 1, so [0.2, 0.4, 0.6] is stored as 0.2, 0.4, 0.6, 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; ok && i < v.size(); ++i) {
      ok = v[i].is_number() && v[i].get<double>() >= 0 && v[i].get<double>() <= 1;
      if (ok) c[i] = v[i].get<float>();
    }
    if (!ok) {
      error = fmt::format("{}: sprite \"{}\": expected [r, g, b] or [r, g, b, a], each from 0 to 1", file.string(), name);
      return false;
    }
    read[name] = {c[0], c[1], c[2], c[3]};
  }
  colors_ = std::move(read);
  return true;
}

Color SpriteColors::tint(std::string_view sprite) const {
  auto it = colors_.find(sprite);
  return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

}  // namespace wy
