// Adverts: the next load or show outcome of a client's stand-in ad network, and checks of
// what its ad service and stand-in hold.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/local_backend.h"

namespace wy::scenario {
namespace {

// Zero stands for an unknown word, so callers must test for it before they pass the type on. This
// relies on neither ad constant being zero.
int ad_type(std::string_view word) {
  if (word == "interstitial") return kInterstitialAd;
  if (word == "rewarded") return kRewardedVideoAd;
  return 0;
}

// "interstitial.loaded" into its type and property; false when either is unknown.
bool ad_subject(std::string_view text, int& type, std::string_view& property) {
  // The split is at the first dot: "rewarded.shows" gives "rewarded" and "shows", while
  // "rewarded.shows.x" leaves "shows.x", which matches no property. The property is a view into
  // the text, so that text must outlive it.
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  type = ad_type(text.substr(0, dot));
  property = text.substr(dot + 1);
  return type != 0 && (property == "loaded" || property == "showing" || property == "inits" || property == "shows");
}

// Missing seconds and unreadable seconds both come back as no value. That is why ad_ok parses the
// third argument itself first, or a mistyped number would pass as one left out.
std::optional<double> seconds_of(const Command& c) {
  if (c.args.size() < 3) return std::nullopt;
  const auto f = parse_float(c.args[2].text);
  return f ? std::optional<double>(*f) : std::nullopt;
}

LocalAdBackend& stand_in(Session& s, int client) {
  LocalAdBackend* b = s.world(client).get<AdService>().local_backend();
  if (!b) throw Failure{fmt::format("client {}'s ad service runs on another network than the stand-in", client)};
  return *b;
}

}  // namespace

// Checks the line without touching a session, so it can be refused before any client exists. On
// refusal the reason is in e.
bool Executor::ad_ok(const Command& c, std::string& e) {
  const int type = ad_type(c.args[0].text);
  if (!type) return e = fmt::format("expected interstitial or rewarded, got \"{}\"", c.args[0].text), false;
  if (c.args.size() == 3 && !parse_float(c.args[2].text))
    return e = fmt::format("expected seconds, got \"{}\"", c.args[2].text), false;
  LocalAdPlan plan;
  if (!parse_local_ad_plan(c.args[1].text, seconds_of(c), plan, e)) return false;
  // Whether the type can take it: a throwaway stand-in on a clock of its own.
  Clock clock;
  LocalAdBackend probe(clock);
  return probe.queue(type, plan, e);
}

// Needs exactly four arguments, such as ad, rewarded.shows, == and 2. Only the operator gets a
// message of its own; other mistakes get the general form.
bool Executor::expect_ad_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  int type = 0;
  std::string_view property;
  if (a.size() == 4 && ad_subject(a[1].text, type, property)) {
    if (parse_op(a[2].text)) return true;
    e = fmt::format("expected an operator (==, !=, <, >, ~=), got \"{}\"", a[2].text);
    return false;
  }
  e = "expected: expect C ad interstitial|rewarded.loaded|.showing|.inits|.shows OP VALUE";
  return false;
}

// Builds the plan again from the line's words. The || keeps a plan that did not parse from being
// queued, and e carries the reason of whichever step refused.
void Executor::act_ad(const Command& c) {
  LocalAdPlan plan;
  std::string e;
  if (!parse_local_ad_plan(c.args[1].text, seconds_of(c), plan, e) ||
      !stand_in(*session_, c.client).queue(ad_type(c.args[0].text), plan, e))
    throw Failure{e};
}

void Executor::expect_ad(const Command& c) {
  int type = 0;
  std::string_view property;
  // The result is dropped here and the operator is dereferenced below, so the line must already
  // have the form expect_ad_ok accepts.
  ad_subject(c.args[1].text, type, property);
  AdService& ads = session_->world(c.client).get<AdService>();
  Value found;
  FieldKind kind = FieldKind::Int;
  if (property == "loaded" || property == "showing") {
    found = property == "loaded" ? ads.is_loaded(type) : ads.is_showing(type);
    kind = FieldKind::Bool;
  } else {
    LocalAdBackend& b = stand_in(*session_, c.client);
    found = property == "inits" ? b.inits(type) : b.shows(type);
  }
  Value want;
  std::string e;
  if (!parse_value(value_text(c.args, 3), kind, want, e)) throw Failure{fmt::format("{}: {}", c.args[1].text, e)};
  expect_holds(c, "ad " + c.args[1].text, found, *parse_op(c.args[2].text), want);
}

}  // namespace wy::scenario
