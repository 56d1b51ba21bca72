// The fitted doors, hood and trunk lid, one routine over the openings table, and the engine
// button, which starts and stops the engine of a complete car on every client.
#include "assembly/mission_complite.h"
#include "assembly/partners.h"
#include "assembly/pvcartag.h"
#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shared/anim_params.h"

namespace game {

using wy::SceneObject;

void MissionComplite::open_close(std::size_t opening, bool open) {
  if (opening >= kOpenings.size()) return;
  const Opening& o = kOpenings[opening];
  send(open ? o.open_call : o.close_call);
}

void MissionComplite::opening_received(std::size_t opening, bool open) {
  if (opening >= kOpenings.size()) return;
  const Opening& o = kOpenings[opening];
  // A copy that has not held the door yet finds it first, whichever player opened it.
  wy::ObjectRef& door = door_objects[opening];
  if (!door) door = find_tagged(world(), o.handle_tag);
  if (!door) {
    world().log().warn("{}: \"{}\": no object tagged \"{}\"", describe_location(),
                       open ? o.open_call : o.close_call, o.handle_tag);
  } else if (auto* anim = door->get_component<wy::Animator>()) {
    anim->set_bool(anim_param::isOpen, open);
  } else {
    world().log().warn("{}: \"{}\": {} has no animation controller", describe_location(),
                       open ? o.open_call : o.close_call, door->path());
  }
  open_flags[opening] = open;
}

void MissionComplite::EngineCar() {
  // Every player object binds its own copy to the one button: only the local player's sends.
  if (is_local_player()) send(kStartEngineCall);
}

void MissionComplite::StartEnginePun() {
  SceneObject* c = car();
  auto* relay = dynamic_cast<PVCARTAG*>(car_relay());
  auto* drive = c ? c->get_component<wy::VehicleController>() : nullptr;
  if (!relay || !drive) {
    world().log().warn("{}: \"{}\": the car's {} is not found", describe_location(), kStartEngineCall,
                       relay ? "vehicle controller" : "relay");
    return;
  }
  if (!relay->engineComplite) return;
  if (drive->engine_running()) drive->stop_engine();
  else drive->start_engine();
}

}  // namespace game
