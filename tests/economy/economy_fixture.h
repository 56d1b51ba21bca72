#pragma once
// The economy's scene built in code beside the yard's car and players: the shop canvas with
// its cards, panels and delivered parts, the two delivery points, the fuel pump with its
// panel and slider, the oil gauge on the car, the sale point and the sale panel. A two-field
// stand-in for the vitals while no vitals type is registered. Offline or in a room harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/buy_manager.h"
#include "economy/oil.h"
#include "economy/pump.h"
#include "economy/register.h"
#include "economy/store.h"
#include "economy/wallet.h"
#include "platform/core/reflection.h"
#include "platform/ui/slider.h"
#include "tests/assembly/car_relay_fixture.h"

namespace game::test {

// Stands in for the vitals: only the two fields the packs raise.
class healthPlayer : public wy::Component {
  WY_COMPONENT(healthPlayer)
 public:
  static void describe(wy::TypeBuilder<healthPlayer>& t) {
    t.field("health", &healthPlayer::health);
    t.field("water", &healthPlayer::water);
  }
  float health = 50;
  float water = 50;
};

inline constexpr int kShopView = 200, kPumpView = 201, kGaugeView = 202, kSaleView = 203;
inline constexpr wy::Vec3 kOfflinePoint{5, 0, 5}, kOnlinePoint{7, 0, 5};

inline wy::RichLabel& label(wy::World& w, const std::string& name, wy::SceneObject* parent) {
  return w.create_object(name, parent).add_component<wy::RichLabel>();
}
inline wy::SceneObject& panel(wy::World& w, const std::string& name, wy::SceneObject* parent, bool on) {
  wy::SceneObject& o = w.create_object(name, parent);
  o.set_active(on);
  return o;
}
inline wy::SceneObject& tagged(wy::World& w, const std::string& name, const std::string& tag, wy::Vec3 at = {}) {
  wy::SceneObject& o = w.create_object(name);
  o.set_tag(tag);
  o.set_position(at);
  return o;
}

// Everything the economy needs on one client; the car (with the canister and the barrel) is
// the car relay fixture's.
struct EconomyScene {
  BuyManager* shop = nullptr;
  gasbakfree* pump = nullptr;
  sliderMoney* slider = nullptr;
  Work1* gauge = nullptr;
  sellingOil* sale = nullptr;
  onTriggerProdat* sale_point = nullptr;
  PVCARTAG* relay = nullptr;

  static void build_shop(wy::World& w, EconomyScene& s) {
    wy::SceneObject& canvas = w.create_object("CanvasBuy");
    canvas.add_component<wy::NetworkView>().view_id = kShopView;
    BuyManager& b = canvas.add_component<BuyManager>();
    b.coins = &label(w, "Coins", &canvas);
    b.buyPanel = &panel(w, "BuyPanel", &canvas, false);
    b.zapshasty = &panel(w, "Zapshasty", b.buyPanel.get(), true);
    b.eatpanel = &panel(w, "EatPanel", b.buyPanel.get(), false);
    b.dollarspanel = &panel(w, "DollarsPanel", b.buyPanel.get(), false);
    b.openKupit = &panel(w, "OpenKupit", &canvas, false);
    b.openKupitText1 = &label(w, "OpenKupitText", b.openKupit.get());
    b.ButtonPokupka = &w.create_object("ButtonPokupka", b.openKupit.get()).add_component<wy::Button>();
    b.NexvataetMoney = &label(w, "Notice", &canvas);
    for (const ItemRow& row : kItems) {
      wy::SceneObject& card = w.create_object(std::string(row.button), b.zapshasty.get());
      auto& button = card.add_component<wy::Button>();
      auto& text = label(w, std::string(row.label), &card);
      wy::TypeInfo const& t = b.type();
      t.field(row.button)->set(b, wy::Value(wy::ComponentRef(&button)));
      t.field(row.label)->set(b, wy::Value(wy::ComponentRef(&text)));
    }
    for (std::size_t i = 0; i < kShopPartFields.size(); ++i) {
      wy::SceneObject& part = w.create_object(std::string(kShopPartFields[i]));
      part.set_position({-30, 0, static_cast<float>(i)});
      b.shop_parts[i] = &part;
    }
    tagged(w, "GameController", "GameController", kOfflinePoint);
    b.PositionTargetGame = &w.create_object("PositionTargetGame");
    b.PositionTargetGame->set_position(kOnlinePoint);
    tagged(w, "MapCanvas", "Player2");
    tagged(w, "GameCanvas", "CanvasGame");
    tagged(w, "TouchPad", "PausePanel1");
    s.shop = &b;
  }

  static void build_pump(wy::World& w, EconomyScene& s) {
    wy::SceneObject& zone = w.create_object("Pump");
    zone.add_component<wy::NetworkView>().view_id = kPumpView;
    zone.add_component<wy::BoxCollider>().set_trigger(true);
    gasbakfree& p = zone.add_component<gasbakfree>();
    p.GB = s.relay->gb;
    p.buyM = s.shop;
    p.panelM = &panel(w, "FuelPanel", nullptr, false);
    p.textGas = &label(w, "PumpSign", nullptr);
    sliderMoney& m = p.panelM->add_component<sliderMoney>();
    m.slider = &w.create_object("Slider", p.panelM.get()).add_component<wy::Slider>();
    m.slider->set_max_value(40);
    m.textGas = &label(w, "SliderText", p.panelM.get());
    m.GB = s.relay->gb;
    s.pump = &p;
    s.slider = &m;
  }

