#include "economy/pump.h"

#include <cmath>

#include "economy/by_name.h"
#include "economy/pref_reads.h"
#include "economy/texts.h"
#include "economy/wallet.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"

namespace game {

void gasbakfree::describe(wy::TypeBuilder<gasbakfree>& t) {
  t.field("GB", &gasbakfree::GB);
  t.field("buyM", &gasbakfree::buyM);
  t.field("panelM", &gasbakfree::panelM);
  t.field("textGas", &gasbakfree::textGas);
  t.field("language", &gasbakfree::language);
  t.method("KupitOil", &gasbakfree::KupitOil);
  t.method("CloseP", &gasbakfree::CloseP);
  t.receiver("ZapravkaPun", &gasbakfree::ZapravkaPun);
}

void gasbakfree::on_first_tick() {
  language = econ::stored_language(world());
  lang_ = lang_of(language);
  if (wy::RichLabel* sign = textGas.get())
    if (auto s = pick(texts::kPumpSign, lang_)) sign->text = std::string(*s);
}

// The fuel panel on and the look panel off, or the other way round.
void gasbakfree::panel(bool on) {
  if (wy::SceneObject* p = panelM.get()) p->set_active(on);
  if (BuyManager* shop = buyM.get())
    if (wy::SceneObject* look = shop->touchPad.get()) look->set_active(!on);
}

// Only this client's own player: another's copy walking past must not open our panel.
void gasbakfree::on_trigger_enter(wy::Collider& c) {
  if (wy::Component* m = econ::player_of(c); m && econ::is_own_player(*m)) panel(true);
}

void gasbakfree::on_trigger_exit(wy::Collider& c) {
  if (wy::Component* m = econ::player_of(c); m && econ::is_own_player(*m)) panel(false);
}

void gasbakfree::CloseP() { panel(false); }

void gasbakfree::KupitOil() {
  GasBak* can = GB.get();
  if (!can) {
    world().log().warn("{}: GB is not set; nothing is sold", describe_location());
    return;
  }
  if (!(can->FloatGas <= kFull)) return;  // fuller than the pump fills (or not a number)
  // No balance test: the pump may take the wallet below zero.
  world().get<Wallet>().subtract(kPrice, describe_location());
  if (auto* view = object().get_component<wy::NetworkView>()) view->rpc("ZapravkaPun", wy::RpcTarget::all);
  else world().log().warn("{}: no network view to send \"ZapravkaPun\" on", describe_location());
  panel(false);
}

// Accepted from any member, as the pump's payment sits in the sender's own wallet.
void gasbakfree::ZapravkaPun() {
  if (GasBak* can = GB.get()) can->FloatGas = kFull;
}

// ---------------------------------------------------------------- the slider

void sliderMoney::describe(wy::TypeBuilder<sliderMoney>& t) {
  t.field("slider", &sliderMoney::slider);
  t.field("textGas", &sliderMoney::textGas);
  t.field("GB", &sliderMoney::GB);
  t.field("language", &sliderMoney::language);
  t.field("maxValue", &sliderMoney::maxValue);
}

int sliderMoney::whole_litres(float litres) {
  if (!std::isfinite(litres)) return 0;
  if (std::fabs(litres) > 1e9f) return litres > 0 ? 1000000000 : -1000000000;
  return static_cast<int>(std::trunc(litres));
}

void sliderMoney::on_tick() {
  wy::Slider* s = slider.get();
  if (const GasBak* can = GB.get()) maxValue = whole_litres(can->FloatGas);
  if (!s) return;
  s->set_min_value(static_cast<float>(maxValue));
  if (wy::RichLabel* label = textGas.get())
    if (auto text = GasBak::litre_label(s->value(), lang_of(language))) label->text = std::move(*text);
}

}  // namespace game
