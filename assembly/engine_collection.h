#pragma once
// The engine stand, one per client. While this client's own player carries an engine part
// whose stages are in, it outlines the part's ghost and marks its fit point so that the ray
// offers the fit; once the hand is free it relays the player's fit events as install calls on
// the stand's view, handing back a part that the fitted one replaced. The install receivers,
// on every client, show the models, record the stages and change the car's top speed.
//
// Families of fields (ghosts, models, flags, marks) and the seventeen receivers are declared
// under their own names from the stand's table.
#include <array>
#include <cstddef>

#include "assembly/engine_stand_table.h"
#include "assembly/mission_complite.h"
#include "platform/core/component.h"
#include "platform/net/room_state.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class EngineCollection : public wy::Component, public wy::LocalObjects {
  WY_COMPONENT(EngineCollection)
 public:
  static void describe(wy::TypeBuilder<EngineCollection>& t);

  // ---- bound by the stand: the car-interaction component of this client's own player
  wy::Ref<MissionComplite> playerRepair;

  // ---- editor-set
  wy::Ref<wy::VehicleController> carCtrl;
  wy::ObjectRef tagCollection;                                 // the fit point
  std::array<wy::ObjectRef, kStandGhostFields.size()> ghosts{};  // `FakeCzulindr`, ...
  std::array<wy::ObjectRef, kStandModelFields.size()> models{};  // `Czulindr`, ...

  // ---- state; stages, part flags and bonus marks are saved
  std::array<bool, kStageCount> first{};             // `first1` .. `first7`
  std::array<bool, kEngineFlagCount> engine{};       // `engine1` .. `engine14`
  std::array<bool, kSwapMarks.size()> swap_marks{};  // `isFilter`, ...
  std::array<bool, kBonusFields.size()> bonus_counted{};

  // ---- reading
  bool stage(int n) const { return first[static_cast<std::size_t>(n - 1)]; }
  bool engine_flag(int n) const { return engine[static_cast<std::size_t>(n - 1)]; }
  // Part flags `engine<from>` .. `engine<to>` are all set.
  bool engine_flags(int from = 1, int to = static_cast<int>(kEngineFlagCount)) const;
  bool swap_mark(std::size_t i) const { return swap_marks[i]; }
  wy::SceneObject* ghost(StandGhost g) const { return ghosts[static_cast<std::size_t>(g)].get(); }
  wy::SceneObject* model(StandModel m) const;
  bool ghost_outlined(StandGhost g) const;

  // ---- the install receiver of a row, as every client runs it
  void install(const StandRow& row);

  // The ghosts and the fit point show for this client's own carrier only.
  void local_objects(std::vector<const wy::SceneObject*>& out) const override {
    for (const auto& g : ghosts)
      if (g.get()) out.push_back(g.get());
    if (tagCollection.get()) out.push_back(tagCollection.get());
  }

  // ---- hooks
  void on_first_tick() override;
  void on_tick() override;

 private:
  MissionComplite* bind();
  bool stages_met(const StandRow& row) const;
  bool shown(StandModel m) const;
  void set_shown(StandModel m, bool on);
  void set_outline(StandGhost g, bool on);
  void free_hand_step();
  void offer(MissionComplite& m);
  void relay(MissionComplite& m);
  void hand_back(MissionComplite& m, std::size_t swap);
  void send(const StandRow& row);
  void change_top_speed(const SpeedRule& rule);

  bool warned_no_view_ = false;
};

}  // namespace game
