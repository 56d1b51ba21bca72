// Fuel and oil: labels and prices from litres, the pump, the barrel filling on the car, the
// sale, and what forged calls can do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/texts.h"
#include "platform/net/messages.h"
#include "tests/economy/economy_fixture.h"

namespace game::test {
namespace {

// The gauge rounds to the nearest whole litre with ties to even, so 15.5 and 16.5 both read 16.
// The slider's whole_litres cuts the fraction off instead, so 12.7 gives 12, and it turns NaN into
// 0 where the labels give nothing.
TEST(OilLabels, LitresToLabelsAndPrices) {
  EXPECT_EQ(GasBak::litre_label(20, Lang::ru), "20Л");
  EXPECT_EQ(GasBak::litre_label(20, Lang::en), "20L");
  EXPECT_EQ(Work1::gauge_label(15.5f, Lang::ru), "16/100Л");
  EXPECT_EQ(Work1::gauge_label(16.5f, Lang::ru), "16/100Л");
  EXPECT_EQ(Work1::gauge_label(16.5f, Lang::en), "16/100L");
  EXPECT_FALSE(Work1::gauge_label(16, Lang::other));
  EXPECT_FALSE(Work1::gauge_label(std::nanf(""), Lang::ru));
  EXPECT_EQ(sliderMoney::whole_litres(12.7f), 12);
  EXPECT_EQ(sliderMoney::whole_litres(std::nanf("")), 0);

  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float litres;
    int coins;
  };
  // The price is 15 for each litre after rounding with ties to even: 2.5 becomes 2 and pays 30,
  // 3.5 becomes 4 and pays 60, and 100.155 pays 1500 rather than 1502. Negative and non-finite
  // litres pay 0, and a result too large for an int stops at its maximum.
  const Case prices[] = {{2.5f, 30}, {3.5f, 60}, {0, 0}, {100.155f, 1500}, {std::nanf(""), 0},
                         {-3, 0},    {inf, 0},   {1e12f, std::numeric_limits<int>::max()}};
  for (const Case& c : prices) EXPECT_EQ(sellingOil::price(c.litres), c.coins) << c.litres;
  // The offer shows the same rounded litres that the price is worked out from, so 2.5 reads as 2
  // litres for 30.
  EXPECT_EQ(sellingOil::offer_line(2.5f, Lang::ru), "Имеется: 2 Л  ~ 30 $ ");
  EXPECT_EQ(sellingOil::offer_line(3.5f, Lang::en), "You have: 4 L  ~ 60 $ ");
  EXPECT_FALSE(sellingOil::offer_line(3.5f, Lang::other));
  EXPECT_FALSE(sellingOil::offer_line(std::nanf(""), Lang::ru));
  EXPECT_FALSE(sellingOil::offer_line(-1, Lang::ru));
}

// An empty language behaves as Russian, while an unsupported one leaves the labels untouched.
TEST(OilTexts, EveryLabelInEveryLanguage) {
  struct Case {
    const char* language;
    const char* pump;  // null: the label keeps "old"
    const char* title;
    const char* price;
    const char* need;
    const char* sign;
  };
  const Case cases[] = {
      {"", "1Л = 10$", "Продать нефть", "1Л = 15$", "Нужна бочка", "Продажа нефти"},
      {"Ru", "1Л = 10$", "Продать нефть", "1Л = 15$", "Нужна бочка", "Продажа нефти"},
      {"Eng", "1L = 10$", "Sell oil", "1L = 15$", "Need barrel", "Sell oil"},
      {"Por", nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    wy::World w;
    prepare(w, c.language);
    EconomyScene s = EconomyScene::build(w);
    // The marker goes in before the first step, so a label that the start code skipped can be told
    // from one it rewrote.
    for (wy::RichLabel* l : {s.pump->textGas.get(), s.sale->textOil.get(), s.sale->SellOil.get(),
                             s.sale->SellOil2.get(), s.sale_point->textGas.get()})
      l->text = "old";
    // The pump reads the store; the sale panel and sale point take their editor-set field.
    s.sale->language = c.language;
    s.sale_point->language = c.language;
    w.step();
    auto is = [](const wy::RichLabel* l, const char* want) { EXPECT_EQ(l->text, want ? want : "old"); };
    is(s.pump->textGas.get(), c.pump);
    is(s.sale->textOil.get(), c.title);
    is(s.sale->SellOil.get(), c.price);
    // Tut is queued with no delay and runs during the next step, so the sign is compared after
    // that step.
    s.sale_point->invoke("Tut", 0);
    w.step();
    is(s.sale_point->textGas.get(), c.sign);
    // The sign shows this text when a player arrives without the barrel, which does not happen in
    // this test, so the text is taken straight from the table.
    EXPECT_EQ(pick(texts::kNeedBarrel, lang_of(c.language)).value_or("old"), c.need ? c.need : "old");
  }
}

// A can at exactly 20 litres is still accepted and charged, and 30 coins less 100 leaves -70.
// Above 20 the press changes neither the wallet nor the panel.
TEST(Pump, FillsTo20ForAHundredWithoutABalanceTest) {
  OfflineEconomy g("Ru", 30);
  GasBak& can = *g.relay->gb;
  can.FloatGas = 20.0f;
  g.pump->panelM->set_active(true);
  g.pump->KupitOil();
  EXPECT_EQ(wallet(g.w), -70);
  EXPECT_EQ(can.FloatGas, 20.0f);
  EXPECT_FALSE(g.pump->panelM->active_self());
  g.step();
  EXPECT_EQ(g.shop->coins->text, "-70$");

  can.FloatGas = 20.5f;
  g.pump->panelM->set_active(true);
  g.pump->KupitOil();
  EXPECT_EQ(wallet(g.w), -70);
  EXPECT_TRUE(g.pump->panelM->active_self()) << "fuller than 20: nothing happens";

  // The slider's lower end follows the can's whole litres, refreshed by the step: 12.7 litres put
  // it at 12.
  can.FloatGas = 12.7f;
  g.step();
  EXPECT_EQ(g.slider->maxValue, 12);
  EXPECT_EQ(g.slider->slider->min_value(), 12);
  EXPECT_EQ(g.slider->textGas->text, "12Л");
}

TEST(PumpRoom, OnlyTheOwnPlayerOpensThePanelAndTheFillReachesEveryClient) {
  EconomyRoom room(2);
  set_wallet(room.w(0), 30);
  room.at(0).pump->on_trigger_enter(room.collider(0, 1));
  EXPECT_FALSE(room.at(0).pump->panelM->active_self()) << "a remote copy in the zone opens nothing";
  room.at(0).pump->on_trigger_enter(room.collider(0, 0));
  EXPECT_TRUE(room.at(0).pump->panelM->active_self());
  EXPECT_FALSE(room.at(0).shop->touchPad->active_self());
  // The two clients start with different levels, so finding 20 on the second one shows that the
  // fill travelled and was not there already.
  room.at(0).relay->gb->FloatGas = 20.0f;
  room.at(1).relay->gb->FloatGas = 3.0f;
  room.at(0).pump->KupitOil();
  room.h.step(2);
  EXPECT_EQ(wallet(room.w(0)), -70);
  EXPECT_EQ(room.at(1).relay->gb->FloatGas, 20.0f);
  EXPECT_TRUE(room.at(0).shop->touchPad->active_self());
}

// With frames of 0.1 s each step adds 0.155 litres. Two steps make 0.31, which the gauge still
// rounds to 0.
TEST(OilFilling, FillsWhileOnTheCarAndStopsAboveAHundred) {
  OfflineEconomy g("Ru");
  g.w.clock().set_frame_time(0.1);
  g.me->WorkBarrelActive = true;
  g.step();
  EXPECT_NEAR(g.gauge->FloatGas, 0.155f, 1e-5f);
  g.step();
  EXPECT_NEAR(g.gauge->FloatGas, 0.31f, 1e-5f);
  EXPECT_EQ(g.gauge->textGas->text, "0/100Л");

  // The limit is tested before the litres are added: at exactly 100 one more portion goes in,
  // giving 100.155, and after that the level stands still.
  g.gauge->FloatGas = 100.0f;
  g.step();
  EXPECT_NEAR(g.gauge->FloatGas, 100.155f, 1e-4f);
  g.step(3);
  EXPECT_NEAR(g.gauge->FloatGas, 100.155f, 1e-4f) << "no call above 100";

  // Taken off the car: the fitter's flag clears and the filling stops.
  g.gauge->FloatGas = 10.0f;
  wy::SceneObject& barrel = *g.relay->object_field("Barrel")->get();
  // Changing the parent is enough to stop the filling. The level is compared exactly, so not even
  // the step that clears the flag may add a portion.
  barrel.set_parent(g.me->headtarget.get(), false);
  g.step();
  EXPECT_FALSE(g.me->WorkBarrelActive);
  EXPECT_EQ(g.gauge->FloatGas, 10.0f);
}

TEST(OilRoom, TheClientFollowsTheStreamAndForgedFillsChangeOnlyWhatTheyMay) {
  EconomyRoom room(2);
  // The flag is set on one client alone. That client sends the fill calls, and the other sends
  // none and takes its level from the stream, which is why it may lag by up to 0.2.
  room.copy(0, 0).WorkBarrelActive = true;  // the master's player fitted it
  const wy::Network::Stats before = room.h.net(0).stats();
  room.h.step(60);
  const wy::Network::Stats after = room.h.net(0).stats();
  const float master = room.at(0).gauge->FloatGas;
  EXPECT_GT(master, 1.4f);
  EXPECT_NEAR(room.at(1).gauge->FloatGas, master, 0.2f) << "the client follows";
  EXPECT_EQ(room.sent(1, "sss4"), 0);

  // Calls per second and bytes per call from the filling client at 60 fps.
  const int calls = room.sent(0, "sss4");
  // A sample call without arguments is encoded just to measure its size. These figures go into the
  // test report and only the call count is checked: 60 steps of 1/60 s should give about one call
  // a frame.
  const auto bytes = wy::net::encode(wy::net::Rpc{1, 2, kGaugeView, "sss4", {}, false}).size();
  RecordProperty("sss4_calls_per_second", calls);
  RecordProperty("sss4_bytes_per_call", static_cast<int>(bytes));
  RecordProperty("messages_sent_per_second", static_cast<int>(after.sent - before.sent));
  RecordProperty("streams_sent_per_second", static_cast<int>(after.streams_sent - before.streams_sent));
  EXPECT_NEAR(calls, 60, 3);

  // The barrel in someone's hand: no call fills it, not even a forged one.
  room.copy(0, 0).WorkBarrelActive = false;
  room.hand_barrel(1);
  room.h.step(2);
  // Read two steps after the change, so that calls already under way have landed and cannot be
  // mistaken for the forged one.
  const float held = room.at(0).gauge->FloatGas;
  room.at(1).gauge->object().get_component<wy::NetworkView>()->rpc("sss4", wy::RpcTarget::all);
  room.h.step(2);
  EXPECT_EQ(room.at(0).gauge->FloatGas, held);

  // Put back on the car by client 2: the master's stale sends no longer count, client 2's do.
  for (int on = 0; on < 2; ++on) room.at(on).relay->object_field("Barrel")->get()->set_parent(nullptr, true);
  room.h.step(2);
  room.at(0).gauge->object().get_component<wy::NetworkView>()->rpc("sss4", wy::RpcTarget::all);
  // The level to match was read on the master, so this check also needs the stream to have brought
  // the second client the same value.
  room.h.step(1);
  EXPECT_EQ(room.at(1).gauge->FloatGas, held) << "a call from the master, who no longer held it";
}

TEST(OilSale, PaysTheSellerOnlyAndEmptiesTheBarrelEverywhere) {
  EconomyRoom room(2);
  // The rounding shows in the payment: 2.5 litres sell as 2, so the seller gets 30.
  room.at(0).gauge->FloatGas = 2.5f;  // the master's level reaches the client by the stream
  room.hand_barrel(1);
  room.h.step(12);
  ASSERT_EQ(room.at(1).gauge->FloatGas, 2.5f);
  room.at(1).sale_point->on_trigger_enter(room.collider(1, 1));
  EXPECT_TRUE(room.at(1).sale->panel->active_self());
  room.at(0).sale_point->on_trigger_enter(room.collider(0, 1));
  EXPECT_FALSE(room.at(0).sale->panel->active_self()) << "another's copy opens nothing here";
  EXPECT_EQ(room.at(0).sale_point->textGas->text, "Нужна бочка");
  EXPECT_EQ(room.at(1).sale->SellOil2->text, "Имеется: 2 Л  ~ 30 $ ");

  // A balance other than zero on the other client would reveal both a payment and a reset there.
  set_wallet(room.w(0), 5);
  // Prodat pays on the seller's own client and sends "prodat", which empties the gauge and writes
  // the log line on both clients.
  room.at(1).sale->Prodat();
  room.h.step(2);
  EXPECT_EQ(wallet(room.w(1)), 30);
  EXPECT_EQ(wallet(room.w(0)), 5);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(room.at(i).gauge->FloatGas, 0.0f) << i;
    EXPECT_TRUE(room.w(i).log().contains("prodal")) << i;
  }
  EXPECT_FALSE(room.at(1).sale->panel->active_self());

  // Not holding it (another took it): the press sells nothing.
  room.at(0).gauge->FloatGas = 3.5f;
  room.hand_barrel(0);
  room.h.step(12);
  room.at(1).sale->Prodat();
  room.h.step(2);
  EXPECT_EQ(wallet(room.w(1)), 30);
  EXPECT_EQ(room.at(0).gauge->FloatGas, 3.5f);
  // The one call counted is from the first sale: a refused press must not send anything, or it
  // would empty a barrel that someone else holds.
  EXPECT_EQ(room.sent(1, "prodat"), 1);
}

TEST(OilSale, TheMastersLevelWrittenBeforeTheSaleDoesNotRefillTheSellersBarrel) {
  EconomyRoom room(2);
  room.at(0).gauge->FloatGas = 3.5f;
  room.hand_barrel(1);
  room.h.step(12);  // the client has the master's level
  ASSERT_EQ(room.at(1).gauge->FloatGas, 3.5f);
  // Client 0 is kept from receiving the sale, so it goes on streaming the old level. The seller is
  // paid at once, 4 litres at 15 making 60, and must not take the old 3.5 back, or the same oil
  // could be sold twice.
  room.h.hold(0);
  room.at(1).sale->Prodat();
  EXPECT_EQ(wallet(room.w(1)), 60);
  room.h.step(20);  // the master streams 3.5 while the sale waits for it
  EXPECT_EQ(room.at(1).gauge->FloatGas, 0.0f);
  room.h.release(0);
  // After the release the master handles the sale too, and both gauges must settle at 0.
  room.h.step(20);
  EXPECT_EQ(room.at(0).gauge->FloatGas, 0.0f);
  EXPECT_EQ(room.at(1).gauge->FloatGas, 0.0f);
  room.at(1).sale_point->on_trigger_enter(room.collider(1, 1));
  room.h.step();
  EXPECT_EQ(room.at(1).sale->sCoins, 0) << "a second entry offers 0";
}

TEST(OilSale, ZeroLitresSellForNothingAndStillEmpty) {
  OfflineEconomy g("Ru", 7);
  wy::SceneObject& barrel = *g.relay->object_field("Barrel")->get();
  barrel.set_parent(g.me->headtarget.get(), false);
  // Parent and carried flag are set together, the same state that hand_barrel makes for a carrier.
  g.me->carried_flag(Part::Barrel) = true;
  g.gauge->FloatGas = 0;
  g.sale->Prodat();
  EXPECT_EQ(wallet(g.w), 7);
  EXPECT_TRUE(g.w.log().contains("prodal"));
  // Forged "prodat" only empties: nobody is paid.
  g.gauge->FloatGas = 9;
  // Payment belongs to Prodat, the button's handler. The received call prodat does no more here
  // than empty the gauge, so 9 litres vanish and the wallet stays at 7.
  g.sale->prodat();
  EXPECT_EQ(g.gauge->FloatGas, 0.0f);
  EXPECT_EQ(wallet(g.w), 7);

  // Without the barrel: the sign, then 2 s later the sale point's name again.
  barrel.set_parent(nullptr, true);
  g.me->carried_flag(Part::Barrel) = false;
  g.sale_point->on_trigger_enter(*g.me->object().get_component<wy::BoxCollider>());
  EXPECT_EQ(g.sale_point->textGas->text, "Нужна бочка");
  EXPECT_FALSE(g.sale->panel->active_self());
  // At 60 frames a second the 2 s end at step 120. The checks sit one step either side of it, at
  // 119 and 121.
  g.step(119);
  EXPECT_EQ(g.sale_point->textGas->text, "Нужна бочка");
  g.step(2);
  EXPECT_EQ(g.sale_point->textGas->text, "Продажа нефти");
}

}  // namespace
}  // namespace game::test
