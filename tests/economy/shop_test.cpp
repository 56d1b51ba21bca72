// The wallet and the shop: the item and pack tables, buying, refusals, deliveries offline and
// in a room, packs, and what is stored.
#include <gtest/gtest.h>

#include <limits>

#include "economy/texts.h"
#include "shared/economy_calls.h"
#include "platform/input/input.h"
#include "tests/economy/economy_fixture.h"

namespace game::test {
namespace {

// The expected values are written out here instead of being derived from the table, so an
// accidental edit of a price, call name or offset fails.
TEST(ShopTables, ItemsCarryTheirPricesLinesCallsAndParts) {
  struct Want {
    const char* buy;
    const char* call;
    int price;
    const char* en;
    const char* first_part;
    PartHome home;
    std::size_t parts;
    wy::Vec3 last_offset;
  };
  // The count in a line's text is not the number of parts moved: the pistons read x4 but move a
  // single object. Wheels are stacked 0.25 apart, so the fourth lies at 0.75, and the second seat
  // lies 0.75 to the side.
  const Want want[] = {
      {"BuySeat", "TpNewSeat", 1800, "Seats x2(1800$) ", "newSeat1", PartHome::player, 2, {0.75f, 0, 0}},
      {"BuyRul", "TpNewRul", 590, "Steering wheel x1(590$) ", "NewRul", PartHome::player, 1, {}},
      {"BuyNewWheel1", "transofrm", 2950, "Wheels Sport x4(2950$) ", "newwheel1FL", PartHome::shop, 4, {0, 0.75f, 0}},
      {"BuyNewWheel2", "transofrm2", 2450, "Wheels x4(2450$) ", "newwheel2FL", PartHome::shop, 4, {0, 0.75f, 0}},
      {"BuyNewCompressor", "transoform3", 3590, "Compressor Sport x1(3590$) ", "NewCompressor", PartHome::shop, 1, {}},
      {"BuyNewCam", "transoform4", 1650, "Camshaft Sport x1(1650$) ", "NewCam", PartHome::shop, 1, {}},
      {"BuyNewCzunlindr", "transoform5", 2000, "Pistons Sport x4(2000$) ", "NewCzunlidr", PartHome::shop, 1, {}},
      {"BuyNewSpoiler", "transoform6", 1400, "Spoiler Sport x1(1400$) ", "NewSpoiler", PartHome::shop, 1, {}},
  };
  // Must stop the test on a mismatch, because the loop indexes the expected rows by the table's
  // size.
  ASSERT_EQ(std::size(want), kItems.size());
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    const ItemRow& r = kItems[i];
    SCOPED_TRACE(r.buy);
    EXPECT_EQ(r.buy, want[i].buy);
    EXPECT_EQ(r.call, want[i].call);
    EXPECT_EQ(r.price, want[i].price);
    EXPECT_EQ(r.line.en, want[i].en);
    // The price is stored as a number and again inside the text, so this fails when one is changed
    // without the other.
    EXPECT_TRUE(r.line.ru.ends_with(std::to_string(r.price) + "$) "));
    ASSERT_EQ(r.parts().size(), want[i].parts);
    EXPECT_EQ(r.parts()[0].field, want[i].first_part);
    EXPECT_EQ(r.parts()[0].home, want[i].home);
    EXPECT_EQ(r.parts()[0].offset, (wy::Vec3{}));
    EXPECT_EQ(r.parts().back().offset, want[i].last_offset);
  }
  EXPECT_EQ(kItems[2].parts()[1].offset, (wy::Vec3{0, 0.25f, 0}));
  EXPECT_EQ(kItems[0].line.ru, "Сиденья x2(1800$) ");
  EXPECT_EQ(kItems[2].line.ru, "Колёса спорт x4(2950$) ");
}

TEST(ShopTables, PacksAndWalletOperations) {
  const int prices[] = {99, 149, 249, 99, 149, 249};
  const float amounts[] = {25, 50, 100, 25, 50, 100};
  for (std::size_t i = 0; i < kPacks.size(); ++i) {
    EXPECT_EQ(kPacks[i].price, prices[i]) << kPacks[i].handler;
    EXPECT_EQ(kPacks[i].amount, amounts[i]) << kPacks[i].handler;
    EXPECT_EQ(kPacks[i].vital, i < 3 ? Vital::water : Vital::health);
  }

  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int start;
    bool add;
    int amount;
    int end;
    bool done;
  };
  // Both operations refuse a negative amount and return false with the balance unchanged. Results
  // beyond the int range stop at its ends, so the maximum less 1 plus 5 gives the maximum.
  // Subtracting may go below zero, 10 less 15 giving -5, so a purchase that must not overspend has
  // to test the balance before it calls subtract.
  const Case cases[] = {
      {10, true, 5, 15, true},     {10, false, 15, -5, true},   {10, true, -5, 10, false},
      {10, false, -5, 10, false},  {kMax - 1, true, 5, kMax, true}, {kMin + 1, false, 5, kMin, true},
      {-70, true, 100, 30, true},
  };
  wy::World w;
  Wallet& wallet = w.get<Wallet>();
  for (const Case& c : cases) {
    wallet.coins = c.start;
    const bool done = c.add ? wallet.add(c.amount, "test") : wallet.subtract(c.amount, "test");
    EXPECT_EQ(done, c.done) << c.start << (c.add ? " + " : " - ") << c.amount;
    EXPECT_EQ(wallet.coins, c.end) << c.start << (c.add ? " + " : " - ") << c.amount;
  }
}

