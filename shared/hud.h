#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/tags.h"

namespace game {

// What the car-interaction component takes from a HUD object.
enum class HudPart : std::uint8_t {
  button,              // the button component of the tagged object
  object,              // the tagged object itself
  canvas,              // the canvas component of the tagged object
  rich_label,          // the rich text label of the tagged object
  vehicle_camera,      // the vehicle camera component of `source`
  first_child_label,   // the first rich text label on `source`'s button object or below it
};

struct HudRef {
  std::string_view field;   // field of `MissionComplite`
  HudPart part;
  std::string_view tag;     // tag looked up (empty when taken from `source`)
  std::string_view source;  // field the reference is taken from (empty when found by tag)
};

// The HUD references found at the first tick, in the table's order.
inline constexpr std::array kHudRefs{
    HudRef{"button", HudPart::button, tag::butt4, {}},
    HudRef{"buttonExit", HudPart::button, tag::butt6, {}},
    HudRef{"buttonExitPass2", HudPart::button, tag::ButtPass2, {}},
    HudRef{"buttonWheels", HudPart::button, tag::butt5, {}},
    HudRef{"EngineButton", HudPart::button, tag::Finish, {}},
    HudRef{"buttonZabrat", HudPart::button, tag::butt10, {}},
    HudRef{"Joystick", HudPart::object, tag::MoveStick, {}},
    HudRef{"TouchPad", HudPart::object, tag::PausePanel1, {}},
    HudRef{"canvasCar", HudPart::canvas, tag::CanvasCar, {}},
    HudRef{"canvasPassajir", HudPart::canvas, tag::CanvasPass, {}},
    HudRef{"CarCamera", HudPart::object, tag::CarCamera, {}},
    HudRef{"CarCam", HudPart::vehicle_camera, {}, "CarCamera"},
    HudRef{"CarText", HudPart::rich_label, tag::TextHelp, {}},
    HudRef{"help", HudPart::first_child_label, {}, "button"},
    HudRef{"help2", HudPart::first_child_label, {}, "buttonWheels"},
    HudRef{"helpZabratTxt", HudPart::first_child_label, {}, "buttonZabrat"},
};

}  // namespace game
