#pragma once
// The advert settings of a project (settings/ads.json): the application key every
// initialise passes. A deployment replaces the file; the key never sits in code.
#include <filesystem>
#include <string>

namespace wy {

class World;

struct AdSettings {
  std::string app_key;  // 48 lowercase hexadecimal digits
};

// Strict: false with `error` (naming the file and what is wrong) for a file that is missing,
// not JSON, not an object, has an unknown key, or whose "app_key" is missing, not a string or
// not 48 lowercase hexadecimal digits. `out` is unchanged then.
bool read_ad_settings(const std::filesystem::path& file, AdSettings& out, std::string& error);

// Reads `<project>/settings/ads.json` into the world's ad service. A project without the file
// has no key (every initialise is refused with an error line); a bad file is an error.
bool use_ad_settings(World& w, const std::filesystem::path& project, std::string& error);

}  // namespace wy
