/*
 * Turns notices into handler calls and readable names, checks application keys, and holds the
 * queue between back-end threads and the service. Notices are posted under a mutex from whichever
 * thread has news, and the service takes them out in one batch. The dispatch overload follows the
 * listener's type, and one switch on the event then picks the handler.
 */
#include "platform/ads/ad_notice.h"

#include <algorithm>
#include <utility>

#include "platform/ads/ad_backend.h"

namespace wy {

std::string_view ad_event_name(AdEvent e) {
  switch (e) {
    case AdEvent::loaded: return "loaded";
    case AdEvent::failed_to_load: return "failed to load";
    case AdEvent::failed_to_show: return "failed to show";
    case AdEvent::shown: return "shown";
    case AdEvent::closed: return "closed";
    case AdEvent::clicked: return "clicked";
    case AdEvent::expired: return "expired";
    case AdEvent::finished: return "finished";
  }
  // Reached only by a value outside the enum, such as a cast number; the switch has no default.
  return "unknown";
}

std::string_view ad_type_name(int type) {
  if (type == kInterstitialAd) return "interstitial";
  if (type == kRewardedVideoAd) return "rewarded video";
  return "unknown";
}

void dispatch(InterstitialListener& l, const AdNotice& n) {
  switch (n.event) {
    case AdEvent::loaded: l.on_interstitial_loaded(n); break;
    case AdEvent::failed_to_load: l.on_interstitial_failed_to_load(n); break;
    case AdEvent::failed_to_show: l.on_interstitial_failed_to_show(n); break;
    case AdEvent::shown: l.on_interstitial_shown(n); break;
    case AdEvent::closed: l.on_interstitial_closed(n); break;
    case AdEvent::clicked: l.on_interstitial_clicked(n); break;
    case AdEvent::expired: l.on_interstitial_expired(n); break;
    case AdEvent::finished: break;
  }
}

void dispatch(RewardedVideoListener& l, const AdNotice& n) {
  switch (n.event) {
    case AdEvent::loaded: l.on_rewarded_video_loaded(n); break;
    case AdEvent::failed_to_load: l.on_rewarded_video_failed_to_load(n); break;
    case AdEvent::failed_to_show: l.on_rewarded_video_failed_to_show(n); break;
    case AdEvent::shown: l.on_rewarded_video_shown(n); break;
    case AdEvent::closed: l.on_rewarded_video_closed(n); break;
    case AdEvent::clicked: l.on_rewarded_video_clicked(n); break;
    case AdEvent::expired: l.on_rewarded_video_expired(n); break;
    case AdEvent::finished: l.on_rewarded_video_finished(n); break;
  }
}

bool is_valid_app_key(std::string_view key) {
  // The length is compared first, so a 47-digit key fails without a scan; capitals A to F are
  // refused as well.
  return key.size() == 48 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AdInbox::post(AdNotice n) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(n));
}

std::vector<AdNotice> AdInbox::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The whole queue is handed out and replaced by an empty one under the lock, so a notice posted
  // during processing waits for the next call.
  return std::exchange(queue_, {});
}

}  // namespace wy
