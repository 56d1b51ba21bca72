// The engine stand's install receivers, on every client: the top speed first, then the
// models, the ghost, the fit point and the flags.
#include <cstddef>

#include "assembly/engine_collection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace game {

void EngineCollection::install(const StandRow& row) {
  // A fit relayed by another client is this part's next fit here as well: a mark left by a
  // carry of ours that ended in a drop would otherwise show the replaced model again. Our own
  // relay clears its marks itself, around its hand back.
  if (const std::size_t s = row.swap(); s != kNoSwap) {
    const wy::Network& net = world().get<wy::Network>();
    if (net.rpc_sender() != net.local_actor()) swap_marks[s] = false;
  }
  if (row.speed.applies()) change_top_speed(row.speed);
  set_shown(row.hides, false);
  set_outline(row.ghost, false);
  set_shown(row.shows, true);
  if (wy::SceneObject* fp = tagCollection.get()) fp->set_active(false);
  if (row.sets_stage != kNoStage) first[static_cast<std::size_t>(row.sets_stage - 1)] = true;
  engine[static_cast<std::size_t>(row.engine_flag - 1)] = true;
}

// A sport part adds its bonus only while it is not counted yet, so swapping a part back and
// forth cannot raise the speed without bound; its stock counterpart takes the bonus back at
// the speeds its rule names, and only a bonus that was counted, so refitting a stock part
// never takes the car below what its parts give. The gears follow only a speed that changed.
void EngineCollection::change_top_speed(const SpeedRule& rule) {
  wy::VehicleController* car = carCtrl.get();
  if (!car) return;  // reported at the first tick
  bool& counted = bonus_counted[static_cast<std::size_t>(rule.bonus)];
  const float before = car->max_speed();
  if (rule.sport) {
    if (counted) return;
    counted = true;
  } else {
    if (!counted || !rule.holds(before)) return;
    counted = false;
  }
  const float after = before + rule.change;
  car->set_max_speed(after);
  if (after != before) {
    car->reinit_gears();
    world().log().info("{}: top speed {} -> {} km/h", describe_location(), before, after);
  }
}

}  // namespace game
