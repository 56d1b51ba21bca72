#pragma once
// The stand-in ad network: loads, shows, times and closes adverts on the world's game clock,
// so the game runs its real advert paths and tests choose each outcome. Each type takes a
// queue of outcomes, one per load (fill, no-fill; taken when the load completes) and one per
// show (watch, close-early S, fail-show, click S; taken when the show starts); an empty queue
// fills and watches. Test faults: finished-twice, finished-after-close [S] and threaded
// (posts from a worker thread). It accepts every key the service passes (the service has
// checked its form) and records what it is told.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/ad_backend.h"
#include "platform/core/clock.h"

namespace wy {

struct LocalAdTimings {
  double load = 2;           // seconds from a load request to its advert
  double interstitial = 5;   // an interstitial played to its end
  double video = 15;         // a rewarded video played to its end
  double expiry = 1800;      // a loaded advert not shown by then expires
};

enum class LocalAdOutcome {
  fill, no_fill,                                    // loads
  watch, close_early, fail_show, click,             // shows
  finished_twice, finished_after_close, threaded,   // shows, test faults
};

struct LocalAdPlan {
  LocalAdOutcome outcome = LocalAdOutcome::watch;
  std::optional<double> seconds;
};

// "fill", "no-fill", "watch", "close-early", ... with the seconds the outcome takes
// (close-early and click need them, finished-after-close may have them). False with a reason.
bool parse_local_ad_plan(std::string_view word, std::optional<double> seconds, LocalAdPlan& out, std::string& error);

class LocalAdBackend : public AdBackend {
 public:
  explicit LocalAdBackend(const Clock& clock, LocalAdTimings t = {}) : clock_(clock), timings_(t) {}
  ~LocalAdBackend() override = default;

  // The next load or show of `type` takes `plan`. False with a reason for an unknown type or
  // a fault that `type` cannot have (interstitials have no finished notice).
  bool queue(int type, const LocalAdPlan& plan, std::string& error);
  LocalAdTimings& timings() { return timings_; }

  // ---- what it was told, in order ("initialize 3", "show 128 #2", "register 3 adshow", ...)
  const std::vector<std::string>& calls() const { return calls_; }
  int inits(int type) const;
  int shows(int type) const;
  int loads(int type) const;
  bool location_check() const { return location_check_; }
  std::optional<bool> mute_videos() const { return mute_; }
  const std::vector<std::pair<std::string, int>>& initialisations() const { return inits_; }

  // AdBackend
  void initialize(const std::string& key, int type) override;
  void set_location_permission_check(bool on) override;
  void set_mute_videos_when_calls_muted(bool on) override;
  void listener_registered(int type, std::string_view who) override;
  void load(int type) override;
  void show(int type, uint64_t show) override;
  void update() override;

 private:
  struct Timed {
    double due = 0;
    uint64_t seq = 0;
    AdNotice notice;
    bool threaded = false;
    bool load = false;  // a load completing: its outcome is taken then
  };
  struct Queues {
    std::deque<LocalAdPlan> loads, shows;
  };
  Queues& queues(int type) { return type == kInterstitialAd ? interstitial_ : rewarded_; }
  void at(double due, AdNotice n, bool threaded = false);
  void schedule_show(int type, uint64_t show, const LocalAdPlan& plan);
  void complete_load(Timed& t);

  const Clock& clock_;
  LocalAdTimings timings_;
  Queues interstitial_, rewarded_;
  std::vector<Timed> pending_;
  uint64_t seq_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, int>> inits_;
  std::vector<std::pair<int, uint64_t>> shows_;
  std::vector<int> loads_;
  bool location_check_ = true;
  std::optional<bool> mute_;
};

}  // namespace wy
