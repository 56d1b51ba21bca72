#pragma once
#include <map>
#include <string>
#include <string_view>

namespace wy {

// Clip lengths by clip name; scene data or asset import fills it.
class AudioClips {
 public:
  void add(std::string name, float seconds) { lengths_[std::move(name)] = seconds; }
  // The length, or -1 for a clip nobody described (it then plays until stopped).
  float length(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> lengths_;
};

}  // namespace wy
