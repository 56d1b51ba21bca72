/*
 * Runs one slot per advert type through idle, loading, loaded and showing, with waiting for a load
 * held back by the retry delay. Requests go to the back-end, whose answers come back as notices in
 * the shared inbox. Once a frame the network_receive stage empties that inbox, lets accepted
 * update the slot, and passes what it lets through to the registered listener. showing_ is shared
 * by both slots, so one advert is on screen at a time. A type must be initialised before it can
 * load.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>

#include "platform/ads/local_backend.h"

namespace wy {

AdService::AdService(World& w)
    : world_(w), inbox_(std::make_shared<AdInbox>()), backend_(std::make_unique<LocalAdBackend>(w.clock())) {
  backend_->attach(inbox_);
}

// The inbox goes first: a back-end thread still posting finds it gone and touches nothing.
AdService::~AdService() {
  inbox_.reset();
  backend_.reset();
}

void AdService::set_backend(std::unique_ptr<AdBackend> b) {
  if (!b) return;
  backend_ = std::move(b);
  backend_->attach(inbox_);
}

LocalAdBackend* AdService::local_backend() { return dynamic_cast<LocalAdBackend*>(backend_.get()); }

void AdService::disable_location_permission_check() { backend_->set_location_permission_check(false); }
void AdService::mute_videos_when_calls_muted(bool on) { backend_->set_mute_videos_when_calls_muted(on); }

void AdService::set_interstitial_listener(Component& owner, InterstitialListener& l) {
  // A new registration replaces the earlier one. The raw listener pointer is usable only while the
  // owner lives, which is why the owner is kept beside it.
  interstitial_listener_ = {Ref<Component>(&owner), &l, true};
  backend_->listener_registered(kInterstitialAd, owner.type().name());
}

void AdService::set_rewarded_listener(Component& owner, RewardedVideoListener& l) {
  rewarded_listener_ = {Ref<Component>(&owner), &l, true};
  backend_->listener_registered(kRewardedVideoAd, owner.type().name());
}

AdService::Slot* AdService::slot(int type) {
  if (type == kInterstitialAd) return &interstitial_;
  if (type == kRewardedVideoAd) return &rewarded_;
  return nullptr;
}
const AdService::Slot* AdService::slot(int type) const { return const_cast<AdService*>(this)->slot(type); }

void AdService::initialize(std::string_view key, int type) {
  Slot* s = slot(type);
  if (!s) {
    world_.log().warn("ads: type {} is neither 3 (interstitial) nor 128 (rewarded video); initialise refused", type);
    return;
  }
  // The key is a secret of the deployment: its length is named, never its value.
  if (!is_valid_app_key(key)) {
    world_.log().error("ads: the application key ({} characters) is not 48 lowercase hexadecimal digits; "
                       "initialise of the {} type refused (settings/ads.json)",
                       key.size(), ad_type_name(type));
    return;
  }
  backend_->initialize(std::string(key), type);
  s->initialised = true;
  // A repeated initialise reaches the back-end again but starts a load only from idle, so one in
  // progress is not doubled.
  if (s->state == State::idle) start_load(type, *s);
}

// Before retry_at the slot is only marked waiting, and stage calls again once the time has come.
void AdService::start_load(int type, Slot& s) {
  if (world_.time() < s.retry_at) {
    s.state = State::waiting;
    return;
  }
  s.state = State::loading;
  backend_->load(type);
}

bool AdService::is_loaded(int type) const {
  const Slot* s = slot(type);
  return s && s->state == State::loaded;
}

bool AdService::is_showing(int type) const {
  const Slot* s = slot(type);
  return s && s->state == State::showing;
}

double AdService::backoff_remaining(int type) const {
  const Slot* s = slot(type);
  return s ? std::max(0.0, s->retry_at - world_.time()) : 0.0;
}

uint64_t AdService::show(int type) {
  const uint64_t id = ++next_show_;
  Slot* s = slot(type);
  // Refused unless this type is loaded and no show of either type is running; the refusal still
  // uses up a number, so the caller can match the answer.
  if (!s || s->state != State::loaded || showing_ != 0) {
    // Answered on a later frame like every other outcome, never inside this call.
    AdNotice n;
    n.event = AdEvent::failed_to_show;
    n.type = type;
    n.show = id;
    inbox_->post(std::move(n));
    return id;
  }
  s->state = State::showing;
  showing_ = id;
  backend_->show(type, id);
  return id;
}

void AdService::end_show(int type) {
  showing_ = 0;
  Slot* s = slot(type);
  if (!s || s->state != State::showing) return;
  s->state = State::idle;
  if (s->initialised) start_load(type, *s);
}

// The service's own bookkeeping for a notice; false when the notice is stale or a repeat and
// goes no further.
bool AdService::accepted(const AdNotice& n) {
  Slot* s = slot(n.type);
  if (!s) return false;
  switch (n.event) {
    case AdEvent::loaded:
      if (s->state != State::loading) return false;
      s->state = State::loaded;
      s->backoff = 0;
      s->retry_at = 0;
      return true;
    case AdEvent::failed_to_load:
      if (s->state != State::loading) return false;
      // Idle, not waiting, so stage does not retry by itself; a later initialise starts the load
      // and is held back until retry_at.
      s->state = State::idle;
      // With a first delay of F the failures wait F, 2F, 4F and so on up to kMaxBackoff, until a
      // loaded notice sets it back to zero.
      s->backoff = s->backoff == 0 ? kFirstBackoff : std::min(s->backoff * 2, kMaxBackoff);
      s->retry_at = world_.time() + s->backoff;
      return true;
    case AdEvent::expired:
      if (s->state != State::loaded) return false;
      s->state = State::idle;
      start_load(n.type, *s);
      return true;
    case AdEvent::failed_to_show:
    case AdEvent::closed:
      // A refused show answers with its own number, which differs from showing_, so it is passed
      // on without ending the advert on screen.
      if (n.show != 0 && n.show == showing_) end_show(n.type);
      return true;
    case AdEvent::finished:
      if (!finished_shows_.insert(n.show).second) {
        world_.log().warn("ads: a second finished notice for show {} dropped", n.show);
        return false;
      }
      // Bounded: a repeat for a show this old finds its listener's own record settled.
      while (finished_shows_.size() > kFinishedRemembered) finished_shows_.erase(finished_shows_.begin());
      return true;
    case AdEvent::shown:
    case AdEvent::clicked: return true;
  }
  return false;
}

void AdService::deliver(const AdNotice& n) {
  auto run = [&](auto& reg) {
    if (!reg.set) return;
    Component* c = reg.owner.get();
    if (!c || c->destroyed() || c->object().destroyed()) {
      world_.log().info("ads: {} {} notice dropped: its listener is gone", ad_type_name(n.type), ad_event_name(n.event));
      return;
    }
    world_.guard(c, "ad notice", [&] { dispatch(*reg.listener, n); });
  };
  // accepted has already turned away unknown types, so the other branch is the rewarded video.
  if (n.type == kInterstitialAd) run(interstitial_listener_);
  else run(rewarded_listener_);
}

void AdService::stage(Stage st) {
  if (st != Stage::network_receive) return;
  // Only what was posted before this frame: handlers' own calls answer on a later one.
  for (const AdNotice& n : inbox_->take())
    if (accepted(n)) deliver(n);
  for (int type : {kInterstitialAd, kRewardedVideoAd}) {
    Slot& s = *slot(type);
    if (s.state == State::waiting && world_.time() >= s.retry_at) start_load(type, s);
  }
  // Runs after delivery, so what the back-end posts here is taken in the next frame's stage.
  backend_->update();
}

}  // namespace wy
