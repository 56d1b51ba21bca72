/*
 * Opens the shop from elsewhere in the interface and fills in an item card's price and count.
 * `StoreManager` looks for its shop on each tick until it holds one, and `OpenCanvas` uses only
 * that held reference.
 */
#include "economy/store.h"

#include "economy/by_name.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

inline constexpr std::string_view kShopCanvas = "CanvasBuy";

void StoreManager::describe(wy::TypeBuilder<StoreManager>& t) {
  t.field("CanvasStore", &StoreManager::CanvasStore);
  t.method("OpenCanvas", &StoreManager::OpenCanvas);
}

void StoreManager::on_tick() {
  if (CanvasStore) return;
  if (wy::SceneObject* canvas = econ::find_named(world(), kShopCanvas))
    CanvasStore = canvas->get_component<BuyManager>();
}

void StoreManager::OpenCanvas() {
  if (BuyManager* shop = CanvasStore.get()) shop->OpenBuy();
  else world().log().warn("{}: no shop on \"{}\" to open", describe_location(), kShopCanvas);
}

void ItemInfo::describe(wy::TypeBuilder<ItemInfo>& t) {
  t.field("cost", &ItemInfo::cost);
  t.field("machX", &ItemInfo::machX);
  t.field("GameCost", &ItemInfo::GameCost);
  t.field("GameObjX", &ItemInfo::GameObjX);
}

void ItemInfo::on_first_tick() {
  // A cost of 1800 with `machX` 2 reads "1800$" and "x2"; nothing here rewrites the labels later.
  if (wy::RichLabel* l = GameCost.get()) l->text = std::to_string(cost) + "$";
  if (wy::RichLabel* l = GameObjX.get()) l->text = "x" + std::to_string(machX);
}

}  // namespace game
