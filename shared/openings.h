#pragma once

#include <array>
#include <string_view>

#include "shared/tags.h"

namespace game {

// A fitted door, the hood or the trunk lid, opened and closed through its handle row.
struct Opening {
  std::string_view fit_event;    // while set, the door object is looked up by `handle_tag`
  std::string_view handle_tag;
  std::string_view door_field;   // field of `MissionComplite` holding the door object
  std::string_view open_flag;    // set on the copy of the player who opened it
  std::string_view open_handler;
  std::string_view open_call;
  std::string_view close_handler;
  std::string_view close_call;
};

// In the order the door objects are looked up.
inline constexpr std::array kOpenings{
    Opening{"doorFLActive", tag::textZapas1, "DoorCarLF", "DoorLFisOpen", "OpenLFDoor", "PUNOpenDoor", "CloseLFDoor", "PUNCloseDoor"},
    Opening{"doorFRActive", tag::textZapas2, "DoorCarLR", "DoorLRisOpen", "OpenLRDoor", "PUNOpenDoor2", "CloseLRDoor", "PUNCloseDoor2"},
    Opening{"doorRLActive", tag::textZapas3, "DoorCarRL", "DoorRLisOpen", "OpenRLDoor", "PUNOpenDoor3", "CloseRLDoor", "PUNCloseDoor3"},
    Opening{"doorRRActive", tag::textZapas4, "DoorCarRR", "DoorRRisOpen", "OpenRRDoor", "PUNOpenDoor4", "CloseRRDoor", "PUNCloseDoor4"},
    Opening{"kapotActive", tag::kapot2, "kapot2", "kapotisOpen", "OpenKapot", "OpenKapotPun", "CloseKapot", "CloseKapotPun"},
    Opening{"bagajnikActive", tag::bagajnikOrig, "bagajnik2", "bagajnikisOpen", "OpenBagajnikDoor", "OpenBagajnikDoorPun", "CloseBagajnikDoor", "CloseBagajnikPun"},
};

}  // namespace game
