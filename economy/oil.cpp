#include "economy/oil.h"

#include <cmath>
#include <limits>

#include "economy/by_name.h"
#include "economy/pref_reads.h"
#include "economy/texts.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace game {

namespace {
constexpr std::string_view kBarrelField = "Barrel";        // on the car relay and the player
constexpr std::string_view kCarriedFlag = "BarrelBool";    // set on the carrier's own client
constexpr std::string_view kOnCarFlag = "WorkBarrelActive";
constexpr float kLabelLimit = 1e9f;  // beyond any barrel; a whole number would not fit an int
}  // namespace

// ---------------------------------------------------------------- the gauge

void Work1::describe(wy::TypeBuilder<Work1>& t) {
  t.field("FloatGas", &Work1::FloatGas).saved();
  t.field("pvCar", &Work1::pvCar);
  t.field("textGas", &Work1::textGas);
  t.field("language", &Work1::language);
  t.receiver("sss4", &Work1::sss4);
  t.method("barrel_taken", &Work1::barrel_taken);
}

std::optional<std::string> Work1::gauge_label(float litres, Lang lang) {
  const auto unit = pick(texts::kGaugeUnit, lang);
  if (!unit || !std::isfinite(litres) || std::fabs(litres) > kLabelLimit) return std::nullopt;
  return std::to_string(wy::round_to_int(litres)) + std::string(*unit);
}

void Work1::on_first_tick() {
  language = econ::stored_language(world());
  lang_ = lang_of(language);
  if (!std::isfinite(FloatGas)) {
    world().log().warn("{}: FloatGas {} is not a number of litres; the barrel starts empty", describe_location(),
                       FloatGas);
    FloatGas = 0;
  }
}

wy::SceneObject* Work1::barrel() const {
  const wy::Component* car = pvCar.get();
  return car ? econ::object_field(*car, kBarrelField) : nullptr;
}

wy::Component* Work1::bound_player() const {
  const wy::Component* car = pvCar.get();
  return car ? econ::component_field(*car, "playerRepair") : nullptr;
}

// Taken off the car by anyone: this client's player no longer has it fitted, so only a barrel
// on the car fills.
void Work1::watch_barrel() {
  const wy::SceneObject* b = barrel();
  const wy::Component* holder = b ? econ::holder_of(*b) : nullptr;
  if (!holder) return;
  holder_actor_ = econ::player_actor(*holder);
  if (wy::Component* m = bound_player()) econ::set_bool_field(*m, kOnCarFlag, false);
}

void Work1::barrel_taken(int holder) {
  holder_actor_ = holder;
  if (wy::Component* m = bound_player()) econ::set_bool_field(*m, kOnCarFlag, false);
}

void Work1::on_tick() {
  if (wy::RichLabel* label = textGas.get())
    if (auto text = gauge_label(FloatGas, lang_)) label->text = std::move(*text);
  watch_barrel();
  wy::Component* m = bound_player();
  if (!m || !econ::bool_field(*m, kOnCarFlag) || !(FloatGas <= kFull)) return;
  if (auto* view = object().get_component<wy::NetworkView>()) view->rpc("sss4", wy::RpcTarget::all);
}

void Work1::sss4() {
  watch_barrel();
  // Only a barrel nobody holds fills, and only from the client whose player last held it: a
  // forged or stale call must not fill a barrel in hand or one another player fitted.
  if (const wy::SceneObject* b = barrel(); b && econ::holder_of(*b)) return;
  const int sender = world().get<wy::Network>().rpc_sender();
  if (sender != 0 && holder_actor_ != 0 && sender != holder_actor_) return;
  FloatGas += kFillRate * static_cast<float>(world().dt());
}

// The level, and how many sales the writer has seen: a packet written before a sale reached
// the owner must not refill the barrel the sale emptied here.
void Work1::on_stream(wy::NetStream& s) {
  if (s.is_writing()) {
    s.write(FloatGas);
    s.write(sales_seen_);
    return;
  }
  float level = 0;
  int sales = 0;
  if (!s.read(level) || !s.read(sales)) return;
  const auto* view = object().get_component<wy::NetworkView>();
  const int owner = view ? view->owner_actor() : 0;
  if (owner != stream_owner_) {
    stream_owner_ = owner;
    sales_seen_ = sales;
  } else if (sales < sales_seen_) {
    return;
  }
  if (std::isfinite(level)) FloatGas = level;
}

// ---------------------------------------------------------------- the sale panel

bool holds_barrel(const wy::Component& mission) {
  if (!econ::is_own_player(mission)) return false;
  const wy::SceneObject* b = econ::object_field(mission, kBarrelField);
  return b && econ::holder_of(*b) == &mission;
}

