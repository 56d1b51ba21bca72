/*
 * Keeps colours and fill amounts within [0, 1] and converts between float and 8-bit colour. Every
 * clamp goes through one helper, which also settles what NaN becomes.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace wy {

static float unit(float v) { return std::isnan(v) ? 0.0f : clamp01(v); }

Color clamped(Color c) { return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)}; }

Color to_color(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color32 to_color32(Color c) {
  // Clamping comes before the cast, so the rounded value fits a byte; 0.5 gives 127.5, which
  // rounds to 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(unit(v) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

void Image::describe(TypeBuilder<Image>& t) {
  describe_graphic(t);
  t.field("sprite", &Image::sprite);
  t.field("fillAmount", &Image::fillAmount);
}

void Image::on_create() {
  // A fill amount loaded from scene data bypasses the setter, so it is clamped here.
  fillAmount = unit(fillAmount);
  world().get<UiSystem>();
}

float Image::fill_amount() const { return unit(fillAmount); }
void Image::set_fill_amount(float f) { fillAmount = unit(f); }

}  // namespace wy
