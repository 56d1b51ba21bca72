#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace wy {

// A mixer whose named float parameters the game sets ("volume", "music").
class AudioMixer : public Component {
  WY_COMPONENT(AudioMixer)
 public:
  static void describe(TypeBuilder<AudioMixer>& t);
  std::string asset;  // the mixer asset, for a real backend

  void set_float(std::string_view name, float v);
  // False and `out` untouched when the parameter was never set.
  bool get_float(std::string_view name, float& out) const;

 private:
  std::map<std::string, float, std::less<>> params_;
};

}  // namespace wy
