/*
 * Sells items and packs described by table rows, settling each against the world's Wallet, so the
 * balance belongs to no single component. An item takes two clicks: select hangs the row's buy
 * handler on the confirm button, and buy checks, charges and strikes out the card. Offline, buy
 * then moves the parts itself; online it sends the row's call, and the receiver deliver moves
 * them. Packs need no confirmation: pack changes a vital first and charges once that worked. Both
 * rely on on_tick, whose bind keeps looking for the player until it is found.
 */
#include "economy/buy_manager.h"

#include "economy/by_name.h"
#include "economy/pref_reads.h"
#include "economy/texts.h"
#include "economy/wallet.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "shared/tags.h"

namespace game {

using B = BuyManager;

namespace {
// The cards' fields, in item-table order.
constexpr std::array<wy::Ref<wy::Button> B::*, kItems.size()> kButtons{
    &B::ButtonSeat, &B::ButtonRul, &B::ButtonNewWheel1, &B::ButtonNewWheel2,
    &B::ButtonNewCompressor, &B::ButtonNewCam, &B::ButtonCzunlidr, &B::ButtonSpoiler};
// Parallel to kButtons and kItems: buy uses one index for the row, its button and its label, so a
// new item needs its entry at the same place in all three.
constexpr std::array<wy::Ref<wy::RichLabel> B::*, kItems.size()> kLabels{
    &B::TextSeat, &B::TextRul, &B::TextNewWheel1, &B::TextNewWheel2,
    &B::TextNewCompressor, &B::TextNewCam, &B::TextCzunlidr, &B::TextSpoiler};

void set_active(const wy::ObjectRef& o, bool on) {
  if (wy::SceneObject* obj = o.get()) obj->set_active(on);
}

void write(wy::RichLabel* label, const Text& text, Lang lang) {
  if (!label) return;
  if (auto s = pick(text, lang)) label->text = std::string(*s);
}
}  // namespace

void BuyManager::describe(wy::TypeBuilder<B>& t) {
  // Bound to the world's wallet rather than to a member, so writing this field through one
  // instance changes the balance for all of them.
  t.field_at<int>("coinsCount", [](B& b) -> int& { return b.world().get<Wallet>().coins; });
  t.field("language", &B::language);
  t.field("MC", &B::MC);
  t.field("HP", &B::HP);
  t.field("PositionTarget", &B::PositionTarget);
  t.field("PositionTargetGame", &B::PositionTargetGame);
  t.field("MapCanvas", &B::MapCanvas);
  t.field("gameCanvas", &B::gameCanvas);
  t.field("touchPad", &B::touchPad);
  t.field("coins", &B::coins);
  t.field("buyPanel", &B::buyPanel);
  t.field("zapshasty", &B::zapshasty);
  t.field("eatpanel", &B::eatpanel);
  t.field("dollarspanel", &B::dollarspanel);
  t.field("openKupit", &B::openKupit);
  t.field("openKupitText1", &B::openKupitText1);
  t.field("ButtonPokupka", &B::ButtonPokupka);
  t.field("NexvataetMoney", &B::NexvataetMoney);
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    t.field(std::string(kItems[i].button), kButtons[i]);
    t.field(std::string(kItems[i].label), kLabels[i]);
  }
  for (std::size_t i = 0; i < kShopPartFields.size(); ++i)
    t.field_at<wy::ObjectRef>(std::string(kShopPartFields[i]), [i](B& b) -> wy::ObjectRef& { return b.shop_parts[i]; });

  t.method("IncrementPoint2AfterAds", &B::IncrementPoint2AfterAds);
  t.method("IncrementPoint3AfterAds", &B::IncrementPoint3AfterAds);
  t.method("OpenBuy", &B::OpenBuy);
  t.method("CloseBuy", &B::CloseBuy);
  t.method("OpenZapshasty", &B::OpenZapshasty);
  t.method("OpenEat", &B::OpenEat);
  t.method("OpenDollars", &B::OpenDollars);
  t.method("OpenKupitPanel", &B::OpenKupitPanel);
  t.method("CloseKupitPanel", &B::CloseKupitPanel);
  t.method("Pokupka", &B::Pokupka);
  t.method("nedostatochno2", &B::nedostatochno2);
  // Taken by reference because the handlers keep the row's address: a loop copy would be gone when
  // a click arrives, and buy needs the table's own element to work out its index.
  for (const ItemRow& row : kItems) {
    t.method_call(std::string(row.select), [&row](B& b) { b.select(row); });
    t.method_call(std::string(row.buy), [&row](B& b) { b.buy(row); });
    t.receiver_call(std::string(row.call), [&row](B& b) { b.deliver(row); });
  }
  for (const PackRow& row : kPacks) t.method_call(std::string(row.handler), [&row](B& b) { b.pack(row); });
}

