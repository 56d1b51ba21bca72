#pragma once
// Loads one object from a bundle of the local bundle store at start, showing an indicator
// while it loads.
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "shared/ambient.h"

namespace game {

class BundleWebLoader : public wy::Component {
  WY_COMPONENT(BundleWebLoader)
 public:
  static void describe(wy::TypeBuilder<BundleWebLoader>& t);
  wy::ObjectRef loadBundle;
  std::string bundleUrl{ambient::kDefaultBundleUrl};
  std::string assetName{ambient::kDefaultBundleAsset};
  void on_first_tick() override;
  wy::Routine Start22();

 private:
  void show_indicator(bool on);
  void fail(const std::string& why);
};

}  // namespace game
