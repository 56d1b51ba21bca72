#pragma once
// The ad service of one world (world.get<wy::AdService>()): initialise a type with the
// application key, ask whether an advert is loaded, show it, and hear what happened through
// one interstitial and one rewarded-video listener. Notices are queued (thread-safe) and
// delivered on the main thread at Stage::network_receive of the next frame, in order, to the
// listener registered then; none is delivered inside the call that caused it.
//
// The service keeps one advert cached per initialised type: it loads the next itself after
// each show and each expiry. Initialising a type that is loaded, loading or showing does
// nothing more than tell the back-end. A load after a failure waits a back-off (1 s, doubling
// to 60 s, reset by a success). One show at a time: a show uses up the loaded advert, and a
// show with none loaded, or while another is on screen, gets a failed-to-show notice. Every
// show is numbered; at most one finished notice per show reaches the listener.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_notice.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace wy {

class LocalAdBackend;

class AdService : public Service {
 public:
  static constexpr double kFirstBackoff = 1.0;
  static constexpr double kMaxBackoff = 60.0;
  static constexpr size_t kFinishedRemembered = 256;  // shows whose finished notice is known

  explicit AdService(World& w);
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // The application key every initialise passes (from settings/ads.json); empty until set.
  void set_app_key(std::string key) { app_key_ = std::move(key); }
  const std::string& app_key() const { return app_key_; }

  void disable_location_permission_check();
  void mute_videos_when_calls_muted(bool on);

  // One listener each; a registration replaces the last. Held by handle: a destroyed
  // component hears nothing, and notices queued for it are dropped with a log line.
  template <class T> void set_interstitial_listener(T& c) { set_interstitial_listener(c, static_cast<InterstitialListener&>(c)); }
  template <class T> void set_rewarded_listener(T& c) { set_rewarded_listener(c, static_cast<RewardedVideoListener&>(c)); }
  void set_interstitial_listener(Component& owner, InterstitialListener& l);
  void set_rewarded_listener(Component& owner, RewardedVideoListener& l);

  // Types 3 and 128; any other is refused with a warning, a key that is not 48 lowercase
  // hexadecimal digits with an error.
  void initialize(std::string_view key, int type);
  bool is_loaded(int type) const;
  bool is_showing(int type) const;
  // The show's number; its outcome comes by notice.
  uint64_t show(int type);

  // The seam: LocalAdBackend (on the world's game clock) unless replaced.
  void set_backend(std::unique_ptr<AdBackend> b);
  AdBackend& backend() { return *backend_; }
  LocalAdBackend* local_backend();
  // Where back-ends post; kept alive by the service only.
  std::weak_ptr<AdInbox> inbox() const { return inbox_; }

  // The wait the next load of `type` still has to sit out (0 when none).
  double backoff_remaining(int type) const;

  void stage(Stage s) override;

 private:
  enum class State { idle, waiting, loading, loaded, showing };
  struct Slot {
    State state = State::idle;
    bool initialised = false;
    double backoff = 0;   // the last wait; 0 after a success
    double retry_at = 0;  // no load before this game time
  };
  template <class L> struct Registration {
    Ref<Component> owner;
    L* listener = nullptr;
    bool set = false;
  };

  Slot* slot(int type);
  const Slot* slot(int type) const;
  void start_load(int type, Slot& s);
  void end_show(int type);
  void apply(const AdNotice& n);
  void deliver(const AdNotice& n);
  bool accepted(const AdNotice& n);

  World& world_;
  std::string app_key_;
  Slot interstitial_, rewarded_;
  uint64_t next_show_ = 0;
  uint64_t showing_ = 0;  // the show on screen, 0 when none
  std::set<uint64_t> finished_shows_;
  Registration<InterstitialListener> interstitial_listener_;
  Registration<RewardedVideoListener> rewarded_listener_;
  std::shared_ptr<AdInbox> inbox_;
  std::unique_ptr<AdBackend> backend_;
};

}  // namespace wy
