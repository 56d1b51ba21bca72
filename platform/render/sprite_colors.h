#pragma once
// Sprites drawn without a texture file: each as a flat colour, from the project's
// settings/sprite-colors.json ({"button": [r, g, b, a], ...}). Reached as
// world.get<SpriteColors>(); an unlisted sprite draws in the image's own colour.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace wy {

class SpriteColors {
 public:
  // A missing file is no error (every sprite is then its image's colour); a bad one is, with
  // the file and the entry named, and leaves the table as it was.
  bool load(const std::filesystem::path& file, std::string& error);
  // The sprite's colour, white for an unlisted one (so it multiplies to the image's colour).
  Color tint(std::string_view sprite) const;
  void set(std::string sprite, Color c) { colors_[std::move(sprite)] = c; }
  bool has(std::string_view sprite) const { return colors_.find(sprite) != colors_.end(); }
  size_t size() const { return colors_.size(); }

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace wy