// The balance equals the price, so this fails if the shop asks for more than the price instead of
// at least the price.
TEST(Shop, OfflineBuyAtExactlyThePriceDeliversToTheOfflinePoint) {
  OfflineEconomy g("Ru", 2950);
  EXPECT_EQ(wallet(g.w), 2950) << "read from the store at the first tick";
  g.shop->OpenBuy();
  // Selecting a card binds its purchase to the confirm button. The confirm below runs that
  // binding, and the binding is gone afterwards.
  g.shop->call_method("isNewWheel1");
  g.shop->OpenKupitPanel();
  EXPECT_EQ(g.shop->openKupitText1->text, "Колёса спорт x4(2950$) \nПодтвердите покупку");
  g.confirm();
  g.step();
  EXPECT_EQ(wallet(g.w), 0);
  EXPECT_EQ(g.shop->coins->text, "0$");
  EXPECT_FALSE(g.shop->ButtonNewWheel1->interactable);
  EXPECT_EQ(g.shop->TextNewWheel1->fontStyle, wy::font_strikethrough);
  EXPECT_FALSE(g.shop->openKupit->active_self());
  const char* wheels[] = {"newwheel1FL", "newwheel1FR", "newwheel1RL", "newwheel1RR"};
  // The wheels are stacked upwards from the offline point (5, 0, 5): the second is at height 0.25
  // and the fourth at 0.75.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(g.part(wheels[i]).position(), (kOfflinePoint + wy::Vec3{0, 0.25f * static_cast<float>(i), 0})) << wheels[i];
  // The scene places each shop part at a z equal to its index, so an untouched newwheel2FL, index
  // 4, is still at z 4.
  EXPECT_EQ(g.part("newwheel2FL").position(), (wy::Vec3{-30, 0, 4})) << "only the row's parts move";
  EXPECT_EQ(g.shop->ButtonPokupka->listener_count(), 0u);

  // The player's own parts, for the seats.
  set_wallet(g.w, 1800);
  g.shop->call_method("isSeatBool");
  g.confirm();
  EXPECT_EQ(wallet(g.w), 0);
  // The seats are fields of the player and not of the shop, so they are looked up there. Offline
  // the move is complete when the confirm returns, without a step.
  EXPECT_EQ(g.econ_part("newSeat1")->position(), kOfflinePoint);
  EXPECT_EQ(g.econ_part("newSeat2")->position(), (kOfflinePoint + wy::Vec3{0.75f, 0, 0}));
}

