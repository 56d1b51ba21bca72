#pragma once
// The fuel pump: a trigger that opens the fuel panel for this client's own player, and the
// buy that fills the canister to 20 litres for 100; the litre slider on the fuel panel.
#include <string>

#include "economy/buy_manager.h"
#include "economy/gas_bak.h"
#include "platform/core/component.h"
#include "platform/physics/contact_listener.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "shared/language.h"

namespace game {

class gasbakfree : public wy::Component, public wy::TriggerListener {
  WY_COMPONENT(gasbakfree)
 public:
  static void describe(wy::TypeBuilder<gasbakfree>& t);

  static constexpr float kFull = 20.0f;  // litres the pump fills to
  static constexpr int kPrice = 100;

  wy::Ref<GasBak> GB;
  wy::Ref<BuyManager> buyM;
  wy::ObjectRef panelM;
  wy::Ref<wy::RichLabel> textGas;
  std::string language;

  void KupitOil();
  void CloseP();
  void ZapravkaPun();  // receiver, every client

  void on_first_tick() override;
  void on_trigger_enter(wy::Collider& c) override;
  void on_trigger_exit(wy::Collider& c) override;

 private:
  void panel(bool on);
  Lang lang_ = Lang::ru;
};

class sliderMoney : public wy::Component {
  WY_COMPONENT(sliderMoney)
 public:
  static void describe(wy::TypeBuilder<sliderMoney>& t);

  wy::Ref<wy::Slider> slider;
  wy::Ref<wy::RichLabel> textGas;
  wy::Ref<GasBak> GB;
  std::string language;  // editor-set; empty selects Russian
  int maxValue = 0;

  // The canister's litres without their fraction; 0 for litres that are not a number.
  static int whole_litres(float litres);

  void on_tick() override;
};

}  // namespace game
