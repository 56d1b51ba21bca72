#pragma once
// The car relay: one component on the shared car, on every client. Bound to this client's
// own player, it shows the ghost part of whatever that player carries, takes a fitted part
// off the car when it is carried again, swaps a carried front seat's sit handler for its fit
// handler, and turns each fit event into an install call of the same name on the car's view.
// The install and removal receivers run on every client: they swap ghosts for fitted models,
// point the vehicle controller at the fitted wheels and steering wheel, and pour fuel.
//
// The families of parts are rows of assembly/car_parts_table.h; `describe` declares every
// object field and every receiver under its own name by looping over those tables.
#include <array>
#include <string_view>

#include "assembly/car_parts_table.h"
#include "economy/gas_bak.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/net/room_state.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_state_sync.h"
#include "shared/seats.h"

namespace game {

class MissionComplite;

class PVCARTAG : public wy::Component, public wy::SteeringGate, public wy::LocalObjects {
  WY_COMPONENT(PVCARTAG)
 public:
  static void describe(wy::TypeBuilder<PVCARTAG>& t);

  static constexpr float kTankFull = 40.0f;   // litres
  static constexpr float kPourRate = 3.5f;    // litres per second of frame time

  // ---- editor-set
  wy::Ref<GasBak> gb;                       // the fuel canister's litres
  wy::Ref<wy::VehicleController> CarCtrl;
  wy::Ref<wy::VehicleStateSync> car_sync;
  wy::Ref<wy::Component> engineCol;         // the engine stand; its `engine1` .. `engine14` are read
  // Ghosts, models, colliders and places, in `kCarObjectFields` order (`PVCAR`, `fakeKapot`, ...).
  std::array<wy::ObjectRef, kCarObjectCount> objects{};
  // Seat-figure groups 1 to 4 (`player1`, `player12` .. `player49`), shown and hidden by the seats.
  std::array<std::array<wy::ObjectRef, 9>, 4> figures{};

  // ---- state
  wy::Ref<MissionComplite> playerRepair;  // this client's own player, once it exists
  bool engineComplite = false;            // the engine is in the car; in the save file
  bool StWheelComplite = false;           // a steering wheel is fitted; in the save file
  bool isRelayed = false;                 // "falseEngine" went out during this carry

  wy::SceneObject* obj(Slot s) const { return s < objects.size() ? objects[s].get() : nullptr; }
  wy::ObjectRef* object_field(std::string_view name);
  bool steering_allowed() const override { return StWheelComplite; }
  // The ghosts and the engine's fit point show for this client's own carrier only.
  void local_objects(std::vector<const wy::SceneObject*>& out) const override;

  // ---- receivers, every client (declared under their call names)
  void install_stock_wheel(const CarCorner& c);
  void install_new_wheel(const CarCorner& c, int set);
  void install_pair(const CarPair& p);
  void install_steering(const CarPair& p);
  void install_engine();
  void pour_fuel();
  void place_barrel();
  void remove_stock_wheel(const CarCorner& c);
  void remove_new_wheel(const CarCorner& c, int set);
  void remove_pair(const CarPair& p);
  void remove_steering(const CarPair& p);
  void remove_engine();

  // A claim put the canister into the hand of `holder_actor` (every client, as the claim
  // arrives): this client's fitter stops pouring until a new fit, and only that holder may pour
  // it again. Declared as the method `kCanisterTakenMethod`, so the hand reaches it by name.
  void canister_taken(int holder_actor);

  void on_first_tick() override;
  void on_tick() override;

 private:
  MissionComplite* bind();
  void hand_free();
  void carrying(MissionComplite& m);
  void relay(MissionComplite& m);
  void seat_swap(MissionComplite& m, const SeatSwap& s);
  void ghost_unless_fitted(MissionComplite& m, const GhostUnlessFitted& g);
  void send(std::string_view call);
  void clear_fit_event(Part p);
  bool stand_ready(std::size_t from) const;
  void watch_canister();
  MissionComplite* canister_holder() const;

  bool shown(Slot s) const;
  void show(Slot s, bool on);

  int canister_holder_actor_ = 0;  // whose hand this client last saw holding the canister
  bool warned_no_view_ = false;
};

}  // namespace game
