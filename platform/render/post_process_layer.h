#pragma once
#include <string>

#include "platform/core/component.h"

namespace wy {

// The post-processing stage of a camera; on while the component is enabled.
class PostProcessLayer : public Component {
  WY_COMPONENT(PostProcessLayer)
 public:
  static void describe(TypeBuilder<PostProcessLayer>& t);
  std::string profile;
};

}  // namespace wy
