/*
 * Describes, as compile-time data, what the buttons do for the object under the interaction ray.
 * One builder function per row kind turns a match, handler names and texts into uniform rows, and
 * the table lists them in test order. A caller passes the object's tag and name to the lookup,
 * gets a pointer to the first matching row, and reads the fallback, bindings, label and prompts
 * from it. Handlers, flags and fields are held as strings, so they must agree letter for letter
 * with the names used elsewhere.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "shared/vocabulary_types.h"

namespace game {

// The row kinds fix a row's condition, what it binds and the action-button prompt.
enum class RowKind : std::uint8_t { take, fit, front_seat, rear_seat, handle };

// One handler a row binds. `flag` is the condition beyond the row kind's own: for a fit pair
// the carried flag that must be set, for a handle row's close handler the door's open flag.
struct DispatchBinding {
  Button button;
  // Empty when nothing beyond the row kind's condition applies, as in take and seat rows and for
  // the open handler of a handle row. Test for empty before using it as a flag name.
  std::string_view flag;
  std::string_view handler;
};

// A field the row sets from a lookup by tag, before anything else, while it is unset.
struct Fallback {
  std::string_view field;
  std::string_view tag;

  // Looks at the field name alone, so a default-made Fallback counts as empty.
  constexpr bool empty() const { return field.empty(); }
};

// What the row writes on the part-name label; an unwritten label is left untouched.
struct RowLabel {
  // Separates two cases the texts cannot tell apart: row 105 has this set with empty texts, which
  // blanks the label, while row 1 has it unset, which keeps whatever the label showed before.
  bool written;
  Text text;
};

struct DispatchRow {
  // Written by hand in each table line and not read by the lookup, which goes by array position.
  // Keep the two in step: index 0 holds number 1 and index 124 holds number 125.
  int number;  // position in the test order, from 1
  Match match;
  RowKind kind;
  // Slots are filled from the front, and those past binding_count hold no handler name. Three is
  // what the widest rows need: rows 80 to 83 each accept three different wheels at one place.
  std::array<DispatchBinding, 3> binding_slots;
  std::uint8_t binding_count;
  Fallback fallback;
  RowLabel label;
  Text open_prompt;   // handle rows: the prompt written with the open handler
  Text close_prompt;  // handle rows: the prompt that replaces it when the close handler is bound

  // Gives only the slots in use, so a loop over a table row never meets an empty handler: row 80
  // yields three bindings, row 3 yields one. The span points into this row and must not outlive
  // it, which matters for a copy held in a local variable but not for rows of the table.
  constexpr std::span<const DispatchBinding> bindings() const { return {binding_slots.data(), binding_count}; }
};

namespace dispatch_rows {

// One part that a fit point accepts. A point that takes several parts lists a pair for each, so
// the carried part selects the handler: in row 80, wheelFL leads to WheelFLCar and NewWheel2FLBool
// to NewWheelFL2Car.
struct FitPair {
  std::string_view carried_flag;
  std::string_view handler;
};

inline constexpr RowLabel untouched{false, {}};
// The Russian text comes first. Both arguments have the same type, so a swapped pair would compile
// and show the wrong language.
constexpr RowLabel said(std::string_view ru, std::string_view en) { return {true, {ru, en}}; }
constexpr Fallback fallback(std::string_view field, std::string_view tag) { return {field, tag}; }

// Builds a row with a single handler on the action button and no extra flag. The fallback is empty
// unless given; in the table only row 23 passes one, so that StWheel can be set from the tag
// SteeringWheel.
constexpr DispatchRow take(int n, Match m, std::string_view handler, RowLabel label, Fallback fb = {}) {
  return {n, m, RowKind::take, {{{Button::action, {}, handler}}}, 1, fb, label, {}, {}};
}

// Has the same shape as a take row without a fallback. The kind alone tells the two apart, and
// with it the condition and prompt that apply.
constexpr DispatchRow rear_seat(int n, Match m, std::string_view handler, RowLabel label) {
  return {n, m, RowKind::rear_seat, {{{Button::action, {}, handler}}}, 1, {}, label, {}, {}};
}

// Binds two handlers to different buttons, so one object offers both sitting down and removing the
// seat: row 1 has PickUp on action and PickSeatDriver on take_out. The fallback has no default
// here, so each front seat row must name the field it fills.
constexpr DispatchRow front_seat(int n, Match m, std::string_view sit, std::string_view take_out, Fallback fb) {
  return {n, m, RowKind::front_seat, {{{Button::action, {}, sit}, {Button::take_out, {}, take_out}}}, 2, fb,
          untouched, {}, {}};
}

// Puts both handlers on the action button, with only the second under a flag. Row 78 binds
// OpenKapot without a flag and CloseKapot under kapotisOpen. The three names after the match are
// all plain strings, so the compiler cannot catch a wrong order: open handler, flag, close
// handler.
constexpr DispatchRow handle(int n, Match m, std::string_view open, std::string_view open_flag,
                             std::string_view close, RowLabel label, Fallback fb, Text open_prompt,
                             Text close_prompt) {
  // Open stays in the first slot because the close prompt replaces the open one. Working through
  // the bindings in reverse would leave the open prompt showing on something already open.
  return {n, m, RowKind::handle, {{{Button::action, {}, open}, {Button::action, open_flag, close}}}, 2, fb,
          label, open_prompt, close_prompt};
}

// Builds a row with one binding per pair, in the order listed, so binding_count ends at 3 for row
// 80 and at 1 for row 84. An empty list would give a row that still matches its target, and so
// ends the search, but binds nothing.
constexpr DispatchRow fit(int n, Match m, std::initializer_list<FitPair> pairs, RowLabel label) {
  DispatchRow r{n, m, RowKind::fit, {}, 0, {}, label, {}, {}};
  // The first pair goes to slot 0 and raises the count to 1, the third goes to slot 2 and raises
  // it to 3. The size test keeps writes inside the array; a fourth pair would be left out without
  // an error, so enlarge binding_slots before listing four.
  for (const auto& p : pairs)
    if (r.binding_count < r.binding_slots.size())
      r.binding_slots[r.binding_count++] = {Button::action, p.carried_flag, p.handler};
  return r;
}

}  // namespace dispatch_rows

// Has to equal the number of rows below, so change it together with the table. A row too many does
// not compile, while a missing one could leave a blank row of number 0 at the end.
inline constexpr std::size_t kDispatchRowCount = 125;

// The rows the interaction ray's target is tested against, in test order; the first match wins.
inline constexpr std::array<DispatchRow, kDispatchRowCount> kDispatchTable = [] {
  using namespace dispatch_rows;
  // Order matters where one object can satisfy two rows. An object named 06SteeringF and tagged
  // SteeringWheel would satisfy rows 23 and 44; both bind PickSteeringWheel with the same label,
  // but only row 23 carries the fallback for StWheel, so it has to come first. For an object
  // tagged LeftWheel and named FL, row 46 wins over row 47 with the same result. Place a new row
  // ahead of any other that could also match its target, and renumber the rows after it.
  return std::array<DispatchRow, kDispatchRowCount>{
    front_seat(1, by_tag("SeatOld1Pick"), "PickUp", "PickSeatDriver", fallback("SeatDriver", "LF")),
    front_seat(2, by_tag("SeatNew1Pick"), "PickUp", "PickSeatDriver2", fallback("newSeat1", "NewSeat1")),
    take(3, by_tag("NewSeat1"), "pickNewSeat1", said("Сиденье", "Seat")),
    take(4, by_tag("NewSeatPas1"), "pickNewSPas", said("Сиденье", "Seat")),
    take(5, by_name("WheelNew1FL"), "pickNewWheel1FL", said("FL колесо", "FL wheel")),
    take(6, by_name("WheelNew1FR"), "pickNewWheel1FR", said("FR колесо", "FR wheel")),
    take(7, by_name("WheelNew1RL"), "pickNewWheel1RL", said("RL колесо", "RL wheel")),
    take(8, by_name("WheelNew1RR"), "pickNewWheel1RR", said("RR колесо", "RR wheel")),
    take(9, by_name("WheelNew2FL"), "pickNewWheel2FL", said("FL колесо", "FL wheel")),
    take(10, by_name("WheelNew2FR"), "pickNewWheel2FR", said("FR колесо", "FR wheel")),
    take(11, by_name("WheelNew2RL"), "pickNewWheel2RL", said("RL колесо", "RL wheel")),
    take(12, by_name("WheelNew2RR"), "pickNewWheel2RR", said("RR колесо", "RR wheel")),
    take(13, by_name("Detal01"), "pickDetal01", said("Компрессор", "Compressor")),
    take(14, by_name("Detal02"), "pickDetal02", said("Распредвал спорт", "Camshaft Sport")),
    take(15, by_name("Detal03"), "pickDetal03", said("Поршни спорт", "Pistons Sport")),
    take(16, by_name("SpoilerSport"), "pickSpoiler", said("Спойлер спорт", "Spoiler Sport")),
    take(17, by_name("barrel"), "pickBarrel", said("Бочка", "Barrel")),
    take(18, by_tag("DoorFL"), "pickDoorFL", said("Пердняя левая дверь", "Front left door")),
    take(19, by_tag("DoorFR"), "pickDoorFR", said("Пердняя правая дверь", "Front right door")),
    take(20, by_tag("DoorRL"), "pickDoorRL", said("Задняя левая дверь", "Rear left door")),
    take(21, by_tag("DoorRR"), "pickDoorRR", said("Задняя правая дверь", "Rear right door")),
    take(22, by_name("RulNew"), "pickNewRul", said("Руль", "Steering wheel")),
    take(23, by_name("06SteeringF"), "PickSteeringWheel", said("Руль", "Steering wheel"), fallback("StWheel", "SteeringWheel")),
    take(24, by_name("RulNewF"), "pickNewRul", said("Руль", "Steering wheel")),
    take(25, by_tag("kapot"), "pickKapot", said("Капот", "The hood")),
    take(26, by_tag("bagajnik"), "pickBagajnik", said("Багажник", "The trunk")),
    take(27, by_tag("Czulindr"), "Czulindr", said("Поршни", "Pistons")),
    take(28, by_name("CzulindrFake"), "Czulindr", said("Поршни", "Pistons")),
    take(29, by_tag("Crunk"), "PickCrunk", said("Коленвал", "Crankshaft")),
    take(30, by_tag("CylHead"), "PickCylHead", said("Крышка цилиндра", "Cylinder head")),
    take(31, by_tag("LLightPick"), "LLightPick", said("Задний левый фонарь", "Left rear light")),
    take(32, by_tag("RLightPick"), "RLightPick", said("Задний правый фонарь", "Right rear light")),
    take(33, by_tag("Belt"), "PickBelt", said("Ремень ГРМ", "Timing belt")),
    take(34, by_tag("OilPan"), "PickOilPan", said("Поддон двигателя", "Oil pan")),
    take(35, by_tag("ExMan"), "PickExMan", said("Выхлопной коллектор", "Exhaust manifold")),
    take(36, by_tag("Carbur"), "PickCarbur", said("Карбюратор", "Carburetor")),
    take(37, by_tag("SeatTwo"), "PickSeatTwo", said("Сиденье", "Seat")),
    take(38, by_tag("SeatRear"), "PickSeatRear", said("Сиденье", "Seat")),
    take(39, by_tag("benz1"), "PickBenz", said("Канистра", "Canister")),
    take(40, by_tag("benz2"), "PickBenz", said("Канистра", "Canister")),
    take(41, by_tag("LightLeft"), "PickLightLeft", said("Фары", "Lights")),
    take(42, by_tag("LightRight"), "PickLightRight", said("Фары", "Lights")),
    take(43, by_tag("BumperR"), "PickBumperR", said("Бампер задний", "Rear bumper")),
    take(44, by_tag("SteeringWheel"), "PickSteeringWheel", said("Руль", "Steering wheel")),
    take(45, by_tag("LF"), "PickSeatDriver", said("Сиденье", "Seat driver")),
    take(46, by_tag("LeftWheel"), "WheelFL", said("FL колесо", "FL wheel")),
    take(47, by_name("FL"), "WheelFL", said("FL колесо", "FL wheel")),
    take(48, by_name("FR"), "WheelFR", said("FR колесо", "FR wheel")),
    take(49, by_name("RL"), "WheelRL", said("RL колесо", "RL wheel")),
    take(50, by_name("RR"), "WheelRR", said("RR колесо", "RR wheel")),
    take(51, by_name("WheelNewFL1Fake"), "pickNewWheel1FL", said("FL колесо", "FL wheel")),
    take(52, by_name("WheelNewFR1Fake"), "pickNewWheel1FR", said("FR колесо", "FR wheel")),
    take(53, by_name("WheelNewRL1Fake"), "pickNewWheel1RL", said("RL колесо", "RL wheel")),
    take(54, by_name("WheelNewRR1Fake"), "pickNewWheel1RR", said("RR колесо", "RR wheel")),
    take(55, by_name("WheelNew2FLFake"), "pickNewWheel2FL", said("FL колесо", "FL wheel")),
    take(56, by_name("WheelNew2FRFake"), "pickNewWheel2FR", said("FR колесо", "FR wheel")),
    take(57, by_name("WheelNew2RLFake"), "pickNewWheel2RL", said("RL колесо", "RL wheel")),
    take(58, by_name("WheelNew2RRFake"), "pickNewWheel2RR", said("RR колесо", "RR wheel")),
    take(59, by_tag("RightWheel"), "WheelFR", said("FR колесо", "FR wheel")),
    take(60, by_tag("BLWheel"), "WheelRL", said("RL колесо", "RL wheel")),
    take(61, by_tag("BRWheel"), "WheelRR", said("RR колесо", "RR wheel")),
    take(62, by_tag("Engine"), "PickEngine", said("Двигатель", "Engine")),
    take(63, by_tag("Clutch"), "PickClutch", said("Сцепление", "Clutch")),
    take(64, by_name("EngineCar"), "PickEngine", said("Двигатель", "Engine")),
    take(65, by_tag("CamVal"), "PickCamVal", said("Распредвал", "Camshaft stock")),
    take(66, by_tag("ValvesCover"), "PickValvesCover", said("Крышка клапанов", "Valves cover")),
    take(67, by_tag("HeadCover"), "PickHeadCover", said("Крышка головки блока цилиндров", "Cylinder head cover")),
    take(68, by_tag("IntMan"), "PickIntMan", said("Впускной коллектор", "Intake manifold")),
    take(69, by_tag("AirFilter"), "PickAirFilter", said("Воздушный фильтр", "Air filter")),
    take(70, by_tag("IgnSys"), "PickIgnSys", said("Система зажигания", "Ignition system")),
    front_seat(71, by_tag("Seat2Old"), "SeatPasajr", "PickSeatTwo", fallback("SeatTwo", "SeatTwo")),
    front_seat(72, by_tag("Seat2New"), "SeatPasajr", "pickNewSPas", fallback("newSeat2", "NewSeatPas1")),
    take(73, by_tag("BumperF"), "PickBamperF", said("Бампер передний", "Front bumper")),
    handle(74, by_tag("textZapas1"), "OpenLFDoor", "DoorLFisOpen", "CloseLFDoor", said("Пердняя правая дверь", "Front right door"), fallback("DoorCarLF", "textZapas1"),
           {"Открыть дверь", "Open the door"}, {"Закрыть дверь", "Close the door"}),
    handle(75, by_tag("textZapas2"), "OpenLRDoor", "DoorLRisOpen", "CloseLRDoor", said("Пердняя левая дверь", "Front left door"), fallback("DoorCarLR", "textZapas2"),
           {"Открыть дверь", "Open the door"}, {"Закрыть дверь", "Close the door"}),
    handle(76, by_tag("textZapas3"), "OpenRLDoor", "DoorRLisOpen", "CloseRLDoor", said("Задняя левая дверь", "Rear left door"), fallback("DoorCarRL", "textZapas3"),
           {"Открыть дверь", "Open the door"}, {"Закрыть дверь", "Close the door"}),
    handle(77, by_tag("textZapas4"), "OpenRRDoor", "DoorRRisOpen", "CloseRRDoor", said("Задняя правая дверь", "Rear right door"), fallback("DoorCarRR", "textZapas4"),
           {"Открыть дверь", "Open the door"}, {"Закрыть дверь", "Close the door"}),
    handle(78, by_tag("kapot2"), "OpenKapot", "kapotisOpen", "CloseKapot", said("Капот", "The hood"), fallback("kapot2", "kapot2"),
           {"Открыть капот", "Open the hood"}, {"Закрыть капот", "Close the hood"}),
    handle(79, by_tag("bagajnikOrig"), "OpenBagajnikDoor", "bagajnikisOpen", "CloseBagajnikDoor", said("Багажник", "Trunk"), fallback("bagajnik2", "bagajnikOrig"),
           {"Открыть багажник", "Open trunk"}, {"Закрыть багажник", "Close trunk"}),
    fit(80, by_tag("LeftWheelCar"), {{"wheelFL", "WheelFLCar"}, {"NewWheel1FLBool", "NewWheelFL1Car"}, {"NewWheel2FLBool", "NewWheelFL2Car"}}, said("FL колесо", "FL wheel")),
    fit(81, by_tag("RightWheelCar"), {{"wheelFR", "WheelFRCar"}, {"NewWheel1FRBool", "NewWheelFR1Car"}, {"NewWheel2FRBool", "NewWheelFR2Car"}}, said("FR колесо", "FR wheel")),
    fit(82, by_tag("BLeftWheelCar"), {{"wheelRL", "WheelRLCar"}, {"NewWheel1RLBool", "NewWheelRL1Car"}, {"NewWheel2RLBool", "NewWheelRL2Car"}}, said("RL колесо", "RL wheel")),
    fit(83, by_tag("BRightWheelCar"), {{"wheelRR", "WheelRRCar"}, {"NewWheel1RRBool", "NewWheelRR1Car"}, {"NewWheel2RRBool", "NewWheelRR2Car"}}, said("RR колесо", "RR wheel")),
    fit(84, by_tag("Mission1"), {{"doorFL", "DoorFLCar"}}, said("Передняя левая дверь", "Front left door")),
    fit(85, by_tag("Mission2"), {{"doorFR", "DoorFRCar"}}, said("Передняя правая дверь", "Front right door")),
    fit(86, by_tag("Mission3"), {{"doorRL", "DoorRLCar"}}, said("Задняя левая дверь", "Rear left door")),
    fit(87, by_tag("Mission4"), {{"doorRR", "DoorRRCar"}}, said("Задняя правая дверь", "Rear right door")),
    fit(88, by_tag("kapotfake"), {{"kapotBool", "kapotCar"}}, said("Капот", "Hood")),
    fit(89, by_tag("bagajnikFake"), {{"bagajnikBool", "bagajnikCar"}}, said("Багажник", "Trunk")),
    fit(90, by_tag("czulGame"), {{"czulindrBool", "czulindrCollect"}}, said("Двигатель", "Engine")),
    fit(91, by_tag("crunkk"), {{"CrunkBool", "CrunkCollect"}}, said("Двигатель", "Engine")),
    fit(92, by_tag("Clutch2"), {{"ClutchBool", "ClutchCollect"}}, said("Двигатель", "Engine")),
    fit(93, by_tag("CylHead2"), {{"CylHeadBool", "CylHeadCollect"}}, said("Двигатель", "Engine")),
    fit(94, by_tag("CamVal2"), {{"CamValBool", "CamValCollect"}}, said("Двигатель", "Engine")),
    fit(95, by_tag("Belt2"), {{"BeltBool", "BeltCollect"}}, said("Двигатель", "Engine")),
    fit(96, by_tag("OilPan2"), {{"OilPanBool", "OilPanCollect"}}, said("Двигатель", "Engine")),
    fit(97, by_tag("ValvesCover2"), {{"ValvesCoverBool", "ValvesCoverCollect"}}, said("Двигатель", "Engine")),
    fit(98, by_tag("HeadCover2"), {{"HeadCoverBool", "HeadCoverCollect"}}, said("Двигатель", "Engine")),
    fit(99, by_tag("IntMan2"), {{"IntManBool", "IntManCollect"}}, said("Двигатель", "Engine")),
    fit(100, by_tag("ExMan2"), {{"ExManBool", "ExManCollect"}}, said("Двигатель", "Engine")),
    fit(101, by_tag("Carbur2"), {{"CarburBool", "CarburCollect"}}, said("Двигатель", "Engine")),
    fit(102, by_tag("AirFilter2"), {{"AirFilterBool", "AirFilterCollect"}}, said("Двигатель", "Engine")),
    fit(103, by_tag("IgnSys2"), {{"IgnSysBool", "IgnSysCollect"}}, said("Двигатель", "Engine")),
    fit(104, by_tag("PickEngine"), {{"EngineBool", "DownEngine"}}, said("Двигатель", "Engine")),
    fit(105, by_tag("StWheel2"), {{"StWheelBool", "StWheelCollect"}}, said("", "")),
    fit(106, by_tag("LFake"), {{"SeatDriverBool", "SeatDriverCollect"}}, said("", "")),
    fit(107, by_tag("SeatTwoFake"), {{"SeatTwoBool", "SeatTwoCollect"}}, said("", "")),
    rear_seat(108, by_tag("ZadPass1"), "ZadPass1", said("", "")),
    rear_seat(109, by_tag("ZadPass2"), "ZadPass2", said("", "")),
    fit(110, by_tag("SeatRear2"), {{"SeatRearBool", "SeatRearCollect"}}, said("", "")),
    fit(111, by_tag("BumerF2"), {{"BamperFBool", "BamperFCollect"}}, said("", "")),
    fit(112, by_tag("BumperR2"), {{"BamperRBool", "BamperRCollect"}}, said("", "")),
    fit(113, by_tag("LightLeft2"), {{"LeftLightBool", "LeftLightCollect"}}, said("", "")),
    fit(114, by_tag("LightRight2"), {{"RightLightBool", "RightLightCollect"}}, said("", "")),
    fit(115, by_tag("LeftLFake"), {{"ZadFaraLBool", "ZadFaraCollect"}}, said("Фонарь", "Light")),
    fit(116, by_tag("RightLFake"), {{"ZadFaraRBool", "ZadFaraRCollect"}}, said("Фонарь", "Light")),
    fit(117, by_tag("FUSE"), {{"BenzBool", "BenzCollect"}}, said("Канистра", "Сanister")),
    fit(118, by_tag("NewSeatFake1"), {{"SeatNew1Bool", "SeatNew1Collect"}}, said("", "")),
    fit(119, by_tag("NewSeatPas2"), {{"SeatNew2Bool", "SeatNew2Collect"}}, said("", "")),
    fit(120, by_name("RulNewFake"), {{"NewRulBool", "PickNewRulCollect"}}, said("", "")),
    fit(121, by_name("NewCompressor"), {{"Detal01Bool", "Collect01Detal"}}, said("", "")),
    fit(122, by_name("NewCam"), {{"Detal02Bool", "Collect02Detal"}}, said("", "")),
    fit(123, by_name("NewCzulindr"), {{"Detal03Bool", "Collect03Detal"}}, said("", "")),
    fit(124, by_name("barrelFake"), {{"BarrelBool", "CollectBarrel"}}, said("", "")),
    fit(125, by_name("SpoilerSportFake"), {{"NewSpoilerBool", "NewSpoilerCollect"}}, said("", "")),
  };
}();

// The first row that the hit object's tag or name matches, or nullptr (a miss).
const DispatchRow* match_dispatch(std::string_view tag, std::string_view name);

}  // namespace game
