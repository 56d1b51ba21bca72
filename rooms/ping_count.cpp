#include "rooms/ping_count.h"

#include <string>

#include "platform/core/world.h"
#include "platform/net/network.h"

namespace game {

void PingCount::describe(wy::TypeBuilder<PingCount>& t) {
  t.field("textn", &PingCount::textn);
  t.field("npingn", &PingCount::npingn);
}

void PingCount::on_tick() {
  npingn = world().get<wy::Network>().ping_ms();
  // Exactly 100 is neither: the label keeps whatever it showed before.
  if (!textn || npingn == 100) return;
  textn->color = npingn > 100 ? wy::Color(1, 0, 0, 1) : wy::Color(0, 1, 0, 1);
  textn->text = std::to_string(npingn);
}

}  // namespace game
