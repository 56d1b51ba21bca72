#pragma once
// The shared car's side of every car part: its object fields (ghost parts, fitted models,
// wheel colliders, places), the four wheel corners, the ghost/model pairs with their install
// and removal calls, and the seat swap. The car relay is driven by these tables alone.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/vehicle/vehicle_controller.h"
#include "shared/fit_table.h"
#include "shared/part.h"
#include "shared/part_table.h"
#include "shared/remote_calls.h"
#include "shared/seats.h"

namespace game {

// Object fields of the car relay, by their field names (the seat figures are held apart).
inline constexpr std::array<std::string_view, 85> kCarObjectFields{
    "PVCAR", "tagCollection", "EngineCollider",
    "Filter", "Compressor", "FilterEngine", "CompressorEngine",
    "Benz", "fakeBenz", "Barrel", "BarrelFake",
    "Wheel1", "Wheel2", "Wheel3", "Wheel4",
    "Wheel1Colliders", "Wheel2Colliders", "Wheel3Colliders", "Wheel4Colliders",
    "fakeWheel1", "fakeWheel2", "fakeWheel3", "fakeWheel4",
    "fakeWheelColliders1", "fakeWheelColliders2", "fakeWheelColliders3", "fakeWheelColliders4",
    "NewWheel1FR", "NewWheel1FL", "NewWheel1RL", "NewWheel1RR",
    "NewWheel2FR", "NewWheel2FL", "NewWheel2RL", "NewWheel2RR",
    "NewWheelColliderFR1", "NewWheelColliderFL1", "NewWheelColliderRL1", "NewWheelColliderRR1",
    "NewWheelColliderFR2", "NewWheelColliderFL2", "NewWheelColliderRL2", "NewWheelColliderRR2",
    "fakeDoor1", "fakeDoor2", "fakeDoor3", "fakeDoor4",
    "Door1Orig", "Door2Orig", "Door3Orig", "Door4Orig",
    "fakeKapot", "Kapot", "fakeBagajnik", "Bagajnik",
    "fakeEngine", "Engine",
    "fakeStWheel", "StWheel", "fakeNewRul", "NewRul",
    "fakeSeatDriver", "SeatDriver", "fakeSeatTwo", "SeatTwo",
    "fakeNewSeat", "NewSeat", "fakeNewSPas", "NewSeatPas",
    "fakeSeatRear", "SeatRear",
    "fakeBamperF", "BamperF", "fakeBamperR", "BamperR",
    "fakeLeftLight", "LeftLight", "fakeRightLight", "RightLight",
    "fakeZadFaraL", "ZadFaraL", "fakeZadFaraR", "ZadFaraR",
    "NewSpoilerFake", "NewSpoiler",
};

inline constexpr std::size_t kCarObjectCount = kCarObjectFields.size();

constexpr std::size_t find_car_object(std::string_view field) {
  for (std::size_t i = 0; i < kCarObjectCount; ++i)
    if (kCarObjectFields[i] == field) return i;
  return kCarObjectCount;
}

// The slot of an object field; a misspelt name does not compile.
consteval std::size_t car_object(std::string_view field) {
  const std::size_t i = find_car_object(field);
  if (i == kCarObjectCount) throw "not an object field of the car relay";
  return i;
}

using Slot = std::size_t;

// ---------------------------------------------------------------- wheel corners

struct CarCorner {
  int number;          // the relay's numbering: 1 front right, 2 front left, 3 rear left, 4 rear right
  wy::Corner corner;   // the vehicle controller's corner, also the state sync's reference
  Part stock;          // the stock wheel's loose part
  bool rear;           // a removal also shows the ghost wheel
  Slot stock_model, stock_collider, ghost, ghost_colliders;
  std::array<Part, 2> new_parts;      // set 1, set 2
  std::array<Slot, 2> new_model;      // per set
  std::array<Slot, 2> new_collider;   // per set: the object carrying its wheel collider
  std::string_view stock_removal;
  std::array<std::string_view, 2> new_removal;
};

inline constexpr std::array<CarCorner, 4> kCarCorners{{
    {1, wy::Corner::front_right, Part::wheel2, false, car_object("Wheel1"), car_object("Wheel1Colliders"),
     car_object("fakeWheel1"), car_object("fakeWheelColliders1"), {Part::NewWheel1FR, Part::NewWheel2FR},
     {car_object("NewWheel1FR"), car_object("NewWheel2FR")},
     {car_object("NewWheelColliderFR1"), car_object("NewWheelColliderFR2")},
     "falseWheelFR", {"falseNewWheelFR1", "falseNewWheelFR2"}},
    {2, wy::Corner::front_left, Part::wheel1, false, car_object("Wheel2"), car_object("Wheel2Colliders"),
     car_object("fakeWheel2"), car_object("fakeWheelColliders2"), {Part::NewWheel1FL, Part::NewWheel2FL},
     {car_object("NewWheel1FL"), car_object("NewWheel2FL")},
     {car_object("NewWheelColliderFL1"), car_object("NewWheelColliderFL2")},
     "falseWheelFL", {"falseNewWheelFL1", "falseNewWheelFL2"}},
    {3, wy::Corner::rear_left, Part::wheel3, true, car_object("Wheel3"), car_object("Wheel3Colliders"),
     car_object("fakeWheel3"), car_object("fakeWheelColliders3"), {Part::NewWheel1RL, Part::NewWheel2RL},
     {car_object("NewWheel1RL"), car_object("NewWheel2RL")},
     {car_object("NewWheelColliderRL1"), car_object("NewWheelColliderRL2")},
     "falseWheelRL", {"falseNewWheelRL1", "falseNewWheelRL2"}},
    {4, wy::Corner::rear_right, Part::wheel4, true, car_object("Wheel4"), car_object("Wheel4Colliders"),
     car_object("fakeWheel4"), car_object("fakeWheelColliders4"), {Part::NewWheel1RR, Part::NewWheel2RR},
     {car_object("NewWheel1RR"), car_object("NewWheel2RR")},
     {car_object("NewWheelColliderRR1"), car_object("NewWheelColliderRR2")},
     "falseWheelRR", {"falseNewWheelRR1", "falseNewWheelRR2"}},
}};

// Corners in the order the removal steps test them: front left, front right, rear left, rear right.
inline constexpr std::array<std::size_t, 4> kRemovalCornerOrder{1, 0, 2, 3};

// ---------------------------------------------------------------- ghost/model pairs

// A fitted part whose install hides its ghost and shows its model; a removal call, where it
// has one, does the reverse. The install call is the part's fit event.
struct CarPair {
  Part part;
  Slot ghost, model;
  std::string_view removal;  // empty: fitted for the rest of the game
};

inline constexpr std::array<CarPair, 18> kCarPairs{{
    {Part::DoorFL, car_object("fakeDoor1"), car_object("Door1Orig"), {}},
    {Part::DoorFR, car_object("fakeDoor2"), car_object("Door2Orig"), {}},
    {Part::DoorRL, car_object("fakeDoor3"), car_object("Door3Orig"), {}},
    {Part::DoorRR, car_object("fakeDoor4"), car_object("Door4Orig"), {}},
    {Part::kapot, car_object("fakeKapot"), car_object("Kapot"), {}},
    {Part::bagajnik, car_object("fakeBagajnik"), car_object("Bagajnik"), {}},
    {Part::SeatDriver, car_object("fakeSeatDriver"), car_object("SeatDriver"), "SeatDriverOff"},
    {Part::SeatTwo, car_object("fakeSeatTwo"), car_object("SeatTwo"), "SeatPasOff"},
    {Part::SeatRear, car_object("fakeSeatRear"), car_object("SeatRear"), {}},
    {Part::newSeat1, car_object("fakeNewSeat"), car_object("NewSeat"), "SeatDriverOff2"},
    {Part::newSeat2, car_object("fakeNewSPas"), car_object("NewSeatPas"), "SeatPasOff2"},
    {Part::BamperF, car_object("fakeBamperF"), car_object("BamperF"), {}},
    {Part::BamperR, car_object("fakeBamperR"), car_object("BamperR"), {}},
    {Part::LeftLight, car_object("fakeLeftLight"), car_object("LeftLight"), {}},
    {Part::RightLight, car_object("fakeRightLight"), car_object("RightLight"), {}},
    {Part::ZadFaraL, car_object("fakeZadFaraL"), car_object("ZadFaraL"), {}},
    {Part::ZadFaraR, car_object("fakeZadFaraR"), car_object("ZadFaraR"), {}},
    {Part::NewSpoiler, car_object("NewSpoilerFake"), car_object("NewSpoiler"), {}},
}};

// The two steering wheels: pairs that are also the vehicle controller's steering visual; in
// the order the removal step tests them.
inline constexpr std::array<CarPair, 2> kCarSteering{{
    {Part::NewRul, car_object("fakeNewRul"), car_object("NewRul"), "NewRulActiveOff"},
    {Part::StWheel, car_object("fakeStWheel"), car_object("StWheel"), "NewRulActive2Off"},
}};

// ---------------------------------------------------------------- ghosts while carried

// Shown while the part is carried and its fit event is clear.
struct CarriedGhost {
  Part part;
  Slot ghost;
};

// Doors, hood and trunk lid (first), then the rear seat, bumpers, lamps and canister.
inline constexpr std::array<CarriedGhost, 6> kBodyGhosts{{
    {Part::DoorFL, car_object("fakeDoor1")}, {Part::DoorFR, car_object("fakeDoor2")},
    {Part::DoorRL, car_object("fakeDoor3")}, {Part::DoorRR, car_object("fakeDoor4")},
    {Part::kapot, car_object("fakeKapot")}, {Part::bagajnik, car_object("fakeBagajnik")},
}};
inline constexpr std::array<CarriedGhost, 8> kTrimGhosts{{
    {Part::SeatRear, car_object("fakeSeatRear")}, {Part::BamperF, car_object("fakeBamperF")},
    {Part::BamperR, car_object("fakeBamperR")}, {Part::LeftLight, car_object("fakeLeftLight")},
    {Part::RightLight, car_object("fakeRightLight")}, {Part::ZadFaraL, car_object("fakeZadFaraL")},
    {Part::ZadFaraR, car_object("fakeZadFaraR")}, {Part::Benz, car_object("fakeBenz")},
}};

// Shown while the part is carried and the listed models are hidden (the fit event plays no part).
struct GhostUnlessFitted {
  Part part;
  Slot ghost;
  std::array<Slot, 2> hidden_slots;
  std::size_t hidden_count;
};

inline constexpr GhostUnlessFitted kStockSteeringGhost{Part::StWheel, car_object("fakeStWheel"), {car_object("NewRul")}, 1};
inline constexpr std::array<GhostUnlessFitted, 2> kStockSeatGhosts{{
    {Part::SeatDriver, car_object("fakeSeatDriver"), {car_object("NewSeat")}, 1},
    {Part::SeatTwo, car_object("fakeSeatTwo"), {car_object("NewSeatPas"), car_object("SeatTwo")}, 2},
}};
inline constexpr std::array<GhostUnlessFitted, 2> kNewSeatGhosts{{
    {Part::newSeat1, car_object("fakeNewSeat"), {car_object("SeatDriver"), car_object("NewSeat")}, 2},
    {Part::newSeat2, car_object("fakeNewSPas"), {car_object("SeatTwo"), car_object("NewSeatPas")}, 2},
}};
inline constexpr GhostUnlessFitted kNewSteeringGhost{Part::NewRul, car_object("fakeNewRul"), {car_object("StWheel")}, 1};

// Hidden whenever the bound player's hand is free.
inline constexpr std::array<Slot, 27> kAllGhosts{
    car_object("fakeWheel1"), car_object("fakeWheel2"), car_object("fakeWheel3"), car_object("fakeWheel4"),
    car_object("fakeDoor1"), car_object("fakeDoor2"), car_object("fakeDoor3"), car_object("fakeDoor4"),
    car_object("fakeKapot"), car_object("fakeBagajnik"), car_object("fakeEngine"), car_object("fakeStWheel"),
    car_object("fakeSeatDriver"), car_object("fakeSeatTwo"), car_object("fakeSeatRear"),
    car_object("fakeBamperF"), car_object("fakeBamperR"), car_object("fakeLeftLight"),
    car_object("fakeRightLight"), car_object("fakeZadFaraL"), car_object("fakeZadFaraR"),
    car_object("fakeBenz"), car_object("fakeNewSeat"), car_object("fakeNewSPas"), car_object("fakeNewRul"),
    car_object("BarrelFake"), car_object("NewSpoilerFake"),
};

// ---------------------------------------------------------------- the seat swap

// While the front seat is carried and the other model of its place is hidden, the seat's
// fitted model comes off and its fit handler takes the place of the place's sit handler.
struct SeatSwap {
  Part carried;
  Slot hidden;
  std::string_view removal;
  std::string_view take_out_handler;
  std::string_view sit_handler;
  std::string_view fit_handler;
};

inline constexpr std::array<SeatSwap, 4> kSeatSwaps{{
    {Part::newSeat1, car_object("SeatDriver"), "SeatDriverOff2", "PickSeatDriver2", seat_row(Seat::driver).sit_handler,
     fit_row(Part::newSeat1).fit_handler},
    {Part::SeatDriver, car_object("NewSeat"), "SeatDriverOff", "PickSeatDriver", seat_row(Seat::driver).sit_handler,
     fit_row(Part::SeatDriver).fit_handler},
    {Part::SeatTwo, car_object("NewSeatPas"), "SeatPasOff", "PickSeatTwo", seat_row(Seat::front_passenger).sit_handler,
     fit_row(Part::SeatTwo).fit_handler},
    {Part::newSeat2, car_object("SeatTwo"), "SeatPasOff2", "pickNewSPas", seat_row(Seat::front_passenger).sit_handler,
     fit_row(Part::newSeat2).fit_handler},
}};

// ---------------------------------------------------------------- the engine stand's flags

inline constexpr std::array<std::string_view, 14> kStandFlags{
    "engine1", "engine2", "engine3", "engine4", "engine5", "engine6", "engine7",
    "engine8", "engine9", "engine10", "engine11", "engine12", "engine13", "engine14",
};
// "EngineActive" waits for these (engine6 to engine14).
inline constexpr std::size_t kEngineReadyFrom = 5;

// ---------------------------------------------------------------- relay order

// The fit events the relay turns into install calls of the same name, in relay order.
struct RelayedEvent {
  Part part;
  std::string_view call;
};

constexpr Part part_of_fit_event(std::string_view event) {
  for (const PartRow& r : kPartTable)
    if (r.fit_event == event) return r.part;
  throw "not a fit event";
}

inline constexpr std::array<RelayedEvent, kCarInstallCalls.size()> kRelayOrder = [] {
  std::array<RelayedEvent, kCarInstallCalls.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {part_of_fit_event(kCarInstallCalls[i]), kCarInstallCalls[i]};
  return out;
}();

// ---------------------------------------------------------------- consistency

// A removal call of the car relay that clears exactly this part's fit event.
constexpr bool is_removal_of(std::string_view name, Part p) {
  for (const auto& r : kCarRemovalCalls)
    if (r.name == name) return r.clears == part_row(p).fit_event;
  return false;
}

constexpr bool is_install_call(std::string_view name) {
  for (auto c : kCarInstallCalls)
    if (c == name) return true;
  return false;
}

static_assert([] {
  for (const auto& c : kCarCorners) {
    if (!is_removal_of(c.stock_removal, c.stock) || !is_install_call(part_row(c.stock).fit_event)) return false;
    for (std::size_t s = 0; s < 2; ++s)
      if (!is_removal_of(c.new_removal[s], c.new_parts[s]) || !is_install_call(part_row(c.new_parts[s]).fit_event))
        return false;
  }
  for (const auto& p : kCarPairs)
    if ((!p.removal.empty() && !is_removal_of(p.removal, p.part)) || !is_install_call(part_row(p.part).fit_event))
      return false;
  for (const auto& p : kCarSteering)
    if (!is_removal_of(p.removal, p.part) || !is_install_call(part_row(p.part).fit_event)) return false;
  for (const auto& s : kSeatSwaps)
    if (!is_removal_of(s.removal, s.carried)) return false;
  return true;
}(), "the tables send the car relay's own install and removal calls, each for its own part");

}  // namespace game
