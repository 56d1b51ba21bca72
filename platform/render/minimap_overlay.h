/*
 * Holds one flag, off by default, that scene data can set and code can read.
 */
#pragma once
#include "platform/core/component.h"

namespace wy {

class MinimapOverlay : public Component {
  WY_COMPONENT(MinimapOverlay)
 public:
  static void describe(TypeBuilder<MinimapOverlay>& t);
  bool fullScreen = false;
  bool is_full_screen() const { return fullScreen; }
};

}  // namespace wy
