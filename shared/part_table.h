/*
 * Holds, for each loose car part, the strings and choices that finding, carrying, fitting and
 * dropping it depend on, so that code can work from a row instead of branching per part. The small
 * builders in `part_rows` assemble the rows at compile time, and a static assertion ties each
 * row's position to its `Part` value. Code that has a `Part` goes straight to the row through
 * `part_row`; code that has only a string uses the `find_part_by_...` functions, which scan the
 * table. Nothing here changes at run time, so flag values and object references have to live
 * elsewhere.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "shared/claim_calls.h"
#include "shared/drop_variants.h"
#include "shared/part.h"
#include "shared/vocabulary_types.h"

namespace game {

// When the car-interaction component looks a loose part up.
enum class FoundWhen : std::uint8_t { first_tick, every_tick_while_unset };

// An object through which the ray offers a pick handler, and the button it is bound to.
struct RayTarget {
  // One handler can be listed under both buttons: `PickSeatDriver` answers `action` on the tag
  // "LF" and `take_out` on the tag "SeatOld1Pick".
  Button button;
  Match match;
};

// Uses a fixed array with a count instead of a vector, because a constexpr table cannot keep heap
// storage.
struct PickHandler {
  // Compared letter for letter, and the rows mix "Pick..." with "pick..." and with names that have
  // neither, such as "WheelFL" and "LLightPick", so copy the spelling instead of deriving it from
  // the part.
  std::string_view handler;
  // Filled from the front; slots from `target_count` on are blank and carry no meaning.
  std::array<RayTarget, 2> target_slots{};
  std::uint8_t target_count = 0;

  // Stops at `target_count`, so loops never reach a blank slot. The span points into this object,
  // so the handler must outlive it; handlers inside `kPartTable` always do.
  constexpr std::span<const RayTarget> targets() const { return {target_slots.data(), target_count}; }
};

// One loose part: how it is found, its flags, and how it is taken and dropped.
struct PartRow {
  // Must equal the row's position in `kPartTable`, since `part_row` indexes by it without
  // searching.
  Part part;
  // Spelled the same as the `Part` enumerator in every row.
  std::string_view field;         // the loose-part field of `MissionComplite`
  // Often differs from the field name: `SeatDriver` is found by the tag "LF", `NewRul` by the
  // object name "RulNew". Only this entry is used by `find_part_by_tag` and `find_part_by_name`.
  Match found_by;
  // Only `engine` is looked up again on each tick while unset; the other rows use the first tick.
  FoundWhen found_when;
  // May differ from the field by case alone: the door field `DoorFL` has the carried flag
  // "doorFL", so mixing the two up is easy and gives a failed lookup, not a compile error.
  std::string_view carried_flag;  // set on the carrier's own client only
  // Has no fixed pattern: `wheel1` uses "FLwheelActive" and `newSeat1` uses "SeatNew1Active".
  std::string_view fit_event;     // one-shot notice that the part was fitted
  // Only `newSeat1` fills both slots: its `action` and `take_out` targets go to different
  // handlers, while the other seats that can be taken out serve both buttons with one handler.
  std::array<PickHandler, 2> pick_slots;
  std::uint8_t pick_count;
  // Does not follow from the part's name: `Benz` claims with `ClaimObjectWheel`, as the wheels and
  // `NewRul` do, while `ClaimBenz` belongs to `Detal01` to `Detal03`.
  ClaimCall claim;
  // Where this is used it holds the row's own `fit_event`, so that a notice left from an earlier
  // fitting does not outlast the pick. `Barrel` also lists "WorkBarrelActive" and so fills both
  // slots.
  std::array<std::string_view, 2> clear_slots;  // flags the pick also clears
  std::uint8_t clear_count;
  // Handler and call names are easy to confuse: for `kapot` the handler is "DropKapotPun" and the
  // call "dropKapot", while most rows put the "Pun" ending on the call.
  std::string_view drop_handler;
  // Because the receiver has the same name, changing this string means renaming the receiver too.
  std::string_view drop_call;     // remote call without arguments; also its receiver's name
  // Read it from the row, not from the kind of part: `IgnSys` has `B`, although the engine parts
  // listed just before it have `A`.
  DropVariant drop;

  // Leaves out the blank second slot, so for all rows but `newSeat1` the span has length 1. It
  // points into the row and is valid as long as the row is.
  constexpr std::span<const PickHandler> picks() const { return {pick_slots.data(), pick_count}; }
  // Empty for rows whose pick clears no extra flag, so callers can loop over it without a special
  // case.
  constexpr std::span<const std::string_view> clears() const { return {clear_slots.data(), clear_count}; }
};

namespace part_rows {

// This helper and the next two fix the button, so a row shows only the string and whether it is a
// tag or an object name.
constexpr RayTarget tag_target(std::string_view t) { return {Button::action, by_tag(t)}; }
constexpr RayTarget name_target(std::string_view t) { return {Button::action, by_name(t)}; }
// Used only by seat rows; there is no counterpart that matches by object name, because no row
// needs one.
constexpr RayTarget take_out_tag_target(std::string_view t) { return {Button::take_out, by_tag(t)}; }

// Copies the list into the fixed slots, since the list's own storage ends with the call. For
// "pickDetal01" with one target, slot 0 is filled, the count becomes 1 and `targets()` has length
// 1.
constexpr PickHandler pick(std::string_view handler, std::initializer_list<RayTarget> targets) {
  PickHandler p{handler};
  // A target past the second is skipped without an error, so enlarge `target_slots` before giving
  // a handler a third.
  for (const auto& t : targets)
    if (p.target_count < p.target_slots.size()) p.target_slots[p.target_count++] = t;
  return p;
}

// These short names are meant for the table below, which brings them in with a using-directive
// inside its lambda, so they do not spread into namespace `game`.
inline constexpr FoundWhen first = FoundWhen::first_tick;
inline constexpr FoundWhen every = FoundWhen::every_tick_while_unset;

// Lets a row give its handlers and flags as plain lists and works out the counts itself, so a
// count cannot disagree with its slots. Many parameters are string views, so two swapped strings
// still compile; check a new row argument by argument against this signature.
constexpr PartRow part(Part p, std::string_view field, Match found_by, FoundWhen when,
                       std::string_view carried, std::string_view fit_event,
                       std::initializer_list<PickHandler> picks, ClaimCall claim,
                       std::initializer_list<std::string_view> clears, std::string_view drop_handler,
                       std::string_view drop_call, DropVariant drop) {
  // The values go in by position, so a member added to or moved within `PartRow` needs the same
  // change here. The two `{}`, 0 pairs start the slots blank with a count of zero, ready for the
  // loops below.
  PartRow r{p, field, found_by, when, carried, fit_event, {}, 0, claim, {}, 0, drop_handler, drop_call, drop};
  // Order is kept, so the first handler listed is the first that `picks()` yields. A third would
  // be skipped without an error.
  for (const auto& h : picks)
    if (r.pick_count < r.pick_slots.size()) r.pick_slots[r.pick_count++] = h;
  // Same limit of two; `Barrel` already uses both slots, so a third flag there needs a larger
  // `clear_slots`.
  for (const auto& c : clears)
    if (r.clear_count < r.clear_slots.size()) r.clear_slots[r.clear_count++] = c;
  return r;
}

}  // namespace part_rows

// The part table, indexed by `Part`.
inline constexpr std::array<PartRow, kPartCount> kPartTable = [] {
  using namespace part_rows;
  // Rows stand in `Part` order. To read one, take `wheel1`: it is found by the tag "LeftWheel" at
  // the first tick, offered to "WheelFL" through that tag or the object name "FL", marked carried
  // by "wheelFL", claimed with `ClaimObjectWheel`, and dropped by "DropFL", which goes with the
  // remote call "DropWheelFake1". Its `{}` means the pick clears no other flag.
  return std::array<PartRow, kPartCount>{
    part(Part::wheel1, "wheel1", by_tag("LeftWheel"), first, "wheelFL", "FLwheelActive",
         {pick("WheelFL", {tag_target("LeftWheel"), name_target("FL")})},
         ClaimCall::ClaimObjectWheel, {}, "DropFL", "DropWheelFake1", DropVariant::D),
    part(Part::wheel2, "wheel2", by_tag("RightWheel"), first, "wheelFR", "FRwheelActive",
         {pick("WheelFR", {tag_target("RightWheel"), name_target("FR")})},
         ClaimCall::ClaimObjectWheel, {}, "DropFR", "DropWheelFake2", DropVariant::D),
    part(Part::wheel3, "wheel3", by_tag("BLWheel"), first, "wheelRL", "RLwheelActive",
         {pick("WheelRL", {tag_target("BLWheel"), name_target("RL")})},
         ClaimCall::ClaimObjectWheel, {}, "DropRL", "DropWheelFake3", DropVariant::D),
    part(Part::wheel4, "wheel4", by_tag("BRWheel"), first, "wheelRR", "RRwheelActive",
         {pick("WheelRR", {tag_target("BRWheel"), name_target("RR")})},
         ClaimCall::ClaimObjectWheel, {}, "DropRR", "DropWheelFake4", DropVariant::D),
    part(Part::NewWheel1FL, "NewWheel1FL", by_name("WheelNew1FL"), first, "NewWheel1FLBool", "NewWheel1FLActive",
         {pick("pickNewWheel1FL", {name_target("WheelNew1FL"), name_target("WheelNewFL1Fake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel1FL", "DropNewWheel1FLPun", DropVariant::E),
    part(Part::NewWheel1FR, "NewWheel1FR", by_name("WheelNew1FR"), first, "NewWheel1FRBool", "NewWheel1FRActive",
         {pick("pickNewWheel1FR", {name_target("WheelNew1FR"), name_target("WheelNewFR1Fake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel1FR", "DropNewWheel1FRPun", DropVariant::E),
    part(Part::NewWheel1RL, "NewWheel1RL", by_name("WheelNew1RL"), first, "NewWheel1RLBool", "NewWheel1RLActive",
         {pick("pickNewWheel1RL", {name_target("WheelNew1RL"), name_target("WheelNewRL1Fake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel1RL", "DropNewWheel1RLPun", DropVariant::E),
    part(Part::NewWheel1RR, "NewWheel1RR", by_name("WheelNew1RR"), first, "NewWheel1RRBool", "NewWheel1RRActive",
         {pick("pickNewWheel1RR", {name_target("WheelNew1RR"), name_target("WheelNewRR1Fake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel1RR", "DropNewWheel1RRPun", DropVariant::E),
    part(Part::NewWheel2FL, "NewWheel2FL", by_name("WheelNew2FL"), first, "NewWheel2FLBool", "NewWheel2FLActive",
         {pick("pickNewWheel2FL", {name_target("WheelNew2FL"), name_target("WheelNew2FLFake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel2FL", "DropNewWheel2FLPun", DropVariant::E),
    part(Part::NewWheel2FR, "NewWheel2FR", by_name("WheelNew2FR"), first, "NewWheel2FRBool", "NewWheel2FRActive",
         {pick("pickNewWheel2FR", {name_target("WheelNew2FR"), name_target("WheelNew2FRFake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel2FR", "DropNewWheel2FRPun", DropVariant::E),
    part(Part::NewWheel2RL, "NewWheel2RL", by_name("WheelNew2RL"), first, "NewWheel2RLBool", "NewWheel2RLActive",
         {pick("pickNewWheel2RL", {name_target("WheelNew2RL"), name_target("WheelNew2RLFake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel2RL", "DropNewWheel2RLPun", DropVariant::E),
    part(Part::NewWheel2RR, "NewWheel2RR", by_name("WheelNew2RR"), first, "NewWheel2RRBool", "NewWheel2RRActive",
         {pick("pickNewWheel2RR", {name_target("WheelNew2RR"), name_target("WheelNew2RRFake")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewWheel2RR", "DropNewWheel2RRPun", DropVariant::E),
    part(Part::DoorFL, "DoorFL", by_tag("DoorFL"), first, "doorFL", "doorFLActive",
         {pick("pickDoorFL", {tag_target("DoorFL")})},
         ClaimCall::ClaimObject, {}, "DropDfl", "DropDoorFL", DropVariant::C),
    part(Part::DoorFR, "DoorFR", by_tag("DoorFR"), first, "doorFR", "doorFRActive",
         {pick("pickDoorFR", {tag_target("DoorFR")})},
         ClaimCall::ClaimObject, {}, "DropDFR", "DropDoorFR", DropVariant::C),
    part(Part::DoorRL, "DoorRL", by_tag("DoorRL"), first, "doorRL", "doorRLActive",
         {pick("pickDoorRL", {tag_target("DoorRL")})},
         ClaimCall::ClaimObject, {}, "DropDRL", "DropDoorRL", DropVariant::C),
    part(Part::DoorRR, "DoorRR", by_tag("DoorRR"), first, "doorRR", "doorRRActive",
         {pick("pickDoorRR", {tag_target("DoorRR")})},
         ClaimCall::ClaimObject, {}, "DropDRR", "DropDoorRR", DropVariant::C),
    part(Part::kapot, "kapot", by_tag("kapot"), first, "kapotBool", "kapotActive",
         {pick("pickKapot", {tag_target("kapot")})},
         ClaimCall::ClaimObject, {}, "DropKapotPun", "dropKapot", DropVariant::C),
    part(Part::bagajnik, "bagajnik", by_tag("bagajnik"), first, "bagajnikBool", "bagajnikActive",
         {pick("pickBagajnik", {tag_target("bagajnik")})},
         ClaimCall::ClaimObject, {}, "DropBagajnik", "dropBagajnik", DropVariant::C),
    part(Part::czulindr, "czulindr", by_tag("Czulindr"), first, "czulindrBool", "czulindrActive",
         {pick("Czulindr", {tag_target("Czulindr"), name_target("CzulindrFake")})},
         ClaimCall::ClaimObject, {"czulindrActive"}, "DropCzulindr", "DropCzulindrPun", DropVariant::A),
    part(Part::Crunk, "Crunk", by_tag("Crunk"), first, "CrunkBool", "CrunkActive",
         {pick("PickCrunk", {tag_target("Crunk")})},
         ClaimCall::ClaimObject, {}, "DropCrunk", "DropCrunkPun", DropVariant::A),
    part(Part::Clutch, "Clutch", by_tag("Clutch"), first, "ClutchBool", "ClutchActive",
         {pick("PickClutch", {tag_target("Clutch")})},
         ClaimCall::ClaimObject, {}, "DropClutch", "DropClutchPun", DropVariant::A),
    part(Part::CylHead, "CylHead", by_tag("CylHead"), first, "CylHeadBool", "CylHeadActive",
         {pick("PickCylHead", {tag_target("CylHead")})},
         ClaimCall::ClaimObject, {}, "DropCylHead", "DropCylHeadPun", DropVariant::A),
    part(Part::CamVal, "CamVal", by_tag("CamVal"), first, "CamValBool", "CamValActive",
         {pick("PickCamVal", {tag_target("CamVal")})},
         ClaimCall::ClaimObject, {"CamValActive"}, "DropCamVal", "DropCamValPun", DropVariant::A),
    part(Part::Belt, "Belt", by_tag("Belt"), first, "BeltBool", "BeltActive",
         {pick("PickBelt", {tag_target("Belt")})},
         ClaimCall::ClaimObject, {}, "DropBelt", "DropBeltPun", DropVariant::A),
    part(Part::OilPan, "OilPan", by_tag("OilPan"), first, "OilPanBool", "OilPanActive",
         {pick("PickOilPan", {tag_target("OilPan")})},
         ClaimCall::ClaimObject, {}, "DropOil", "DropOilPan", DropVariant::A),
    part(Part::ValvesCover, "ValvesCover", by_tag("ValvesCover"), first, "ValvesCoverBool", "ValvesCoverActive",
         {pick("PickValvesCover", {tag_target("ValvesCover")})},
         ClaimCall::ClaimObject, {}, "DropValvesCover", "DropValvesCoverPan", DropVariant::A),
    part(Part::HeadCover, "HeadCover", by_tag("HeadCover"), first, "HeadCoverBool", "HeadCoverActive",
         {pick("PickHeadCover", {tag_target("HeadCover")})},
         ClaimCall::ClaimObject, {}, "DropHeadCover", "DropHeadCoverPan", DropVariant::A),
    part(Part::IntMan, "IntMan", by_tag("IntMan"), first, "IntManBool", "IntManActive",
         {pick("PickIntMan", {tag_target("IntMan")})},
         ClaimCall::ClaimObject, {}, "DropIntMan", "DropIntManPan", DropVariant::A),
    part(Part::ExMan, "ExMan", by_tag("ExMan"), first, "ExManBool", "ExManActive",
         {pick("PickExMan", {tag_target("ExMan")})},
         ClaimCall::ClaimObject, {}, "DropExMan", "DropExManPun", DropVariant::A),
    part(Part::Carbur, "Carbur", by_tag("Carbur"), first, "CarburBool", "CarburActive",
         {pick("PickCarbur", {tag_target("Carbur")})},
         ClaimCall::ClaimObject, {}, "DropCarbur", "DropCarburPun", DropVariant::A),
    part(Part::AirFilter, "AirFilter", by_tag("AirFilter"), first, "AirFilterBool", "AirFilterActive",
         {pick("PickAirFilter", {tag_target("AirFilter")})},
         ClaimCall::ClaimObject, {"AirFilterActive"}, "DropAirFilter", "DropAirFilterPun", DropVariant::A),
    part(Part::IgnSys, "IgnSys", by_tag("IgnSys"), first, "IgnSysBool", "IgnSysActive",
         {pick("PickIgnSys", {tag_target("IgnSys")})},
         ClaimCall::ClaimObject, {}, "DropIgnSys", "DropIgnSysPun", DropVariant::B),
    part(Part::Detal01, "Detal01", by_name("Detal01"), first, "Detal01Bool", "Detal01Active",
         {pick("pickDetal01", {name_target("Detal01")})},
         ClaimCall::ClaimBenz, {"Detal01Active"}, "DropNewDetal01", "DropNewDetal01Pun", DropVariant::A),
    part(Part::Detal02, "Detal02", by_name("Detal02"), first, "Detal02Bool", "Detal02Active",
         {pick("pickDetal02", {name_target("Detal02")})},
         ClaimCall::ClaimBenz, {"Detal02Active"}, "DropNewDetal02", "DropNewDetal02Pun", DropVariant::A),
    part(Part::Detal03, "Detal03", by_name("Detal03"), first, "Detal03Bool", "Detal03Active",
         {pick("pickDetal03", {name_target("Detal03")})},
         ClaimCall::ClaimBenz, {"Detal03Active"}, "DropNewDetal03", "DropNewDetal03Pun", DropVariant::A),
    part(Part::engine, "engine", by_tag("Engine"), every, "EngineBool", "EngineActive",
         {pick("PickEngine", {tag_target("Engine"), name_target("EngineCar")})},
         ClaimCall::ClaimObject, {"EngineActive"}, "DropEngine", "DropEnginePun", DropVariant::A),
    part(Part::StWheel, "StWheel", by_tag("SteeringWheel"), first, "StWheelBool", "StWheelActive",
         {pick("PickSteeringWheel", {tag_target("SteeringWheel"), name_target("06SteeringF")})},
         ClaimCall::ClaimObject, {}, "DropStWheel", "DropStWheelPun", DropVariant::B),
    part(Part::NewRul, "NewRul", by_name("RulNew"), first, "NewRulBool", "NewRulActive",
         {pick("pickNewRul", {name_target("RulNew"), name_target("RulNewF")})},
         ClaimCall::ClaimObjectWheel, {}, "DropNewRul", "DropNewRulPun", DropVariant::E),
    part(Part::SeatDriver, "SeatDriver", by_tag("LF"), first, "SeatDriverBool", "SeatDriverActive",
         {pick("PickSeatDriver", {tag_target("LF"), take_out_tag_target("SeatOld1Pick")})},
         ClaimCall::ClaimObject, {}, "DropSeatDriver", "DropSeatDriverPun", DropVariant::A),
    part(Part::SeatTwo, "SeatTwo", by_tag("SeatTwo"), first, "SeatTwoBool", "SeatTwoActive",
         {pick("PickSeatTwo", {tag_target("SeatTwo"), take_out_tag_target("Seat2Old")})},
         ClaimCall::ClaimObject, {}, "DropSeatTwo", "DropSeatTwoPun", DropVariant::A),
    part(Part::SeatRear, "SeatRear", by_tag("SeatRear"), first, "SeatRearBool", "SeatRearActive",
         {pick("PickSeatRear", {tag_target("SeatRear")})},
         ClaimCall::ClaimObject, {}, "DropSeatRear", "DropSeatRearPun", DropVariant::A),
    part(Part::newSeat1, "newSeat1", by_tag("NewSeat1"), first, "SeatNew1Bool", "SeatNew1Active",
         {pick("pickNewSeat1", {tag_target("NewSeat1")}), pick("PickSeatDriver2", {take_out_tag_target("SeatNew1Pick")})},
         ClaimCall::ClaimObjectBoxCollider, {}, "DropNewSeat", "DropNewSeatPun", DropVariant::F),
    part(Part::newSeat2, "newSeat2", by_tag("NewSeatPas1"), first, "SeatNew2Bool", "SeatNew2Active",
         {pick("pickNewSPas", {tag_target("NewSeatPas1"), take_out_tag_target("Seat2New")})},
         ClaimCall::ClaimObjectBoxCollider, {}, "DropNewSPas", "DropNewSPasPun", DropVariant::F),
    part(Part::BamperF, "BamperF", by_tag("BumperF"), first, "BamperFBool", "BamperFActive",
         {pick("PickBamperF", {tag_target("BumperF")})},
         ClaimCall::ClaimObject, {}, "DropBamperF", "DropBamperFPun", DropVariant::A),
    part(Part::BamperR, "BamperR", by_tag("BumperR"), first, "BamperRBool", "BamperRActive",
         {pick("PickBumperR", {tag_target("BumperR")})},
         ClaimCall::ClaimObject, {}, "DropBamperR", "DropBamperRPun", DropVariant::A),
    part(Part::LeftLight, "LeftLight", by_tag("LightLeft"), first, "LeftLightBool", "LeftLightActive",
         {pick("PickLightLeft", {tag_target("LightLeft")})},
         ClaimCall::ClaimObject, {}, "DropLightLeft", "DropLightLeftPun", DropVariant::A),
    part(Part::RightLight, "RightLight", by_tag("LightRight"), first, "RightLightBool", "RightLightActive",
         {pick("PickLightRight", {tag_target("LightRight")})},
         ClaimCall::ClaimObject, {}, "DropLightRight", "DropRightLeftPun", DropVariant::A),
    part(Part::ZadFaraL, "ZadFaraL", by_tag("LLightPick"), first, "ZadFaraLBool", "ZadFaraLActive",
         {pick("LLightPick", {tag_target("LLightPick")})},
         ClaimCall::ClaimObject, {}, "DropFaraL", "DropFaraLPun", DropVariant::A),
    part(Part::ZadFaraR, "ZadFaraR", by_tag("RLightPick"), first, "ZadFaraRBool", "ZadFaraRActive",
         {pick("RLightPick", {tag_target("RLightPick")})},
         ClaimCall::ClaimObject, {}, "DropFaraR", "DropFaraRPun", DropVariant::A),
    part(Part::NewSpoiler, "NewSpoiler", by_name("SpoilerSport"), first, "NewSpoilerBool", "NewSpoilerActive",
         {pick("pickSpoiler", {name_target("SpoilerSport")})},
         ClaimCall::ClaimObject, {"NewSpoilerActive"}, "DropNewSpoiler", "DropNewSpoilerPun", DropVariant::G),
    part(Part::Benz, "Benz", by_tag("benz1"), first, "BenzBool", "BenzActive",
         {pick("PickBenz", {tag_target("benz1"), tag_target("benz2")})},
         ClaimCall::ClaimObjectWheel, {"BenzActive"}, "DropBenz", "DropBenzPun", DropVariant::H),
    part(Part::Barrel, "Barrel", by_name("barrel"), first, "BarrelBool", "BarrelActive",
         {pick("pickBarrel", {name_target("barrel")})},
         ClaimCall::ClaimObject, {"WorkBarrelActive", "BarrelActive"}, "DropBarrel", "DropBarrelPun", DropVariant::G),
  };
}();

// Turns a misplaced row into a compile error. With the `Crunk` and `Clutch` rows swapped, position
// 19 would hold a part numbered 20 and the check would fail.
static_assert([] {
  // A forgotten row is caught as well: the rows after it move up one place, and the last element
  // is left value-initialised with part 0, which does not match index 51.
  for (std::size_t i = 0; i < kPartTable.size(); ++i)
    if (index_of(kPartTable[i].part) != i) return false;
  return true;
}(), "the part table is indexed by Part");

// Constant-time access with no range check: a `Part` made from a stored or received number must be
// tested against `kPartCount` first.
constexpr const PartRow& part_row(Part p) { return kPartTable[index_of(p)]; }

// Lookups by the strings other code meets; nullptr when nothing matches.
const PartRow* find_part_by_field(std::string_view field);
// Case matters: "doorFL" gives the row of `DoorFL`, while "DoorFL" gives nullptr.
const PartRow* find_part_by_carried_flag(std::string_view flag);
// Searches `fit_event` only, not the flags a pick clears, so "WorkBarrelActive" gives nullptr
// although the `Barrel` row lists it.
const PartRow* find_part_by_fit_event(std::string_view flag);
// Checks both handler slots of a row, so the result tells which part is meant but not which of its
// handlers matched.
const PartRow* find_part_by_pick_handler(std::string_view handler);
// For `OilPan` this takes "DropOil"; "DropOilPan" is its remote call and belongs to the next
// function.
const PartRow* find_part_by_drop_handler(std::string_view handler);
// For `bagajnik` the call "dropBagajnik" differs from the handler "DropBagajnik" only in its first
// letter, so passing one for the other gives nullptr.
const PartRow* find_part_by_drop_call(std::string_view call);
// The part whose loose part is found by this tag or this object name.
const PartRow* find_part_by_tag(std::string_view tag);
// Fails for a part that is looked up by tag, even if a ray target names one of its objects: "FL"
// gives nullptr, while "barrel" gives `Barrel`.
const PartRow* find_part_by_name(std::string_view name);

}  // namespace game