wy::Button* BuyManager::item_button(std::size_t i) const { return (this->*kButtons[i]).get(); }
wy::RichLabel* BuyManager::item_label(std::size_t i) const { return (this->*kLabels[i]).get(); }

bool BuyManager::online() const { return !world().get<wy::Network>().offline_mode(); }

// ---------------------------------------------------------------- the wallet

void BuyManager::IncrementPoint2AfterAds(int count) { world().get<Wallet>().add(count, describe_location()); }
void BuyManager::IncrementPoint3AfterAds(int count) { world().get<Wallet>().subtract(count, describe_location()); }
int BuyManager::wallet() const { return world().get<Wallet>().coins; }

void BuyManager::store_offline() {
  // Online changes are never stored: an online balance must not leak into single player.
  if (!online()) econ::store_wallet(world(), wallet());
}

// ---------------------------------------------------------------- hooks

void BuyManager::on_first_tick() {
  world().get<Wallet>().coins = econ::stored_wallet(world());
  language = econ::stored_language(world());
  lang_ = lang_of(language);
}

void BuyManager::on_tick() {
  bind();
  if (wy::RichLabel* label = coins.get()) label->text = std::to_string(wallet()) + "$";
}

// Fills only what is still empty, so it can run each tick and pick up a player that spawns late;
// references already set are kept. PositionTargetGame has no lookup here and must be set through
// its field.
void BuyManager::bind() {
  wy::World& w = world();
  if (!MC || !HP) {
    // Only this client's own player: a pack or a delivery must never reach another's copy.
    if (wy::Component* m = econ::own_player(w)) {
      if (!MC) MC = m;
      if (!HP) HP = econ::component_named(m->object(), econ::kVitalsType);
    }
  }
  if (!PositionTarget) PositionTarget = w.find_with_tag(tag::GameController);
  if (!MapCanvas) MapCanvas = w.find_with_tag(tag::Player2);
  if (!gameCanvas) gameCanvas = w.find_with_tag(tag::CanvasGame);
  if (!touchPad) touchPad = w.find_with_tag(tag::PausePanel1);
}

// ---------------------------------------------------------------- panels

void BuyManager::OpenBuy() {
  set_active(buyPanel, true);
  set_active(MapCanvas, false);
  set_active(gameCanvas, false);
}

void BuyManager::CloseBuy() {
  set_active(buyPanel, false);
  set_active(MapCanvas, true);
  set_active(gameCanvas, true);
}

// Sets all three panels each time, so the previous tab need not be known: tab 1 switches zapshasty
// off, eatpanel on and dollarspanel off.
void BuyManager::show_tab(int tab) {
  set_active(zapshasty, tab == 0);
  set_active(eatpanel, tab == 1);
  set_active(dollarspanel, tab == 2);
}

void BuyManager::OpenKupitPanel() { set_active(openKupit, true); }

void BuyManager::CloseKupitPanel() {
  set_active(openKupit, false);
  unbind_buys();
}

// The current selection is not stored anywhere, so every row's handler is taken off the confirm
// button.
void BuyManager::unbind_buys() {
  if (wy::Button* confirm = ButtonPokupka.get())
    for (const ItemRow& row : kItems) confirm->remove_listener(*this, row.buy);
}

// ---------------------------------------------------------------- buying

void BuyManager::select(const ItemRow& row) {
  // One selected item at a time: a second selection, or another item's, replaces the binding,
  // so a single confirm never charges twice.
  unbind_buys();
  if (wy::Button* confirm = ButtonPokupka.get()) confirm->add_listener(*this, row.buy);
  if (wy::RichLabel* text = openKupitText1.get()) {
    if (lang_ == Lang::ru) text->text = std::string(row.line.ru) + "\n" + std::string(texts::kConfirm.ru);
    if (lang_ == Lang::en) text->text = std::string(row.line.en) + "\n" + std::string(texts::kConfirm.en);
  }
  if (online()) {
    write(NexvataetMoney.get(), texts::kDelivery, lang_);
    if (wy::RichLabel* notice = NexvataetMoney.get()) notice->set_color32(kAmber);
  }
}

