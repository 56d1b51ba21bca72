#pragma once
// The shared scene state of a room, as one client shows it, and its application on a client
// that joined the running room. Shared means: every object carrying a scene network view and
// every object below it without a view of its own; for each, its active flag, tag, parent and
// local pose (unless its view streams it: then the stream moves it, and its body's motion
// flags are left alone too), and for each of its components the enabled flag, the fields the save file keeps
// and the physics flags that taking and fitting change. Objects are named by the nearest view
// at or above them and the path below it, so the name holds wherever a claim has moved them.
#include <string>
#include <vector>

namespace wy {

class SceneObject;
class World;

// A component that keeps some objects of the shared scene to its own client (a ghost or a fit
// point shown to the carrier alone) names them: they and what is below them are neither
// handed over nor compared.
class LocalObjects {
 public:
  virtual ~LocalObjects() = default;
  virtual void local_objects(std::vector<const SceneObject*>& out) const = 0;
};

// One entry per shared object, each short enough for one wire string. Without motion, poses
// and velocities are left out: what remains should agree on every client once no call is in
// flight, while each client simulates loose bodies on its own.
std::vector<std::string> capture_room_state(World& w, bool with_motion = true);

struct RoomStateApplied {
  int objects = 0;     // entries applied
  int unresolved = 0;  // entries or references naming nothing on this client
};
// Applies a captured state; entries that name nothing here are skipped and counted.
RoomStateApplied apply_room_state(World& w, const std::vector<std::string>& entries);

}  // namespace wy