TEST(Shop, RefusedBuyShowsTheNoticeForOneSecondAndLeavesThePanelUnbound) {
  // One coin short of the wheel's price of 590.
  OfflineEconomy g("Ru", 589);
  g.shop->OpenKupitPanel();
  g.shop->call_method("isRulBool");
  g.confirm();
  EXPECT_EQ(g.shop->NexvataetMoney->text, "Недостаточно средств");
  EXPECT_TRUE(g.shop->openKupit->active_self());
  EXPECT_TRUE(g.shop->ButtonRul->interactable);
  // A refusal leaves the panel open but drops the binding, so the card has to be selected again
  // before another try.
  EXPECT_EQ(g.shop->ButtonPokupka->listener_count(), 0u) << "a second confirm does nothing";
  // The second refusal comes half a second into the first notice and must not prolong it. At step
  // 59 the text is still there, and at step 61, just past one second from the first refusal, it is
  // gone.
  g.step(30);  // 0.5 s
  g.shop->call_method("isRulBool");
  g.confirm();
  g.step(29);
  EXPECT_EQ(g.shop->NexvataetMoney->text, "Недостаточно средств");
  g.step(2);  // 1 s after the first
  EXPECT_EQ(g.shop->NexvataetMoney->text, "");
  EXPECT_EQ(wallet(g.w), 589);
}

TEST(Shop, OneSelectedItemIsChargedOnceAndABoughtCardNeverAgain) {
  OfflineEconomy g("Eng", 10000);
  g.shop->call_method("isNewCam");
  g.shop->call_method("isNewCam");
  g.confirm();
  EXPECT_EQ(wallet(g.w), 10000 - 1650) << "select twice: one charge";
  // A new selection replaces the one before it. Only the spoiler is charged, which leaves 10000 -
  // 1650 - 1400 = 6950, and the compressor can still be bought.
  g.shop->call_method("isNewCompressor");
  g.shop->call_method("isNewSpoiler");
  EXPECT_EQ(g.shop->openKupitText1->text, "Spoiler Sport x1(1400$) \nConfirm purchase");
  g.confirm();
  EXPECT_EQ(wallet(g.w), 10000 - 1650 - 1400) << "A then B: only B";
  EXPECT_TRUE(g.shop->ButtonNewCompressor->interactable);
  // Selecting and confirming a card that is already bought costs nothing, but the confirm must
  // still clear the binding.
  g.shop->call_method("isNewCam");
  g.confirm();
  EXPECT_EQ(wallet(g.w), 10000 - 1650 - 1400) << "bought already: only unbound";
  EXPECT_EQ(g.shop->ButtonPokupka->listener_count(), 0u);
  g.shop->call_method("isSeatBool");
  // Closing the panel drops the pending purchase as well, so it cannot be confirmed later by
  // accident.
  g.shop->CloseKupitPanel();
  EXPECT_EQ(g.shop->ButtonPokupka->listener_count(), 0u);
}

TEST(Shop, PacksTestTheBalanceAndRaiseTheVitalsWithoutCap) {
  OfflineEconomy g("Ru", 99);
  // Exactly 99 buys the pack. At 98, one short, neither the wallet nor the vitals change, and
  // unlike a refused item there is no notice.
  g.shop->call_method("water25");
  EXPECT_EQ(wallet(g.w), 0);
  EXPECT_EQ(g.vitals().water, 75);
  set_wallet(g.w, 98);
  g.shop->call_method("health25");
  EXPECT_EQ(wallet(g.w), 98);
  EXPECT_EQ(g.vitals().health, 50);
  EXPECT_EQ(g.shop->NexvataetMoney->text, "") << "no notice for a pack";
  set_wallet(g.w, 249);
  // Starting from 50 the pack gives 150, so nothing cuts the value at 100.
  g.shop->call_method("health100");
  EXPECT_EQ(g.vitals().health, 150);
  EXPECT_EQ(wallet(g.w), 0);

  // A confirm and a pack in one press each test the balance: nothing overspends.
  set_wallet(g.w, 1800);
  g.shop->call_method("isSeatBool");
  // The pack is added after the seats, so it runs second in the same click. The seats take all
  // 1800, and the pack must see the balance left by them and not the one from before the press.
  g.shop->ButtonPokupka->add_listener(*g.shop, "water100");
  g.confirm();
  EXPECT_EQ(wallet(g.w), 0);
  EXPECT_EQ(g.vitals().water, 75) << "the pack found the wallet empty";
}

