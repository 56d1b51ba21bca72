#pragma once
// The shop on the canvas "CanvasBuy": the wallet's label and operations, the shop panel and
// its tabs, the confirmation panel, the eight upgrades (delivered as loose parts) and the six
// packs. Items and packs are rows of economy/shop_table.h; `describe` declares every field,
// handler and receiver under its own name by looping over those tables.
#include <array>
#include <string>

#include "economy/shop_table.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shared/language.h"

namespace game {

class BuyManager : public wy::Component {
  WY_COMPONENT(BuyManager)
 public:
  static void describe(wy::TypeBuilder<BuyManager>& t);

  static constexpr wy::Color32 kAmber{255, 190, 0, 255};

  std::string language;                 // "Language" as read at the first tick
  wy::ComponentRef MC;                  // this client's own player's car-interaction component
  wy::ComponentRef HP;                  // this client's own player's vitals
  wy::ObjectRef PositionTarget;         // "GameController": the offline delivery point
  wy::ObjectRef PositionTargetGame;     // the online delivery point
  wy::ObjectRef MapCanvas, gameCanvas, touchPad;
  wy::Ref<wy::RichLabel> coins;         // the wallet's label
  wy::ObjectRef buyPanel, zapshasty, eatpanel, dollarspanel, openKupit;
  wy::Ref<wy::RichLabel> openKupitText1, NexvataetMoney;
  wy::Ref<wy::Button> ButtonPokupka;    // the confirm button
  // The item cards' buttons and labels, in item-table order.
  wy::Ref<wy::Button> ButtonSeat, ButtonRul, ButtonNewWheel1, ButtonNewWheel2, ButtonNewCompressor, ButtonNewCam,
      ButtonCzunlidr, ButtonSpoiler;
  wy::Ref<wy::RichLabel> TextSeat, TextRul, TextNewWheel1, TextNewWheel2, TextNewCompressor, TextNewCam,
      TextCzunlidr, TextSpoiler;
  std::array<wy::ObjectRef, kShopPartFields.size()> shop_parts{};

  // ---- the wallet (any instance serves: it is the world's)
  void IncrementPoint2AfterAds(int count);
  void IncrementPoint3AfterAds(int count);
  int wallet() const;

  // ---- click handlers
  void OpenBuy();
  void CloseBuy();
  void OpenZapshasty() { show_tab(0); }
  void OpenEat() { show_tab(1); }
  void OpenDollars() { show_tab(2); }
  void OpenKupitPanel();
  void CloseKupitPanel();
  void Pokupka() {}
  void select(const ItemRow& row);
  void buy(const ItemRow& row);
  void pack(const PackRow& row);
  void nedostatochno2();

  // ---- receivers, every client
  void deliver(const ItemRow& row);

  void on_first_tick() override;
  void on_tick() override;
  void on_focus(bool) override { store_offline(); }
  void on_pause(bool) override { store_offline(); }

 private:
  void bind();
  void show_tab(int tab);
  void not_enough_money();
  void unbind_buys();
  void store_offline();
  wy::SceneObject* part_object(const Delivered& d) const;
  void move_parts(const ItemRow& row, const wy::SceneObject& point);
  bool online() const;
  wy::Button* item_button(std::size_t i) const;
  wy::RichLabel* item_label(std::size_t i) const;

  Lang lang_ = Lang::ru;
  bool warned_no_vitals_ = false;
};

}  // namespace game
