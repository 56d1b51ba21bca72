/*
 * Turns an advert notice into an action: react looks up the notice's event in the listener's row
 * and runs that step, with revive and reward left to the derived component.
 */
#include "economy/ad_reactions.h"

#include "platform/core/world.h"

namespace game {

void AdComponent::prepare_service() const {
  ads().disable_location_permission_check();
  ads().mute_videos_when_calls_muted(true);
}

uint64_t AdComponent::show_if_loaded(int type) const {
  if (!ads().is_loaded(type)) return 0;
  return ads().show(type);
}

void AdComponent::react(const AdListenerRow& row, const wy::AdNotice& n) {
  // The event value is the column index, so the rows must keep the order of wy::AdEvent.
  const AdReaction& r = row.on[static_cast<size_t>(n.event)];
  switch (r.step) {
    case AdStep::none: break;
    case AdStep::log: world().log().info("{}", r.line); break;
    case AdStep::initialise: initialise(row.type); break;
    case AdStep::revive: revive(); break;
    case AdStep::reward: reward(n); break;
  }
}

}  // namespace game
