#pragma once
// The oil trade: the gauge `Work1` (the barrel's litres, filling while the barrel sits on the
// car), the sale point's trigger and the sale panel that sells the oil for 15 a litre.
#include <optional>
#include <string>

#include "economy/buy_manager.h"
#include "platform/core/component.h"
#include "platform/net/stream.h"
#include "platform/physics/contact_listener.h"
#include "platform/ui/label.h"
#include "shared/language.h"

namespace game {

class Work1 : public wy::StreamObserver {
  WY_COMPONENT(Work1)
 public:
  static void describe(wy::TypeBuilder<Work1>& t);

  static constexpr float kFillRate = 1.55f;  // litres per second of the receiver's frame time
  static constexpr float kFull = 100.0f;

  float FloatGas = 0;          // litres of oil in the barrel; in the save file
  wy::ComponentRef pvCar;      // the car relay; its `playerRepair` is this client's player
  wy::Ref<wy::RichLabel> textGas;
  std::string language;

  // "16/100Л": nothing for a language the label does not know or litres that are not a number.
  static std::optional<std::string> gauge_label(float litres, Lang lang);

  void sss4();                        // receiver, every client
  void barrel_taken(int holder);      // a claim put the barrel into `holder`'s hand
  void sold() { ++sales_seen_; }      // "prodat" reached this client
  int sales_seen() const { return sales_seen_; }

  void on_first_tick() override;
  void on_tick() override;
  void on_stream(wy::NetStream& s) override;

 private:
  wy::SceneObject* barrel() const;
  wy::Component* bound_player() const;
  void watch_barrel();

  Lang lang_ = Lang::ru;
  int holder_actor_ = 0;   // whose hand this client last saw holding the barrel
  int sales_seen_ = 0;     // "prodat" calls this client has run
  int stream_owner_ = 0;   // the gauge's owner when its last packet was read
};

class sellingOil : public wy::Component {
  WY_COMPONENT(sellingOil)
 public:
  static void describe(wy::TypeBuilder<sellingOil>& t);

  static constexpr int kPricePerLitre = 15;

  wy::Ref<Work1> work;
  wy::Ref<BuyManager> coins, buyM;
  wy::ObjectRef panel;
  wy::Ref<wy::RichLabel> textOil, SellOil, SellOil2;
  std::string language;  // editor-set; empty selects Russian
  int sCoins = 0;

  // 15 for each litre rounded half to even, saturating; 0 for litres not a number or negative.
  static int price(float litres);
  // "Имеется: 2 Л  ~ 30 $ "; nothing for an unknown language or litres it does not price.
  static std::optional<std::string> offer_line(float litres, Lang lang);

  void Prodat();
  void OffPanel();
  void prodat();  // receiver, every client

  void on_first_tick() override;
  void on_tick() override;
};

class onTriggerProdat : public wy::Component, public wy::TriggerListener {
  WY_COMPONENT(onTriggerProdat)
 public:
  static void describe(wy::TypeBuilder<onTriggerProdat>& t);

  wy::ObjectRef panel;
  wy::Ref<wy::RichLabel> textGas;
  std::string language;  // editor-set; empty selects Russian
  wy::ComponentRef MC;   // the entering player's car-interaction component

  void Tut();
  void on_trigger_enter(wy::Collider& c) override;
  void on_trigger_exit(wy::Collider& c) override;
};

// Whether the barrel hangs below this client's own player `mission` (the sale is that player's).
bool holds_barrel(const wy::Component& mission);

}  // namespace game
