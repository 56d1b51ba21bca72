/*
 * Adds the economy's component types to the one shared type registry, each by its own call.
 */
#include "economy/register.h"

#include "economy/adverts.h"
#include "economy/buy_manager.h"
#include "economy/gas_bak.h"
#include "economy/oil.h"
#include "economy/pump.h"
#include "economy/store.h"
#include "platform/core/reflection.h"

namespace game {

void register_economy_types() {
  auto& r = wy::TypeRegistry::instance();
  r.add<GasBak>();
  // `GasBak2` and `MoneyManager` have no fields or behaviour, yet scene data carries them, so they
  // are registered too.
  r.add<GasBak2>();
  r.add<BuyManager>();
  r.add<StoreManager>();
  r.add<ItemInfo>();
  r.add<MoneyManager>();
  r.add<gasbakfree>();
  r.add<sliderMoney>();
  r.add<Work1>();
  r.add<sellingOil>();
  r.add<onTriggerProdat>();
  r.add<adshow>();
  r.add<InterAd>();
  r.add<vozrdreklama>();
  r.add<PokupkiReklama>();
  r.add<AdsInitializer>();
  r.add<InterstitialAdExample>();
}

}  // namespace game
