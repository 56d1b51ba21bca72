#pragma once
// The common ground of the advert components: the ad service's set-up steps, the
// initialise with the project's application key, and the one routine that carries out a
// listener's row of economy/ad_table.h for a notice.
#include "economy/ad_table.h"
#include "platform/ads/ad_service.h"
#include "platform/core/component.h"

namespace game {

class AdComponent : public wy::Component {
 protected:
  wy::AdService& ads() const { return world().get<wy::AdService>(); }
  // Location-permission check off, videos muted while calls are muted.
  void prepare_service() const;
  void initialise(int type) const { ads().initialize(ads().app_key(), type); }
  // Shows an advert of `type` when one is loaded; otherwise nothing. The show's number, or 0.
  uint64_t show_if_loaded(int type) const;
  void react(const AdListenerRow& row, const wy::AdNotice& n);
  virtual void revive() {}
  virtual void reward(const wy::AdNotice&) {}
};

// Hears the interstitial notices and carries out row().
class InterstitialReactions : public AdComponent, public wy::InterstitialListener {
 public:
  void on_interstitial_loaded(const wy::AdNotice& n) override { react(row(), n); }
  void on_interstitial_failed_to_load(const wy::AdNotice& n) override { react(row(), n); }
  void on_interstitial_failed_to_show(const wy::AdNotice& n) override { react(row(), n); }
  void on_interstitial_shown(const wy::AdNotice& n) override { react(row(), n); }
  void on_interstitial_closed(const wy::AdNotice& n) override { react(row(), n); }
  void on_interstitial_clicked(const wy::AdNotice& n) override { react(row(), n); }
  void on_interstitial_expired(const wy::AdNotice& n) override { react(row(), n); }

 protected:
  virtual const AdListenerRow& row() const = 0;
};

}  // namespace game
