#pragma once
// What the ad service tells a listener, and the two listener bases a component derives from
// (as a second base, beside wy::Component) to hear it. A listener is reached only through its
// registration with the service, never by scanning components.
#include <cstdint>
#include <string>
#include <string_view>

namespace wy {

// Ad type codes the service knows.
inline constexpr int kInterstitialAd = 3;
inline constexpr int kRewardedVideoAd = 128;

enum class AdEvent : uint8_t { loaded, failed_to_load, failed_to_show, shown, closed, clicked, expired, finished };
inline constexpr int kAdEventCount = 8;

std::string_view ad_event_name(AdEvent e);  // "loaded", "failed to load", ...
std::string_view ad_type_name(int type);     // "interstitial", "rewarded video", "unknown"

struct AdNotice {
  AdEvent event = AdEvent::loaded;
  int type = kInterstitialAd;
  uint64_t show = 0;      // the show's number (0 for load and expiry notices)
  bool precache = false;  // loaded
  bool finished = false;  // closed, rewarded videos: whether it was played to its end
  double amount = 0;      // finished
  std::string currency;   // finished
};

class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void on_interstitial_loaded(const AdNotice&) {}
  virtual void on_interstitial_failed_to_load(const AdNotice&) {}
  virtual void on_interstitial_failed_to_show(const AdNotice&) {}
  virtual void on_interstitial_shown(const AdNotice&) {}
  virtual void on_interstitial_closed(const AdNotice&) {}
  virtual void on_interstitial_clicked(const AdNotice&) {}
  virtual void on_interstitial_expired(const AdNotice&) {}
};

class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void on_rewarded_video_loaded(const AdNotice&) {}
  virtual void on_rewarded_video_failed_to_load(const AdNotice&) {}
  virtual void on_rewarded_video_failed_to_show(const AdNotice&) {}
  virtual void on_rewarded_video_shown(const AdNotice&) {}
  virtual void on_rewarded_video_closed(const AdNotice&) {}
  virtual void on_rewarded_video_clicked(const AdNotice&) {}
  virtual void on_rewarded_video_expired(const AdNotice&) {}
  virtual void on_rewarded_video_finished(const AdNotice&) {}
};

// Calls the handler of `n.event`; an interstitial has no finished notice.
void dispatch(InterstitialListener& l, const AdNotice& n);
void dispatch(RewardedVideoListener& l, const AdNotice& n);

// Application keys are 48 lowercase hexadecimal digits.
bool is_valid_app_key(std::string_view key);

}  // namespace wy