void BuyManager::buy(const ItemRow& row) {
  // The row must be an element of kItems itself, as the index comes from its address: the third
  // row gives 2, hence ButtonNewWheel1 and TextNewWheel1.
  const std::size_t i = static_cast<std::size_t>(&row - kItems.data());
  wy::Button* card = item_button(i);
  // Unbound before any check, so after a refusal the item has to be selected again before the
  // confirm button buys it.
  if (wy::Button* confirm = ButtonPokupka.get()) confirm->remove_listener(*this, row.buy);
  // Bought already (this client): a stale binding must not charge again.
  if (card && !card->interactable) return;
  if (wallet() < row.price) {
    not_enough_money();
    return;
  }
  // The first part stands for the whole row, so a row needs at least one part and should not mix
  // player and shop parts.
  const bool needs_player = row.parts()[0].home == PartHome::player;
  if (needs_player && !MC) {
    world().log().warn("{}: {} bought nothing: this client's player is not bound yet", describe_location(), row.buy);
    return;
  }
  // Every refusal lies above this line, so a refused purchase costs nothing and leaves the card as
  // it was.
  world().get<Wallet>().subtract(row.price, describe_location());
  if (card) card->interactable = false;
  if (wy::RichLabel* label = item_label(i)) label->set_style(wy::font_strikethrough);
  if (!online()) {
    if (const wy::SceneObject* point = PositionTarget.get()) move_parts(row, *point);
    else world().log().warn("{}: no object tagged \"{}\" to deliver to", describe_location(), tag::GameController);
  } else if (auto* view = object().get_component<wy::NetworkView>()) {
    // Nothing is moved here: deliver does it on receipt, on this client too, and uses
    // PositionTargetGame instead of PositionTarget.
    view->rpc(row.call, wy::RpcTarget::all);
  } else {
    world().log().warn("{}: no network view to send \"{}\" on", describe_location(), row.call);
  }
  set_active(openKupit, false);
}

// The clearing is scheduled by name, so the string must match the one declared in describe. With
// refusals at 0 s and 0.5 s, the clearing due at 1 s also removes the second notice, and the one
// due at 1.5 s finds an empty line.
void BuyManager::not_enough_money() {
  write(NexvataetMoney.get(), texts::kNoMoney, lang_);
  // Each notice schedules its own clearing; the first one empties the line.
  invoke("nedostatochno2", 1.0f);
}

void BuyManager::nedostatochno2() {
  if (wy::RichLabel* notice = NexvataetMoney.get()) notice->text.clear();
}

void BuyManager::pack(const PackRow& row) {
  if (wallet() < row.price) return;
  wy::Component* vitals = HP.get();
  if (!vitals) {
    if (!warned_no_vitals_)
      world().log().warn("{}: {}: this client's player has no {}; nothing is charged", describe_location(),
                         row.handler, econ::kVitalsType);
    warned_no_vitals_ = true;
    return;
  }
  float value = 0;
  // The write is tried only if the read succeeded, and either failure ends before the charge. The
  // amount is added without a limit here: 40 plus an amount of 25 is stored as 65.
  if (!econ::float_field(*vitals, vital_field(row.vital), value) ||
      !econ::set_float_field(*vitals, vital_field(row.vital), value + row.amount)) {
    world().log().warn("{}: {}: {} declares no float {}; nothing is charged", describe_location(), row.handler,
                       econ::kVitalsType, vital_field(row.vital));
    return;
  }
  world().get<Wallet>().subtract(row.price, describe_location());
}

// ---------------------------------------------------------------- delivery

wy::SceneObject* BuyManager::part_object(const Delivered& d) const {
  // MC is this client's own player, so an online delivery makes each client move the part its own
  // player's component names, and nothing while MC is unset.
  if (d.home == PartHome::player) {
    const wy::Component* m = MC.get();
    return m ? econ::object_field(*m, d.field) : nullptr;
  }
  for (std::size_t i = 0; i < kShopPartFields.size(); ++i)
    if (kShopPartFields[i] == d.field) return shop_parts[i].get();
  return nullptr;
}

void BuyManager::move_parts(const ItemRow& row, const wy::SceneObject& point) {
  for (const Delivered& d : row.parts()) {
    // Each part is settled on its own: an unbound or held one is skipped and the rest of the row
    // still moves.
    wy::SceneObject* part = part_object(d);
    if (!part) {
      world().log().warn("{}: \"{}\": {} is not bound; it stays where it is", describe_location(), row.call, d.field);
      continue;
    }
    // Moved out of a hand it would float away from the player holding it.
    if (econ::holder_of(*part)) {
      world().log().warn("{}: \"{}\": {} hangs below a player and stays there", describe_location(), row.call,
                         part->path());
      continue;
    }
    // The offset is not turned by the point's rotation: a point at (10, 0, 5) with offset (1, 0,
    // 0) puts the part at (11, 0, 5).
    part->set_position(point.position() + d.offset);
  }
}

// Accepted from any member: the sender's payment sits in its own wallet and cannot be checked.
void BuyManager::deliver(const ItemRow& row) {
  if (const wy::SceneObject* point = PositionTargetGame.get()) move_parts(row, *point);
  else world().log().warn("{}: \"{}\": PositionTargetGame is not set", describe_location(), row.call);
}

}  // namespace game
