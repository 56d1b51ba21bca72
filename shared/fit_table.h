/*
 * Says for each part where it is fitted, which handler and remote call carry out the fit, and how
 * the loose part is left. A second array, built from the table at compile time, turns a part into
 * its row number, and an assertion stops the build if a part is missing or listed twice. Code that
 * holds a part goes through that array; code that holds only a handler or call name uses the two
 * searches. The handler names also appear in the fit rows of the dispatch table, so a rename has
 * to be made in both.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/part.h"
#include "shared/vocabulary_types.h"

namespace game {

// Where a part's fit point sits: on the shared car, the car's engine slot, or the engine stand.
enum class FitSite : std::uint8_t { car, slot, stand };

// Where the loose part ends after its fit receiver.
enum class EndState : std::uint8_t {
  // Not tied to the fit site: the wheels and the engine end here, and so do six parts fitted at
  // the stand, among them CamVal and AirFilter.
  parked,        // at the world origin, active, physics running; can be carried again
  car,           // child of the shared car, hidden
  // The new tag keeps the part from matching a tag row of the dispatch table, as none asks for
  // "Untagged". Rows that match by name are not affected.
  car_untagged,  // as car, and tagged "Untagged"
  engine,        // child of the engine assembly, hidden, tagged "Untagged"
  // The two front doors end this way while the rear doors become children of the car, so do not
  // count on a fitted door having the car as its parent.
  hidden,        // unparented where it was released, hidden
  in_place,      // unparented where it was released, active; the car relay places it
};

// What the fit receiver does first to the part's collider.
enum class FitCollider : std::uint8_t { none, box_solid, mesh_solid, mesh_on };

// Which relay turns the fit event into the fitted model.
enum class Relay : std::uint8_t { car, stand };

// Parts can share a fit point: wheel1, NewWheel1FL and NewWheel2FL all use the tag LeftWheelCar. A
// match therefore does not identify a row, whereas the handler name does.
struct FitPoint {
  FitSite site;
  Match match;
};

struct FitRow {
  Part part;
  FitPoint point;
  std::string_view fit_handler;  // bound to the action button while the part is carried
  // Copy this name as it stands instead of building it from the handler: the endings vary, as in
  // WheelFLCar1, kapotCarPun and OilPanCollectPUN, and NewSpoilerCollect goes with
  // NewCollectSpoilerPUN. The call reaches its receiver by this string, so one changed letter
  // breaks the link.
  std::string_view fit_call;     // remote call to all clients; also its receiver's name
  // Without this removal the drop button would stay bound to releasing a part that is already
  // fitted.
  std::string_view drop_handler; // whose bindings the fit removes from the drop button
  EndState end;
  // Box for the wheels and mesh for the doors, so the value has to suit the kind of collider the
  // part carries. Barrel and NewSpoiler use mesh_on, and the remaining rows leave the collider
  // alone.
  FitCollider collider;
  bool sets_work_barrel;         // also sets `WorkBarrelActive`
  // Follows the site in the present rows: stand goes with the stand relay, car and slot with the
  // car relay. Nothing enforces this, so a new row has to state both correctly.
  Relay relay;
};

// The fit table, one row per part, in its own order.
inline constexpr std::array<FitRow, kPartCount> kFitTable{{
    FitRow{Part::wheel1, {FitSite::car, by_tag("LeftWheelCar")}, "WheelFLCar", "WheelFLCar1", "DropFL", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::wheel2, {FitSite::car, by_tag("RightWheelCar")}, "WheelFRCar", "WheelFRCar1", "DropFR", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::wheel3, {FitSite::car, by_tag("BLeftWheelCar")}, "WheelRLCar", "WheelRLCar1", "DropRL", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::wheel4, {FitSite::car, by_tag("BRightWheelCar")}, "WheelRRCar", "WheelRRCar1", "DropRR", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel1FL, {FitSite::car, by_tag("LeftWheelCar")}, "NewWheelFL1Car", "NewWheelFL1CarPun", "DropNewWheel1FL", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel1FR, {FitSite::car, by_tag("RightWheelCar")}, "NewWheelFR1Car", "NewWheelFR1CarPun", "DropNewWheel1FR", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel1RL, {FitSite::car, by_tag("BLeftWheelCar")}, "NewWheelRL1Car", "NewWheelRL1CarPun", "DropNewWheel1RL", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel1RR, {FitSite::car, by_tag("BRightWheelCar")}, "NewWheelRR1Car", "NewWheelRR1CarPun", "DropNewWheel1RR", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel2FL, {FitSite::car, by_tag("LeftWheelCar")}, "NewWheelFL2Car", "NewWheelFL2CarPun", "DropNewWheel2FL", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel2FR, {FitSite::car, by_tag("RightWheelCar")}, "NewWheelFR2Car", "NewWheelFR2CarPun", "DropNewWheel2FR", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel2RL, {FitSite::car, by_tag("BLeftWheelCar")}, "NewWheelRL2Car", "NewWheelRL2CarPun", "DropNewWheel2RL", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::NewWheel2RR, {FitSite::car, by_tag("BRightWheelCar")}, "NewWheelRR2Car", "NewWheelRR2CarPun", "DropNewWheel2RR", EndState::parked, FitCollider::box_solid, false, Relay::car},
    FitRow{Part::DoorFL, {FitSite::car, by_tag("Mission1")}, "DoorFLCar", "DoorFLCar1", "DropDfl", EndState::hidden, FitCollider::mesh_solid, false, Relay::car},
    FitRow{Part::DoorFR, {FitSite::car, by_tag("Mission2")}, "DoorFRCar", "DoorFRCar1", "DropDFR", EndState::hidden, FitCollider::mesh_solid, false, Relay::car},
    FitRow{Part::DoorRL, {FitSite::car, by_tag("Mission3")}, "DoorRLCar", "DoorRLCar1", "DropDRL", EndState::car, FitCollider::mesh_solid, false, Relay::car},
    FitRow{Part::DoorRR, {FitSite::car, by_tag("Mission4")}, "DoorRRCar", "DoorRRCar1", "DropDRR", EndState::car, FitCollider::mesh_solid, false, Relay::car},
    FitRow{Part::kapot, {FitSite::car, by_tag("kapotfake")}, "kapotCar", "kapotCarPun", "DropKapotPun", EndState::car, FitCollider::none, false, Relay::car},
    FitRow{Part::bagajnik, {FitSite::car, by_tag("bagajnikFake")}, "bagajnikCar", "bagajnikCarPun", "DropBagajnik", EndState::car, FitCollider::none, false, Relay::car},
    FitRow{Part::czulindr, {FitSite::stand, by_tag("czulGame")}, "czulindrCollect", "czulindrCarPun", "DropCzulindr", EndState::parked, FitCollider::none, false, Relay::stand},
    FitRow{Part::Crunk, {FitSite::stand, by_tag("crunkk")}, "CrunkCollect", "CrunkCollectPun", "DropCrunk", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::Clutch, {FitSite::stand, by_tag("Clutch2")}, "ClutchCollect", "ClutchCollectPun", "DropClutch", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::CylHead, {FitSite::stand, by_tag("CylHead2")}, "CylHeadCollect", "CylHeadCollectPun", "DropCylHead", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::CamVal, {FitSite::stand, by_tag("CamVal2")}, "CamValCollect", "CamValCollectPun", "DropCamVal", EndState::parked, FitCollider::none, false, Relay::stand},
    FitRow{Part::Belt, {FitSite::stand, by_tag("Belt2")}, "BeltCollect", "BeltCollectPun", "DropBelt", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::OilPan, {FitSite::stand, by_tag("OilPan2")}, "OilPanCollect", "OilPanCollectPUN", "DropOil", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::ValvesCover, {FitSite::stand, by_tag("ValvesCover2")}, "ValvesCoverCollect", "ValvesCoverCollectPUN", "DropValvesCover", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::HeadCover, {FitSite::stand, by_tag("HeadCover2")}, "HeadCoverCollect", "HeadCoverCollectPUN", "DropHeadCover", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::IntMan, {FitSite::stand, by_tag("IntMan2")}, "IntManCollect", "IntManCollectPUN", "DropIntMan", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::ExMan, {FitSite::stand, by_tag("ExMan2")}, "ExManCollect", "ExManCollectPUN", "DropExMan", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::Carbur, {FitSite::stand, by_tag("Carbur2")}, "CarburCollect", "CarburCollectPUN", "DropCarbur", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::AirFilter, {FitSite::stand, by_tag("AirFilter2")}, "AirFilterCollect", "AirFilterCollectPUN", "DropAirFilter", EndState::parked, FitCollider::none, false, Relay::stand},
    FitRow{Part::IgnSys, {FitSite::stand, by_tag("IgnSys2")}, "IgnSysCollect", "IgnSysCollectPUN", "DropIgnSys", EndState::engine, FitCollider::none, false, Relay::stand},
    FitRow{Part::Detal01, {FitSite::stand, by_name("NewCompressor")}, "Collect01Detal", "Collect01DetalPUN", "DropNewDetal01", EndState::parked, FitCollider::none, false, Relay::stand},
    FitRow{Part::Detal02, {FitSite::stand, by_name("NewCam")}, "Collect02Detal", "Collect02DetalPUN", "DropNewDetal02", EndState::parked, FitCollider::none, false, Relay::stand},
    FitRow{Part::Detal03, {FitSite::stand, by_name("NewCzulindr")}, "Collect03Detal", "Collect03DetalPUN", "DropNewDetal03", EndState::parked, FitCollider::none, false, Relay::stand},
    FitRow{Part::engine, {FitSite::slot, by_tag("PickEngine")}, "DownEngine", "DownEnginePUN", "DropEngine", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::StWheel, {FitSite::car, by_tag("StWheel2")}, "StWheelCollect", "StWheelCollectPUN", "DropStWheel", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::NewRul, {FitSite::car, by_name("RulNewFake")}, "PickNewRulCollect", "PickNewRulCollectPUN", "DropNewRul", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::SeatDriver, {FitSite::car, by_tag("LFake")}, "SeatDriverCollect", "SeatDriverCollectPUN", "DropSeatDriver", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::SeatTwo, {FitSite::car, by_tag("SeatTwoFake")}, "SeatTwoCollect", "SeatTwoCollectPUN", "DropSeatTwo", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::newSeat1, {FitSite::car, by_tag("NewSeatFake1")}, "SeatNew1Collect", "SeatNew1CollectPUN", "DropNewSeat", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::newSeat2, {FitSite::car, by_tag("NewSeatPas2")}, "SeatNew2Collect", "SeatNew2CollectPUN", "DropNewSPas", EndState::parked, FitCollider::none, false, Relay::car},
    FitRow{Part::SeatRear, {FitSite::car, by_tag("SeatRear2")}, "SeatRearCollect", "SeatRearCollectPUN", "DropSeatRear", EndState::car, FitCollider::none, false, Relay::car},
    FitRow{Part::BamperF, {FitSite::car, by_tag("BumerF2")}, "BamperFCollect", "BamperFCollectPUN", "DropBamperF", EndState::car_untagged, FitCollider::none, false, Relay::car},
    FitRow{Part::BamperR, {FitSite::car, by_tag("BumperR2")}, "BamperRCollect", "BamperRCollectPUN", "DropBamperR", EndState::car_untagged, FitCollider::none, false, Relay::car},
    FitRow{Part::LeftLight, {FitSite::car, by_tag("LightLeft2")}, "LeftLightCollect", "LeftLightCollectPUN", "DropLightLeft", EndState::car_untagged, FitCollider::none, false, Relay::car},
    FitRow{Part::RightLight, {FitSite::car, by_tag("LightRight2")}, "RightLightCollect", "RightLightCollectPUN", "DropLightRight", EndState::car_untagged, FitCollider::none, false, Relay::car},
    FitRow{Part::ZadFaraL, {FitSite::car, by_tag("LeftLFake")}, "ZadFaraCollect", "ZadFaraCollectPUN", "DropFaraL", EndState::car_untagged, FitCollider::none, false, Relay::car},
    FitRow{Part::ZadFaraR, {FitSite::car, by_tag("RightLFake")}, "ZadFaraRCollect", "ZadFaraRCollectPUN", "DropFaraR", EndState::car_untagged, FitCollider::none, false, Relay::car},
    FitRow{Part::Benz, {FitSite::car, by_tag("FUSE")}, "BenzCollect", "BenzCollectPUN", "DropBenz", EndState::in_place, FitCollider::none, false, Relay::car},
    FitRow{Part::Barrel, {FitSite::car, by_name("barrelFake")}, "CollectBarrel", "CollectBarrelPUN", "DropBarrel", EndState::in_place, FitCollider::mesh_on, true, Relay::car},
    FitRow{Part::NewSpoiler, {FitSite::car, by_name("SpoilerSportFake")}, "NewSpoilerCollect", "NewCollectSpoilerPUN", "DropNewSpoiler", EndState::parked, FitCollider::mesh_on, false, Relay::car},
}};

// Row of each part in the fit table; every part has exactly one (checked below).
inline constexpr std::array<std::uint8_t, kPartCount> kFitRowOfPart = [] {
  std::array<std::uint8_t, kPartCount> at{};
  // Zero cannot mark a part as missing, because it is the real row number of wheel1. The value
  // 0xff can, as the 52 rows use only 0 to 51, and it stays free up to 255 rows.
  at.fill(0xff);
  // Turns the table round, with the part as index and the row number as value, so rows may stand
  // in any order. The engine's row is at index 35, so its entry becomes 35. A part listed twice
  // would keep the later number.
  for (std::size_t i = 0; i < kFitTable.size(); ++i) at[index_of(kFitTable[i].part)] = static_cast<std::uint8_t>(i);
  return at;
}();

// Looking for gaps is enough to rule out duplicates too. The table has as many rows as there are
// parts, so if one part had two rows, another would have none and its entry would still be 0xff.
static_assert([] {
  for (auto i : kFitRowOfPart)
    if (i == 0xff) return false;
  return true;
}(), "every part needs exactly one fit row");

// Needs two array reads and no search: for the engine the first gives 35 and the second the row at
// that index. The part's index must be below kPartCount, since neither read checks its range. The
// reference is to the table itself and stays valid for the whole program.
constexpr const FitRow& fit_row(Part p) { return kFitTable[kFitRowOfPart[index_of(p)]]; }

// Lookups by the strings other code meets; nullptr when nothing matches.
const FitRow* find_fit_by_handler(std::string_view handler);
// Takes the remote call's name, which differs from the handler's name in every row: wheel1 has
// WheelFLCar as its handler and WheelFLCar1 as its call. Unlike fit_row, the result has to be
// tested before use.
const FitRow* find_fit_by_call(std::string_view call);

}  // namespace game
