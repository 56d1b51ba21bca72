/*
 * Gives each loose car part a small number that doubles as its position in the part table, so the
 * names here and the rows there must change together.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// The 52 loose car parts, named by their field of `MissionComplite`, in part-table order.
enum class Part : std::uint8_t {
  wheel1, wheel2, wheel3, wheel4,
  NewWheel1FL, NewWheel1FR, NewWheel1RL, NewWheel1RR,
  NewWheel2FL, NewWheel2FR, NewWheel2RL, NewWheel2RR,
  DoorFL, DoorFR, DoorRL, DoorRR, kapot, bagajnik,
  czulindr, Crunk, Clutch, CylHead, CamVal, Belt, OilPan, ValvesCover, HeadCover,
  IntMan, ExMan, Carbur, AirFilter, IgnSys,
  Detal01, Detal02, Detal03, engine,
  StWheel, NewRul, SeatDriver, SeatTwo, SeatRear, newSeat1, newSeat2,
  BamperF, BamperR, LeftLight, RightLight, ZadFaraL, ZadFaraR,
  NewSpoiler, Benz, Barrel,
};

// Kept by hand: it must stay one above the last value, `Barrel` = 51.
inline constexpr std::size_t kPartCount = 52;

constexpr std::size_t index_of(Part p) { return static_cast<std::size_t>(p); }

}  // namespace game
