/*
 * Runs the load as a routine begun on the first tick: show the indicator, wait for the fetch, find
 * the asset by name and instantiate it. Each way out after the fetch releases it.
 */
#include "player/ambient_bundle.h"

#include "platform/core/world.h"
#include "platform/scene/bundle_store.h"

namespace game {

void BundleWebLoader::describe(wy::TypeBuilder<BundleWebLoader>& t) {
  t.field("loadBundle", &BundleWebLoader::loadBundle);
  t.field("bundleUrl", &BundleWebLoader::bundleUrl);
  t.field("assetName", &BundleWebLoader::assetName);
}

void BundleWebLoader::on_first_tick() {
  show_indicator(false);
  start_routine(Start22());
}

void BundleWebLoader::show_indicator(bool on) {
  if (loadBundle) loadBundle->set_active(on);
}

// A failed load leaves the indicator shown, as a failed download does.
void BundleWebLoader::fail(const std::string& why) {
  world().log().error(ambient::kBundleLoadFailed, assetName, bundleUrl, why);
}

wy::Routine BundleWebLoader::Start22() {
  show_indicator(true);
  wy::BundleStore& store = world().get<wy::BundleStore>();
  std::shared_ptr<wy::BundleFetch> fetch = store.fetch(bundleUrl);
  // The routine is suspended here, and the fetch's result is read only after it resumes.
  co_await wy::wait_for(fetch);
  if (!fetch->succeeded()) {
    fail(fetch->error());
    fetch->release();
    co_return;
  }
  const wy::ScenePlan* asset = fetch->bundle()->asset(assetName);
  if (!asset) {
    fail("the bundle holds no asset of that name");
    fetch->release();
    co_return;
  }
  // The plan comes from the fetched bundle, so it is used before the fetch is released.
  store.instantiate(*asset);
  fetch->release();
  show_indicator(false);
}

}  // namespace game