TEST(Shop, WithoutVitalsAPackChargesNothingAndWarnsOnce) {
  OfflineEconomy g("Ru", 1000);
  // The component and the shop's own reference to it are both removed, so a pack cannot reach the
  // vitals through either.
  g.w.destroy(*static_cast<wy::Component*>(&g.vitals()));
  g.shop->HP = nullptr;
  g.step();
  g.shop->call_method("water25");
  g.shop->call_method("health50");
  EXPECT_EQ(wallet(g.w), 1000);
  int warnings = 0;
  for (const auto& l : g.w.log().lines()) warnings += l.text.find("healthPlayer") != std::string::npos;
  // Two different packs were pressed, so the warning is limited for the shop as a whole and not
  // for each pack.
  EXPECT_EQ(warnings, 1);
}

TEST(Shop, NegativeAmountsAreRefused) {
  OfflineEconomy g("Ru", 50);
  g.shop->call_method("IncrementPoint2AfterAds", -10);
  g.shop->call_method("IncrementPoint3AfterAds", -10);
  EXPECT_EQ(wallet(g.w), 50);
  // A positive amount is taken without a look at the balance: 50 less 100 gives -50.
  g.shop->call_method("IncrementPoint3AfterAds", 100);
  EXPECT_EQ(wallet(g.w), -50);
}

// Each event gets its own balance, 42 and then 43, so the second check cannot pass on the value
// stored by the first. An injected event takes effect in the step after it.
TEST(Shop, TheWalletIsStoredOnOfflineFocusAndPauseChanges) {
  OfflineEconomy g("Ru", 10);
  set_wallet(g.w, 42);
  g.w.get<wy::Input>().inject().focus(false);
  g.step();
  EXPECT_EQ(g.w.get<wy::Preferences>().get_int("coinsCount"), 42);
  set_wallet(g.w, 43);
  g.w.get<wy::Input>().inject().pause(true);
  g.step();
  EXPECT_EQ(g.w.get<wy::Preferences>().get_int("coinsCount"), 43);
}

