#pragma once

#include <array>

#include "shared/part.h"

namespace game {

// The order in which the drop step binds the drop handlers of carried parts to the drop button.
inline constexpr std::array<Part, kPartCount> kDropStepOrder{
    Part::wheel1, Part::wheel2, Part::wheel3, Part::wheel4, Part::DoorFL, Part::DoorFR,
    Part::DoorRL, Part::DoorRR, Part::kapot, Part::bagajnik, Part::czulindr, Part::engine,
    Part::Crunk, Part::Clutch, Part::CylHead, Part::CamVal, Part::Belt, Part::OilPan,
    Part::ValvesCover, Part::HeadCover, Part::IntMan, Part::ExMan, Part::Carbur, Part::AirFilter,
    Part::IgnSys, Part::StWheel, Part::SeatDriver, Part::SeatTwo, Part::SeatRear, Part::BamperF,
    Part::BamperR, Part::LeftLight, Part::RightLight, Part::ZadFaraL, Part::ZadFaraR, Part::Benz,
    Part::newSeat1, Part::newSeat2, Part::NewRul, Part::NewWheel1FL, Part::NewWheel1FR,
    Part::NewWheel1RL, Part::NewWheel1RR, Part::NewWheel2FL, Part::NewWheel2FR, Part::NewWheel2RL,
    Part::NewWheel2RR, Part::Detal01, Part::Detal02, Part::Detal03, Part::Barrel, Part::NewSpoiler,
};

}  // namespace game
