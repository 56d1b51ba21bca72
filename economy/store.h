#pragma once
// The shop's small partners: the opener elsewhere in the interface, the item card's price and
// count, and two components without behaviour that scene data carries.
#include "economy/buy_manager.h"
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace game {

class StoreManager : public wy::Component {
  WY_COMPONENT(StoreManager)
 public:
  static void describe(wy::TypeBuilder<StoreManager>& t);
  wy::Ref<BuyManager> CanvasStore;  // editor-set, or the shop on "CanvasBuy"
  void OpenCanvas();
  void on_tick() override;
};

class ItemInfo : public wy::Component {
  WY_COMPONENT(ItemInfo)
 public:
  static void describe(wy::TypeBuilder<ItemInfo>& t);
  int cost = 0;
  int machX = 0;
  wy::Ref<wy::RichLabel> GameCost, GameObjX;
  void on_first_tick() override;
};

class MoneyManager : public wy::Component {
  WY_COMPONENT(MoneyManager)
 public:
  static void describe(wy::TypeBuilder<MoneyManager>&) {}
};

class GasBak2 : public wy::Component {
  WY_COMPONENT(GasBak2)
 public:
  static void describe(wy::TypeBuilder<GasBak2>&) {}
};

}  // namespace game
