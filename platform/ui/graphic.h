#pragma once
// Drawn widgets. A graphic with raycastTarget set is a hit target for pointers.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};
Color to_color(Color32 c);
Color32 to_color32(Color c);  // each channel clamped to [0, 1], then rounded to 0..255
Color clamped(Color c);       // each channel in [0, 1]

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // The colour as drawn: channels clamped to [0, 1].
  Color display_color() const { return clamped(color); }

 protected:
  template <class T> static void describe_graphic(TypeBuilder<T>& t) {
    t.field("color", static_cast<Color T::*>(&Graphic::color));
    t.field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
  }
};

class Image : public Graphic {
  WY_COMPONENT(Image)
 public:
  static void describe(TypeBuilder<Image>& t);
  std::string sprite;

  float fill_amount() const;              // in [0, 1]
  void set_fill_amount(float f);          // clamped into [0, 1]; NaN reads as 0
  void on_create() override;

 private:
  float fillAmount = 1;
};

}  // namespace wy