  static void build_oil(wy::World& w, EconomyScene& s) {
    wy::SceneObject& g = w.create_object("OilGauge");
    auto& view = g.add_component<wy::NetworkView>();
    view.view_id = kGaugeView;
    Work1& work = g.add_component<Work1>();
    view.observed.push_back(&work);
    work.pvCar = s.relay;
    work.textGas = &label(w, "GaugeText", &g);

    wy::SceneObject& sp = w.create_object("SalePanel");
    sp.add_component<wy::NetworkView>().view_id = kSaleView;
    sellingOil& sale = sp.add_component<sellingOil>();
    sale.work = &work;
    sale.coins = s.shop;
    sale.buyM = s.shop;
    sale.panel = &panel(w, "SalePanelBody", &sp, false);
    sale.textOil = &label(w, "SellTitle", sale.panel.get());
    sale.SellOil = &label(w, "SellPrice", sale.panel.get());
    sale.SellOil2 = &label(w, "SellOffer", sale.panel.get());

    wy::SceneObject& point = w.create_object("SalePoint");
    point.add_component<wy::BoxCollider>().set_trigger(true);
    onTriggerProdat& t = point.add_component<onTriggerProdat>();
    t.panel = sale.panel;
    t.textGas = &label(w, "SaleSign", &point);
    s.gauge = &work;
    s.sale = &sale;
    s.sale_point = &t;
  }

  // Built into `w` before its first frame, on the car relay fixture's car.
  static EconomyScene build(wy::World& w) {
    register_economy_types();
    wy::TypeRegistry::instance().add<healthPlayer>();
    EconomyScene s;
    w.begin_batch();
    s.relay = &build_car(w);
    build_shop(w, s);
    build_pump(w, s);
    build_oil(w, s);
    w.end_batch();
    return s;
  }
};

// A player's copy ready for triggers and packs: a collider on its root, tagged "Player", and
// the vitals stand-in.
inline wy::Collider& dress_player(wy::SceneObject& root) {
  if (!root.get_component<healthPlayer>()) root.add_component<healthPlayer>();
  if (auto* c = root.get_component<wy::BoxCollider>()) return *c;
  return root.add_component<wy::BoxCollider>();
}

inline int wallet(wy::World& w) { return w.get<Wallet>().coins; }
inline void set_wallet(wy::World& w, int coins) { w.get<Wallet>().coins = coins; }

// One offline client with the economy scene and its own player.
struct OfflineEconomy : OfflineYard, EconomyScene {
  explicit OfflineEconomy(const std::string& language = "Ru", int stored_coins = -1) : OfflineYard(language) {
    if (stored_coins >= 0) w.get<wy::Preferences>().set_int("coinsCount", stored_coins);
    for (Part p : {Part::newSeat1, Part::newSeat2, Part::NewRul}) add_part(w, p, {-20, 0, static_cast<float>(index_of(p))});
    static_cast<EconomyScene&>(*this) = build(w);
    dress_player(me->object());
    start();
    w.step();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) w.step();
  }
  // A press of the confirm button: every binding it holds, as a finger's press runs them.
  void confirm() { shop->ButtonPokupka->click(); }
  healthPlayer& vitals() { return *me->object().get_component<healthPlayer>(); }
  wy::SceneObject& part(std::string_view field) {
    for (std::size_t i = 0; i < kShopPartFields.size(); ++i)
      if (kShopPartFields[i] == field) return *shop->shop_parts[i];
    return *econ_part(field);
  }
  wy::SceneObject* econ_part(std::string_view field) { return me->object_field(field)->get(); }
};

// A room of clients, each with the economy scene and its own player (dressed on every client).
struct EconomyRoom {
  std::vector<EconomyScene> scenes;
  std::vector<wy::SceneObject*> players;
  wy::RoomHarness h;

  wy::RoomHarness::Settings settings(double dt) {
    wy::RoomHarness::Settings s;
    s.frame_time = dt;
    s.setup = [this](wy::World& w, int) {
      prepare(w, "Ru");
      for (Part p : {Part::newSeat1, Part::newSeat2, Part::NewRul})
        add_part(w, p, {-20, 0, static_cast<float>(index_of(p))});
      scenes.push_back(EconomyScene::build(w));
    };
    return s;
  }

  explicit EconomyRoom(int clients = 2, double dt = 1.0 / 60.0) : h(clients, settings(dt)) {
    EXPECT_TRUE(h.start_room("yard"));
    for (int i = 0; i < clients; ++i)
      players.push_back(h.net(i).instantiate(kPlayerTemplate, {10.0f * static_cast<float>(i), 0, -20}, {}));
    h.step(3);
    for (int on = 0; on < clients; ++on)
      for (int whose = 0; whose < clients; ++whose) dress_player(copy(on, whose).object());
    h.step(2);
  }
  EconomyScene& at(int i) { return scenes[static_cast<std::size_t>(i)]; }
  wy::World& w(int i) { return h.world(i); }
  MissionComplite& copy(int on, int whose) {
    const int id = players[static_cast<std::size_t>(whose)]->get_component<wy::NetworkView>()->id();
    return *h.net(on).find_view(id)->object().get_component<MissionComplite>();
  }
  wy::Collider& collider(int on, int whose) { return *copy(on, whose).object().get_component<wy::BoxCollider>(); }
  int sent(int i, std::string_view method) const {
    int n = 0;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, i)) n += c.method == method;
    return n;
  }
  // Puts the barrel into `whose` hand on every client, as its claim does, with the carried
  // flag on the carrier's own client.
  void hand_barrel(int whose) {
    for (int on = 0; on < static_cast<int>(scenes.size()); ++on) {
      MissionComplite& m = copy(on, whose);
      wy::SceneObject& barrel = *at(on).relay->object_field("Barrel")->get();
      barrel.set_parent(m.headtarget.get(), false);
      barrel.set_local_position({});
      if (on == whose) m.carried_flag(Part::Barrel) = true;
    }
  }
};

}  // namespace game::test