TEST(ShopTexts, EveryTextInEveryLanguage) {
  struct Case {
    const char* language;
    const char* confirm;  // null: unchanged
    const char* no_money;
    const char* delivery;
  };
  const Case cases[] = {
      {"", "Руль x1(590$) \nПодтвердите покупку", "Недостаточно средств", "Товар будет доставлен к вашему гаражу"},
      {"Ru", "Руль x1(590$) \nПодтвердите покупку", "Недостаточно средств", "Товар будет доставлен к вашему гаражу"},
      {"Eng", "Steering wheel x1(590$) \nConfirm purchase", "Not enough money",
       "The product will be delivered to your garage"},
      {"Por", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const Lang lang = lang_of(c.language);
    // An empty wallet makes the confirm fail, which is what brings up the notice to compare.
    OfflineEconomy g(c.language, 0);
    g.shop->openKupitText1->text = "old";
    g.shop->call_method("isRulBool");
    EXPECT_EQ(g.shop->openKupitText1->text, c.confirm ? c.confirm : "old");
    // Reset after the selection, so that what is compared next was written by the confirm.
    g.shop->NexvataetMoney->text = "old";
    g.confirm();
    EXPECT_EQ(g.shop->NexvataetMoney->text, c.no_money ? c.no_money : "old");
    // Checked in the table alone, as this scene is offline. The room test below sees the shop show
    // the line on a selection.
    const auto delivery = pick(texts::kDelivery, lang);
    EXPECT_EQ(delivery.has_value(), c.delivery != nullptr);
    if (delivery) {
      EXPECT_EQ(*delivery, c.delivery);
    }
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// In a room the parts go to the online point (7, 0, 5). The shop call moves them on both clients,
// but the payment and the disabled card stay with the buyer, whose 3000 becomes 550.
TEST(ShopRoom, DeliveriesMoveTheRowsPartsOnEveryClientAndOnlyTheBuyerPays) {
  EconomyRoom room(2);
  set_wallet(room.w(0), 3000);
  set_wallet(room.w(1), 3000);
  BuyManager& shop = *room.at(1).shop;
  shop.call_method("isNewWheel2");
  EXPECT_EQ(shop.NexvataetMoney->text, "Товар будет доставлен к вашему гаражу");
  EXPECT_EQ(shop.NexvataetMoney->color32(), BuyManager::kAmber);
  shop.ButtonPokupka->click();
  room.h.step(2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const BuyManager& b = *room.at(i).shop;
    // Indices 4 to 7 are the second set of wheels, so the last one is 0.75 above the point. Index
    // 0 belongs to the first set and must not move.
    EXPECT_EQ(b.shop_parts[4]->position(), kOnlinePoint) << "newwheel2FL";
    EXPECT_EQ(b.shop_parts[7]->position(), (kOnlinePoint + wy::Vec3{0, 0.75f, 0})) << "newwheel2RR";
    EXPECT_EQ(b.shop_parts[0]->position(), (wy::Vec3{-30, 0, 0})) << "another row's part stays";
  }
  EXPECT_EQ(wallet(room.w(1)), 3000 - 2450);
  EXPECT_EQ(wallet(room.w(0)), 3000);
  EXPECT_FALSE(room.at(1).shop->ButtonNewWheel2->interactable);
  EXPECT_TRUE(room.at(0).shop->ButtonNewWheel2->interactable);

  // Seats go to each client's own player's parts; one in a hand stays there.
  wy::SceneObject& seat = *room.copy(0, 0).object_field("newSeat1")->get();
  // The hand is tested for each part and not for the whole delivery: newSeat1 stays with the
  // player who holds it, while newSeat2 of the same player still goes to the point.
  seat.set_parent(room.copy(0, 0).headtarget.get(), false);
  room.at(1).shop->object().get_component<wy::NetworkView>()->rpc("TpNewSeat", wy::RpcTarget::all);
  room.h.step(2);
  EXPECT_NE(seat.position(), kOnlinePoint);
  EXPECT_EQ(room.copy(1, 1).object_field("newSeat2")->get()->position(), (kOnlinePoint + wy::Vec3{0.75f, 0, 0}));
  EXPECT_EQ(room.copy(0, 0).object_field("newSeat2")->get()->position(), (kOnlinePoint + wy::Vec3{0.75f, 0, 0}));
}

TEST(ShopRoom, OnlineChangesAreNeverStored) {
  EconomyRoom room(2);
  set_wallet(room.w(0), 77);
  room.w(0).get<wy::Input>().inject().focus(false);
  room.w(0).get<wy::Input>().inject().pause(true);
  room.h.step(3);
  // The key must be missing altogether. Comparing its value would not show whether something had
  // written it during the run.
  EXPECT_FALSE(room.w(0).get<wy::Preferences>().has_key("coinsCount"));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The shared list of calls and the receivers the economy declares must not drift apart.
TEST(EconomyCalls, EveryCallHasItsReceiverAndEveryDeliveryIsListed) {
  // No world is built here, so the types have to be registered before the lookups below can find
  // them.
  register_economy_types();
  for (const EconomyCall& c : kEconomyCalls) {
    const wy::TypeInfo* t = wy::TypeRegistry::instance().find(c.receiver_type);
    ASSERT_NE(t, nullptr) << c.receiver_type;
    // Calls are matched to methods by their text, so the compiler would not notice a renamed
    // method. The method must also be marked as a receiver, not merely exist.
    const wy::MethodInfo* m = t->method(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_TRUE(m->receiver) << c.name;
  }
  // The check in the other direction: a new item row whose call is missing from the shared list,
  // or is listed under another receiver, fails here.
  for (const ItemRow& row : kItems) {
    bool listed = false;
    for (const EconomyCall& c : kEconomyCalls) listed |= c.name == row.call && c.receiver == EconomyReceiver::BuyManager;
    EXPECT_TRUE(listed) << row.call;
  }
}

}  // namespace
}  // namespace game::test
