#pragma once
// The advert components. `adshow` and `InterAd` show interstitials from interface buttons
// (the stored "ads" switches off ShowAdMultiplayer and ShowAd); `vozrdreklama`, on the shop
// canvas, shows the death screen's revive advert and revives this client's player on every
// interstitial close it hears; `PokupkiReklama` shows rewarded videos and pays the reward,
// once per show it started, for each finished one. `AdsInitializer` and
// `InterstitialAdExample` have no behaviour.
#include <cstdint>
#include <map>

#include "economy/ad_reactions.h"
#include "economy/buy_manager.h"

namespace game {

class adshow : public InterstitialReactions {
  WY_COMPONENT(adshow)
 public:
  static void describe(wy::TypeBuilder<adshow>& t);
  bool ad = true;
  void on_first_tick() override;
  void ShowAdMultiplayer();
  void showad228();

 protected:
  const AdListenerRow& row() const override { return kAdshowReactions; }
};

class InterAd : public AdComponent {
  WY_COMPONENT(InterAd)
 public:
  static void describe(wy::TypeBuilder<InterAd>& t);
  bool ad = true;
  void on_first_tick() override;
  void ShowAdStart() { ShowAd(); }
  void ShowAd();
  void showad228();
};

class vozrdreklama : public InterstitialReactions {
  WY_COMPONENT(vozrdreklama)
 public:
  static void describe(wy::TypeBuilder<vozrdreklama>& t);
  wy::Ref<BuyManager> bg;
  wy::ComponentRef hp;  // this client's player's vitals
  void on_first_tick() override;
  void on_tick() override;
  void showadRewardedVozr();

 protected:
  const AdListenerRow& row() const override { return kReviveReactions; }
  void revive() override;

 private:
  bool warned_ = false;
};

class PokupkiReklama : public AdComponent, public wy::RewardedVideoListener {
  WY_COMPONENT(PokupkiReklama)
 public:
  static void describe(wy::TypeBuilder<PokupkiReklama>& t);
  wy::Ref<BuyManager> buyMan;
  void on_first_tick() override;
  void showadRewarded();

  void on_rewarded_video_loaded(const wy::AdNotice& n) override { react(kVideoReactions, n); }
  void on_rewarded_video_failed_to_load(const wy::AdNotice& n) override { react(kVideoReactions, n); }
  void on_rewarded_video_failed_to_show(const wy::AdNotice& n) override { react(kVideoReactions, n); }
  void on_rewarded_video_shown(const wy::AdNotice& n) override { react(kVideoReactions, n); }
  void on_rewarded_video_closed(const wy::AdNotice& n) override;
  void on_rewarded_video_clicked(const wy::AdNotice& n) override { react(kVideoReactions, n); }
  void on_rewarded_video_expired(const wy::AdNotice& n) override { react(kVideoReactions, n); }
  void on_rewarded_video_finished(const wy::AdNotice& n) override { react(kVideoReactions, n); }

 protected:
  void reward(const wy::AdNotice& n) override;

 private:
  // Each show this component started, until its reward is settled.
  struct Show {
    bool paid = false;
    bool closed = false;
    bool closed_finished = false;
  };
  std::map<uint64_t, Show> shows_;
};

class AdsInitializer : public wy::Component {
  WY_COMPONENT(AdsInitializer)
 public:
  static void describe(wy::TypeBuilder<AdsInitializer>&) {}
};

class InterstitialAdExample : public wy::Component {
  WY_COMPONENT(InterstitialAdExample)
 public:
  static void describe(wy::TypeBuilder<InterstitialAdExample>&) {}
};

}  // namespace game
