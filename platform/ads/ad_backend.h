#pragma once
// The seam between the ad service and an ad network. The service decides what to load and
// show and when; a back-end carries that out and reports what happened by posting notices,
// from any thread, into the service's inbox. Posts after the service is gone are dropped.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_notice.h"

namespace wy {

// Thread-safe: back-ends post from wherever their network calls them back.
class AdInbox {
 public:
  void post(AdNotice n);
  std::vector<AdNotice> take();

 private:
  std::mutex mutex_;
  std::vector<AdNotice> queue_;
};

class AdBackend {
 public:
  virtual ~AdBackend() = default;

  // Called by the service before anything else.
  void attach(std::weak_ptr<AdInbox> inbox) { inbox_ = std::move(inbox); }

  // Every accepted initialise, with its checked key.
  virtual void initialize(const std::string& key, int type) = 0;
  virtual void set_location_permission_check(bool on) = 0;
  virtual void set_mute_videos_when_calls_muted(bool on) = 0;
  // A listener registration, for the record (`who` is the listener's registered type name).
  virtual void listener_registered(int type, std::string_view who) = 0;
  // Load one advert of `type`; answer with loaded or failed to load (and expired later).
  virtual void load(int type) = 0;
  // Show the loaded advert of `type` as show number `show`; answer with that number.
  virtual void show(int type, uint64_t show) = 0;
  // Once a frame on the main thread, before the service's next delivery.
  virtual void update() {}

 protected:
  // Safe from any thread, also once the service is gone.
  void post(AdNotice n) const {
    if (auto in = inbox_.lock()) in->post(std::move(n));
  }

 private:
  std::weak_ptr<AdInbox> inbox_;
};

}  // namespace wy
