#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/tags.h"

namespace game {

enum class Seat : std::uint8_t { driver, front_passenger, rear1, rear2 };

struct SeatRow {
  Seat seat;
  std::string_view sit_handler;                   // bound by the seat rows of the dispatch table
  std::array<std::string_view, 2> sit_tags;       // the dispatch rows that offer it
  std::string_view exit_button;                   // field of `MissionComplite`
  std::string_view exit_handler;
  std::string_view door_open_flag;                // the door closed first when it is open
  std::string_view door_close_handler;
  std::string_view occupancy_flag;
  std::array<std::string_view, 2> entering_calls;  // sent in this order; the second may be empty
  std::array<std::string_view, 2> leaving_calls;   // sent in this order
  std::string_view figure_call;                   // sent 0.01 s after the sit by `figure_sender`
  std::string_view figure_sender;                 // delayed method of `diepanel`
  int figure_group;                               // 1 to 4
  std::array<std::string_view, 3> exit_point;     // the cached exit-point fields
  std::string_view exit_marker;                   // tag of the marker the exit point follows
  std::string_view canvas;                        // field of the canvas shown while seated
  bool camera_mode_zero;                          // the vehicle camera is set to mode 0
};

inline constexpr std::array kSeats{
    SeatRow{Seat::driver, "PickUp", {tag::SeatOld1Pick, tag::SeatNew1Pick}, "buttonExit", "CarExit",
             "DoorLFisOpen", "CloseLFDoor", "inCar", {"ClaimMission2", "ClaimMission11"},
             {"ClaimMission3", "ClaimMission12"}, "PlayerDieText", "SendNick", 1, {"x", "y", "z"},
             tag::LeftDoor2, "canvasCar", false},
    SeatRow{Seat::front_passenger, "SeatPasajr", {tag::Seat2Old, tag::Seat2New}, "buttonExitPass2", "CarExit2",
             "DoorLRisOpen", "CloseLRDoor", "TwoPassajrBool", {"ClaimMission2", {}},
             {"ClaimMission3Fake", "ClaimMission14"}, "PlayerDieText2", "SendNick2", 2,
             {"xPass2", "yPass2", "zPass2"}, tag::RightDoorPass, "canvasPassajir", true},
    SeatRow{Seat::rear1, "ZadPass1", {tag::ZadPass1, {}}, "buttonExitPass2", "CarExit3", "DoorRRisOpen",
             "CloseRRDoor", "ZadniuyPass1Bool", {"ClaimMission2", "ClaimMission20"},
             {"ClaimMission4Fake", "ClaimMission21"}, "PlayerDieText3", "SendNick3", 3,
             {"xZadPass1", "yZadPass1", "zZadPass1"}, tag::ZadTrigger1, "canvasPassajir", true},
    SeatRow{Seat::rear2, "ZadPass2", {tag::ZadPass2, {}}, "buttonExitPass2", "CarExit4", "DoorRLisOpen",
             "CloseRLDoor", "ZadniuyPass2Bool", {"ClaimMission2", "ClaimZadPass2"},
             {"ClaimMission5Fake", "ClaimMission31"}, "PlayerDieText4", "SendNick4", 4,
             {"xZadPass2", "yZadPass2", "zZadPass2"}, tag::ZadTrigger2, "canvasPassajir", true},
};

// The driver seat's occupancy is mirrored in two more flags that nothing reads.
inline constexpr std::array<std::string_view, 2> kDriverAlsoFlags{"PlayerInCarBool", "MashinaZaniata"};

constexpr const SeatRow& seat_row(Seat s) { return kSeats[static_cast<std::size_t>(s)]; }

// Seat figures: four groups of nine objects of the car relay, shown on layer 0, hidden on 16.
inline constexpr std::array<std::array<std::string_view, 9>, 4> kSeatFigures{{
    {"player1", "player12", "player13", "player14", "player15", "player16", "player17", "player18", "player19"},
    {"player2", "player22", "player23", "player24", "player25", "player26", "player27", "player28", "player29"},
    {"player3", "player32", "player33", "player34", "player35", "player36", "player37", "player38", "player39"},
    {"player4", "player42", "player43", "player44", "player45", "player46", "player47", "player48", "player49"},
}};

}  // namespace game
