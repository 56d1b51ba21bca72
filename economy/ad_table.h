#pragma once
// What each advert listener does with each notice of the ad service: one row per listener,
// one column per notice, read by one routine (AdReactions::react).
#include <array>
#include <string_view>

#include "platform/ads/ad_notice.h"

namespace game {

// Coins a rewarded video played to its end pays into the wallet.
inline constexpr int kAdReward = 500;

enum class AdStep { none, log, initialise, revive, reward };

struct AdReaction {
  AdStep step = AdStep::none;
  std::string_view line;  // for AdStep::log, written at info level
};

struct AdListenerRow {
  std::string_view component;
  int type;  // the ad type it shows and initialises again
  std::array<AdReaction, wy::kAdEventCount> on;  // by wy::AdEvent
};

// Columns: loaded, failed to load, failed to show, shown, closed, clicked, expired, finished.
inline constexpr AdListenerRow kAdshowReactions{
    "adshow", wy::kInterstitialAd,
    {{{AdStep::log, "Interstitial loaded"}, {AdStep::initialise, {}}, {AdStep::initialise, {}},
      {AdStep::log, "Interstitial opened"}, {AdStep::initialise, {}}, {AdStep::log, "Interstitial clicked"},
      {AdStep::log, "Interstitial expired"}, {AdStep::none, {}}}}};

inline constexpr AdListenerRow kReviveReactions{
    "vozrdreklama", wy::kInterstitialAd,
    {{{AdStep::log, "Interstitial loaded"}, {AdStep::initialise, {}}, {AdStep::initialise, {}},
      {AdStep::log, "Interstitial opened"}, {AdStep::revive, {}}, {AdStep::log, "Interstitial clicked"},
      {AdStep::log, "Interstitial expired"}, {AdStep::none, {}}}}};

inline constexpr AdListenerRow kVideoReactions{
    "PokupkiReklama", wy::kRewardedVideoAd,
    {{{AdStep::log, "Video loaded"}, {AdStep::initialise, {}}, {AdStep::initialise, {}},
      {AdStep::log, "Video shown"}, {AdStep::initialise, {}}, {AdStep::log, "Video clicked"},
      {AdStep::log, "Video expired"}, {AdStep::reward, {}}}}};

inline constexpr std::string_view kVideoSetUpLog = "TTTT";

}  // namespace game
