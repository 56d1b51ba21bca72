#pragma once
// The shared scene state of a room, as one client shows it, and its application on a client
// that joined the running room. Shared means: every object carrying a scene network view and
// every object below it without a view of its own; for each, its active flag, tag, parent and
// local pose, and for each of its components the enabled flag, the fields the save file keeps
// and the physics flags that taking and fitting change. Objects are named by the nearest view
// at or above them and the path below it, so the name holds wherever a claim has moved them.
#include <string>
#include <vector>

namespace wy {

class World;

// One entry per shared object, each short enough for one wire string.
std::vector<std::string> capture_room_state(World& w);

struct RoomStateApplied {
  int objects = 0;     // entries applied
  int unresolved = 0;  // entries or references naming nothing on this client
};
// Applies a captured state; entries that name nothing here are skipped and counted.
RoomStateApplied apply_room_state(World& w, const std::vector<std::string>& entries);

}  // namespace wy
