#pragma once
// The fuel canister: the litres it holds, which the car relay pours into the car's tank and
// the fuel pump refills, and the litre label on it.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/label.h"
#include "shared/language.h"

namespace game {

class GasBak : public wy::Component {
  WY_COMPONENT(GasBak)
 public:
  static void describe(wy::TypeBuilder<GasBak>& t);

  float FloatGas = 0;              // litres in the canister; in the save file
  std::string language;            // "Language" as read at the first tick
  wy::Ref<wy::RichLabel> textGas;  // the canister's litre label

  // "12Л" / "12L": the litres as the nearest whole number (halves to even); nothing for a
  // language the label does not know, or litres that are not a number.
  static std::optional<std::string> litre_label(float litres, Lang lang);

  void on_first_tick() override;
  void on_tick() override;

 private:
  Lang lang_ = Lang::ru;
};

}  // namespace game
