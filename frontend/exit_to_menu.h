#pragma once
// The exit to main menu, a timed routine of the component that performs it:
//   start_routine(exit_to_main_menu(world(), ExitFrom::pause_panel));
// Everything but the last one-frame wait happens in the frame of the call, so a performer that
// the menu's load destroys loses nothing. The client stays in its room; the main menu's first
// tick disconnects it.
#include <string_view>

#include "platform/core/routine.h"

namespace wy {
class Component;
class World;
}

namespace game {

enum class ExitFrom { pause_panel, death_screen };

// Registered type name of the room manager, reached without depending on its module.
inline constexpr std::string_view kRoomManagerType = "RoomManager";

// The live room manager, found by its registered name; none while its type is not registered
// or no instance lives.
wy::Component* live_room_manager(wy::World& w);

wy::Routine exit_to_main_menu(wy::World& w, ExitFrom from);

// The steps of the frame of the call; exit_to_main_menu() runs them, then waits one frame.
void exit_to_main_menu_now(wy::World& w, ExitFrom from);

}  // namespace game
