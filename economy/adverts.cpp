/*
 * Components that show interstitial and rewarded adverts and apply what follows from them. On its
 * first tick each one prepares the service and then initialises its advert type; later calls show
 * an advert only if one is loaded. Notices come back through the listener interfaces and are
 * carried out by react from the tables, ending in a revive, a payment, a log line or another
 * initialise. Rewarded shows are also remembered by number, which ties a payment to a show started
 * here.
 */
#include "economy/adverts.h"

#include "economy/by_name.h"
#include "frontend/stored_prefs.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

namespace {

// Bounds what a component remembers of its shows; a show this old has long been settled.
constexpr size_t kShowsRemembered = 32;

// The presence of the preference is what counts; its stored value is not looked at.
bool adverts_switched_off(wy::World& w) { return pref_present(w, prefkey::ads); }

void set_object_active(const wy::Component& c, std::string_view field, bool on) {
  if (wy::SceneObject* o = econ::object_field(c, field)) o->set_active(on);
}

}  // namespace

// ---------------------------------------------------------------- adshow

void adshow::describe(wy::TypeBuilder<adshow>& t) {
  t.field("ad", &adshow::ad);
  t.method("ShowAdMultiplayer", &adshow::ShowAdMultiplayer);
  t.method("showad228", &adshow::showad228);
}

void adshow::on_first_tick() {
  // The preference is read once, here. It can only clear the flag, so an ad field already set to
  // false stays false.
  if (adverts_switched_off(world())) ad = false;
  prepare_service();
  ads().set_interstitial_listener(*this);
  initialise(wy::kInterstitialAd);
}

void adshow::ShowAdMultiplayer() {
  // The flag is tested when the call is scheduled, not when the advert is shown 1.5 seconds later.
  if (ad) invoke("showad228", 1.5f);
}

void adshow::showad228() { show_if_loaded(wy::kInterstitialAd); }

// ---------------------------------------------------------------- InterAd

void InterAd::describe(wy::TypeBuilder<InterAd>& t) {
  t.field("ad", &InterAd::ad);
  t.method("ShowAdStart", &InterAd::ShowAdStart);
  t.method("ShowAd", &InterAd::ShowAd);
  t.method("showad228", &InterAd::showad228);
}

void InterAd::on_first_tick() {
  if (adverts_switched_off(world())) ad = false;
  prepare_service();
  initialise(wy::kInterstitialAd);
}

void InterAd::ShowAd() {
  if (ad) show_if_loaded(wy::kInterstitialAd);
}

void InterAd::showad228() { show_if_loaded(wy::kInterstitialAd); }

// ---------------------------------------------------------------- vozrdreklama

void vozrdreklama::describe(wy::TypeBuilder<vozrdreklama>& t) {
  t.field("bg", &vozrdreklama::bg);
  t.field("hp", &vozrdreklama::hp);
  t.method("showadRewardedVozr", &vozrdreklama::showadRewardedVozr);
}

// Unlike adshow and InterAd, this does not read the adverts preference, so the revive advert is
// offered even when the others are switched off.
void vozrdreklama::on_first_tick() {
  prepare_service();
  ads().set_interstitial_listener(*this);
  initialise(wy::kInterstitialAd);
}

void vozrdreklama::on_tick() {
  // Looks again each tick while hp is empty, because the shop or its HP may be filled in later.
  if (!hp)
    if (BuyManager* shop = bg.get()) hp = shop->HP.get();
}

void vozrdreklama::showadRewardedVozr() { show_if_loaded(wy::kInterstitialAd); }

// Every close it hears, watched or skipped, for a living player too; it initialises nothing:
// the service has the next advert cached.
void vozrdreklama::revive() {
  wy::Component* vitals = hp.get();
  if (!vitals) {
    // The flag is not reset, so the warning appears once per component however many adverts close.
    if (!warned_)
      world().log().warn("{}: an interstitial closed but this client has no player's vitals yet; nobody is revived",
                         describe_location());
    warned_ = true;
    return;
  }
  econ::set_float_field(*vitals, "health", 100);
  econ::set_float_field(*vitals, "water", 100);
  set_object_active(*vitals, "canvasDie", false);
  set_object_active(*vitals, "cam1", false);
  set_object_active(*vitals, "cam2", false);
  set_object_active(*vitals, "gamepanel1", true);
  set_object_active(*vitals, "gamepanel2", true);
  // Called last, when health, water and the panels already hold their revived state.
  vitals->call_method("vozrd2Rekl");
}

// ---------------------------------------------------------------- PokupkiReklama

void PokupkiReklama::describe(wy::TypeBuilder<PokupkiReklama>& t) {
  t.field("buyMan", &PokupkiReklama::buyMan);
  t.method("showadRewarded", &PokupkiReklama::showadRewarded);
}

void PokupkiReklama::on_first_tick() {
  prepare_service();
  initialise(wy::kRewardedVideoAd);
  ads().set_rewarded_listener(*this);
  world().log().info("{}", kVideoSetUpLog);
}

void PokupkiReklama::showadRewarded() {
  const uint64_t show = show_if_loaded(wy::kRewardedVideoAd);
  // Zero means no advert was loaded, so it is never stored as a show.
  if (show == 0) return;
  shows_[show] = {};
  // Adding a 33rd entry removes the one at the front of the map, which keeps the size at 32.
  if (shows_.size() > kShowsRemembered) shows_.erase(shows_.begin());
}

void PokupkiReklama::on_rewarded_video_closed(const wy::AdNotice& n) {
  // The close is recorded before the table row runs, so reward can judge a finished notice that
  // arrives later. A show not in the map still gets its row's step.
  if (auto it = shows_.find(n.show); it != shows_.end()) {
    it->second.closed = true;
    it->second.closed_finished = n.finished;
  }
  react(kVideoReactions, n);
}

// Only a finished notice pays, once per show this component started; a close that said
// "finished" lets a late finished notice pay, a close that did not forbids it.
void PokupkiReklama::reward(const wy::AdNotice& n) {
  // For example, if show 7 closes unfinished, a later finished notice is refused. If the finished
  // notice comes first, it pays, and a second one is refused as already paid.
  auto it = shows_.find(n.show);
  const char* why = nullptr;
  if (it == shows_.end()) why = "was not started here";
  else if (it->second.paid) why = "has been paid already";
  else if (it->second.closed && !it->second.closed_finished) why = "closed before its end";
  if (why) {
    world().log().warn("{}: finished notice for show {}, which {}; nothing paid", describe_location(), n.show, why);
    return;
  }
  BuyManager* shop = buyMan.get();
  if (!shop) {
    world().log().warn("{}: no buyMan; the reward of show {} goes nowhere", describe_location(), n.show);
    return;
  }
  // Marked only once a shop is found, so a missing shop leaves the show unpaid, and before the
  // coins are added, so a repeated notice cannot pay twice.
  it->second.paid = true;
  shop->IncrementPoint2AfterAds(kAdReward);
}

}  // namespace game