void sellingOil::describe(wy::TypeBuilder<sellingOil>& t) {
  t.field("work", &sellingOil::work);
  t.field("coins", &sellingOil::coins);
  t.field("buyM", &sellingOil::buyM);
  t.field("panel", &sellingOil::panel);
  t.field("textOil", &sellingOil::textOil);
  t.field("SellOil", &sellingOil::SellOil);
  t.field("SellOil2", &sellingOil::SellOil2);
  t.field("language", &sellingOil::language);
  t.field("sCoins", &sellingOil::sCoins);
  t.method("Prodat", &sellingOil::Prodat);
  t.method("OffPanel", &sellingOil::OffPanel);
  t.receiver("prodat", &sellingOil::prodat);
}

int sellingOil::price(float litres) {
  // Never hand round_to_int a value it cannot represent.
  if (!std::isfinite(litres) || litres < 0) return 0;
  constexpr float kMaxLitres = static_cast<float>(std::numeric_limits<int>::max() / kPricePerLitre);
  if (litres >= kMaxLitres) return std::numeric_limits<int>::max();
  const long long coins = static_cast<long long>(wy::round_to_int(litres)) * kPricePerLitre;
  return coins > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(coins);
}

std::optional<std::string> sellingOil::offer_line(float litres, Lang lang) {
  const auto head = pick(texts::kOfferHead, lang);
  const auto unit = pick(texts::kOfferUnit, lang);
  if (!head || !unit || !std::isfinite(litres) || litres < 0 || litres > kLabelLimit) return std::nullopt;
  return std::string(*head) + std::to_string(wy::round_to_int(litres)) + std::string(*unit) +
         std::to_string(price(litres)) + " $ ";
}

void sellingOil::on_first_tick() {
  const Lang lang = lang_of(language);
  if (wy::RichLabel* l = textOil.get())
    if (auto s = pick(texts::kSellTitle, lang)) l->text = std::string(*s);
  if (wy::RichLabel* l = SellOil.get())
    if (auto s = pick(texts::kSellPrice, lang)) l->text = std::string(*s);
}

void sellingOil::on_tick() {
  const Work1* gauge = work.get();
  if (!gauge) return;
  sCoins = price(gauge->FloatGas);
  if (wy::RichLabel* l = SellOil2.get())
    if (auto line = offer_line(gauge->FloatGas, lang_of(language))) l->text = std::move(*line);
}

void sellingOil::Prodat() {
  Work1* gauge = work.get();
  if (panel) panel->set_active(false);
  // Only while the barrel hangs below this client's own player: a panel left open after
  // another player took the barrel must not sell oil this player no longer holds.
  const wy::Component* me = econ::own_player(world());
  if (!gauge || !me || !holds_barrel(*me)) {
    world().log().warn("{}: nothing sold: this client's player holds no barrel", describe_location());
    return;
  }
  sCoins = price(gauge->FloatGas);  // the level now, not the one of the last tick
  if (BuyManager* wallet = coins.get()) wallet->IncrementPoint2AfterAds(sCoins);
  if (auto* view = object().get_component<wy::NetworkView>()) view->rpc("prodat", wy::RpcTarget::all);
  else world().log().warn("{}: no network view to send \"prodat\" on", describe_location());
}

void sellingOil::OffPanel() {
  if (panel) panel->set_active(false);
  if (BuyManager* shop = buyM.get()) {
    if (wy::SceneObject* o = shop->MapCanvas.get()) o->set_active(true);
    if (wy::SceneObject* o = shop->gameCanvas.get()) o->set_active(true);
  }
}

// Accepted from any member: emptying the barrel pays nobody.
void sellingOil::prodat() {
  if (Work1* gauge = work.get()) {
    gauge->FloatGas = 0;
    gauge->sold();
  }
  world().log().info("prodal");
}

// ---------------------------------------------------------------- the sale point

void onTriggerProdat::describe(wy::TypeBuilder<onTriggerProdat>& t) {
  t.field("panel", &onTriggerProdat::panel);
  t.field("textGas", &onTriggerProdat::textGas);
  t.field("language", &onTriggerProdat::language);
  t.field("MC", &onTriggerProdat::MC);
  t.method("Tut", &onTriggerProdat::Tut);
}

void onTriggerProdat::on_trigger_enter(wy::Collider& c) {
  wy::Component* m = econ::player_of(c);
  if (!m) return;
  MC = m;
  if (econ::bool_field(*m, kCarriedFlag) && holds_barrel(*m)) {
    if (panel) panel->set_active(true);
    return;
  }
  if (wy::RichLabel* sign = textGas.get())
    if (auto s = pick(texts::kNeedBarrel, lang_of(language))) sign->text = std::string(*s);
  invoke("Tut", 2.0f);
}

void onTriggerProdat::Tut() {
  if (wy::RichLabel* sign = textGas.get())
    if (auto s = pick(texts::kSalePoint, lang_of(language))) sign->text = std::string(*s);
}

void onTriggerProdat::on_trigger_exit(wy::Collider& c) {
  wy::Component* m = econ::player_of(c);
  if (m && econ::is_own_player(*m) && panel) panel->set_active(false);
}

}  // namespace game
