/*
 * Keeps the canister's label in step with its litres: the first tick fixes the language and
 * replaces a non-finite amount by zero, and each tick rewrites the text.
 */
#include "economy/gas_bak.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "frontend/stored_prefs.h"
#include "shared/prefs.h"

namespace game {

namespace {
constexpr Text kLitre{"Л", "L"};
}  // namespace

void GasBak::describe(wy::TypeBuilder<GasBak>& t) {
  t.field("FloatGas", &GasBak::FloatGas).saved();
  t.field("language", &GasBak::language);
  t.field("textGas", &GasBak::textGas);
}

std::optional<std::string> GasBak::litre_label(float litres, Lang lang) {
  const std::optional<std::string_view> unit = pick(kLitre, lang);
  // Far beyond any canister, a whole number would not fit the label's integer.
  if (!unit || !std::isfinite(litres) || std::fabs(litres) > 1e9f) return std::nullopt;
  // 12.5 litres give 12 and 13.5 give 14, followed by the unit.
  return std::to_string(wy::round_to_int(litres)) + std::string(*unit);
}

void GasBak::on_first_tick() {
  language = read_pref(world(), prefkey::Language);
  lang_ = lang_of(language);
  if (!std::isfinite(FloatGas)) {
    world().log().warn("{}: FloatGas {} is not a number of litres; the canister starts empty",
                       describe_location(), FloatGas);
    FloatGas = 0;
  }
}

void GasBak::on_tick() {
  if (!textGas) return;
  // When no label can be made the old text stays, rather than being blanked.
  if (auto label = litre_label(FloatGas, lang_)) textGas->text = std::move(*label);
}

}  // namespace game
