// The four seats: the sit and exit handlers on the seated player's own client, and the
// occupancy receivers on every client, one routine each over the seats table.
#include "assembly/mission_complite.h"
#include "assembly/partners.h"
#include "assembly/pvcartag.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "shared/layers.h"
#include "shared/tags.h"

namespace game {

using wy::SceneObject;

namespace {
constexpr std::string_view kChangeCamera = "CAMCHANGE";  // sets the vehicle camera to mode 0
constexpr std::string_view kFigureStep = "die";          // of the seat-figure component

// Where the sit handlers differ beyond the seats table's own columns.
struct SitVariant {
  int camera_mode_after;  // step after which the vehicle camera goes to mode 0; 0 for never
  bool asks_ownership;    // the car's view, then the steering animation's
};
constexpr std::array<SitVariant, kSeats.size()> kSitVariants{{
    {0, true},   // driver
    {9, false},  // front passenger
    {7, false},  // rear seat 1
    {5, false},  // rear seat 2
}};
static_assert(kSitVariants.size() == kSeats.size());

wy::Button* exit_button(MissionComplite& m, Seat s) {
  return seat_row(s).exit_button == "buttonExit" ? m.buttonExit.get() : m.buttonExitPass2.get();
}
wy::Canvas* seat_canvas(MissionComplite& m, Seat s) {
  return seat_row(s).canvas == "canvasCar" ? m.canvasCar.get() : m.canvasPassajir.get();
}
// A piece of the interface the seat steps switch; a missing one skips only its own step.
void set_active(MissionComplite& m, const wy::ObjectRef& o, std::string_view field, bool on) {
  if (o) o->set_active(on);
  else m.world().log().warn("{}: `{}` is not found; it is not {}", m.describe_location(), field, on ? "shown" : "hidden");
}
void show_canvas(MissionComplite& m, Seat s, bool on) {
  if (wy::Canvas* c = seat_canvas(m, s)) c->set_enabled(on);
  else m.world().log().warn("{}: `{}` is not found; it is not {}", m.describe_location(), seat_row(s).canvas,
                            on ? "shown" : "hidden");
}
std::size_t opening_of_flag(std::string_view open_flag) {
  for (std::size_t i = 0; i < kOpenings.size(); ++i)
    if (kOpenings[i].open_flag == open_flag) return i;
  return kOpenings.size();
}
}  // namespace

bool MissionComplite::send(std::string_view call) {
  if (!PV) {
    world().log().warn("{}: \"{}\" not sent: the player has no network view", describe_location(), call);
    return false;
  }
  return PV->rpc(call, wy::RpcTarget::all);
}

void MissionComplite::set_walking(bool on, bool with_controller) {
  SceneObject* root = player.get();
  if (!root) return;
  if (with_controller)
    if (wy::Component* walker = component_named(*root, kWalkerType)) walker->set_enabled(on);
  if (auto* capsule = root->get_component<wy::CapsuleCollider>()) capsule->set_enabled(on);
  if (auto* body = root->get_component<wy::RigidBody>()) body->set_kinematic(!on);
}

void MissionComplite::sit(Seat s) {
  const SeatRow& row = seat_row(s);
  const SitVariant& v = kSitVariants[static_cast<std::size_t>(s)];
  if (!player) {
    world().log().warn("{}: {}: `player` is not set; the seat is not taken", describe_location(), row.sit_handler);
    return;
  }
  auto camera_mode_zero = [&](int after_step) {
    if (v.camera_mode_after != after_step) return;
    if (CarCam) CarCam->call_method(kChangeCamera);
    else world().log().warn("{}: {}: no vehicle camera on CarCamera", describe_location(), row.sit_handler);
  };
  if (wy::Button* b = exit_button(*this, s)) b->add_listener_last(*this, row.exit_handler);
  else world().log().warn("{}: {}: the exit button `{}` is not found; nothing will leave the seat",
                          describe_location(), row.sit_handler, row.exit_button);
  set_walking(false, true);
  player->set_rotation(wy::Quat{});
  send(row.entering_calls[0]);
  if (const bool* door_open = flag(row.door_open_flag); door_open && *door_open)
    open_close(opening_of_flag(row.door_open_flag), false);
  if (row.entering_calls[1].empty()) seat_flags[static_cast<std::size_t>(s)] = true;
  else send(row.entering_calls[1]);
  camera_mode_zero(5);
  if (button) button->object().set_active(false);
  if (diepscript) diepscript->call_method(kFigureStep);
  else world().log().warn("{}: {}: no seat-figure component; no figure shows", describe_location(), row.sit_handler);
  camera_mode_zero(7);
  if (v.asks_ownership) {
    if (wy::NetworkView* car_pv = car_view()) car_pv->request_ownership();
    else world().log().warn("{}: {}: the car's network view is not found", describe_location(), row.sit_handler);
    if (wy::NetworkView* anim_pv = steering_view()) anim_pv->request_ownership();
    else world().log().warn("{}: {}: the steering animation's network view is not found", describe_location(),
                            row.sit_handler);
  }
  set_active(*this, TouchPad, "TouchPad", false);
  set_active(*this, Joystick, "Joystick", false);
  show_canvas(*this, s, true);
  camera_mode_zero(9);
  // Off and on again: the vehicle camera restarts at its mode's place.
  set_active(*this, CarCamera, "CarCamera", false);
  if (CarCamera) CarCamera->set_active(true);
  VectorHit = 0;
}

void MissionComplite::exit_seat(Seat s) {
  const SeatRow& row = seat_row(s);
  set_walking(true, true);
  if (wy::Button* b = exit_button(*this, s)) b->remove_listener(*this, row.exit_handler);
  if (s != Seat::driver) seat_flags[static_cast<std::size_t>(s)] = false;
  if (button) button->object().set_active(true);
  // A figure call still pending would show this seat's figure after the leaving call hid it.
  if (diepscript) diepscript->cancel_invoke(row.figure_sender);
  send(row.leaving_calls[0]);
  send(row.leaving_calls[1]);
  set_active(*this, TouchPad, "TouchPad", true);
  set_active(*this, Joystick, "Joystick", true);
  show_canvas(*this, s, false);
  set_active(*this, CarCamera, "CarCamera", false);
  place_at_exit(s);
  VectorHit = 2;
}

void MissionComplite::place_at_exit(Seat s) {
  SceneObject* root = player.get();
  if (!root) return;
  const auto i = static_cast<std::size_t>(s);
  // A tilted car would otherwise leave him tilted for good: his rotation is frozen.
  const wy::Vec3 e = root->euler_angles();
  root->set_rotation(wy::euler(0, e.y, 0));
  if (!exit_marker(s)) {
    world().log().warn("{}: {}: the exit marker \"{}\" was never found; the player stays where he is",
                       describe_location(), seat_row(s).exit_handler, seat_row(s).exit_marker);
    return;
  }
  root->set_position({exit_points[i * 3], exit_points[i * 3 + 1], exit_points[i * 3 + 2]});
}

// ---------------------------------------------------------------- occupancy receivers

void MissionComplite::occupancy(std::string_view call) {
  if (call == kSeats[0].entering_calls[0]) return enter_car();
  for (const SeatRow& row : kSeats) {
    if (call == row.entering_calls[1]) return set_seat_flag(row.seat, true);
    if (call == row.leaving_calls[0]) return leave_car(row.figure_group);
    if (call == row.leaving_calls[1]) return set_seat_flag(row.seat, false);
  }
}

void MissionComplite::enter_car() {
  SceneObject* root = player.get();
  if (!root) return;
  if (SceneObject* c = car()) root->set_parent(c, true);
  else world().log().warn("{}: \"ClaimMission2\": the car is not found; the player is not parented", describe_location());
  if (auto* own = root->get_component_in_children<wy::Canvas>(true)) own->set_enabled(false);
  // Elsewhere his capsule, now below the car's body, would join the car's shape where he stood.
  if (!is_local_player()) set_walking(false, false);
}

void MissionComplite::leave_car(int group) {
  SceneObject* root = player.get();
  if (!root) return;
  root->set_parent(nullptr, true);
  if (auto* own = root->get_component_in_children<wy::Canvas>(true)) own->set_enabled(true);
  show_figure(group, false);
  root->set_layer(layer::player_root);
  const int body_layer = is_local_player() ? layer::walking_body_own : layer::walking_body_other;
  for (SceneObject* part : walking_body(component_named(*root, kWalkerType)))
    if (part) part->set_layer(body_layer);
  if (!is_local_player()) set_walking(true, false);
}

void MissionComplite::local_objects(std::vector<const SceneObject*>& out) const {
  // Named whether or not this copy has looked it up yet: every client leaves it out alike.
  if (const SceneObject* b = world().find_with_tag(tag::BoxColliderVodila, true)) out.push_back(b);
}

void MissionComplite::set_seat_flag(Seat s, bool on) {
  seat_flags[static_cast<std::size_t>(s)] = on;
  switch (s) {
    case Seat::driver:
      driver_also.fill(on);
      if (SceneObject* b = scene_ref("box1")) b->set_active(on);
      break;
    case Seat::rear1:
    case Seat::rear2:
      set_rear_place(s, !on);
      break;
    case Seat::front_passenger:
      break;
  }
}

void MissionComplite::set_rear_place(Seat s, bool open) {
  const std::string_view field = s == Seat::rear1 ? "ZadniuyPass1" : "ZadniuyPass2";
  SceneObject* place = scene_ref(field);
  // The place is looked up by its tag, which it loses while taken: a copy made while it was
  // taken (a player who joined then) finds it by its name, which the scene gives it alike.
  if (!place) place = find_named(world(), seat_row(s).sit_tags[0]);
  if (!place) {
    world().log().warn("{}: the rear place `{}` is not found; it keeps its tag", describe_location(), field);
    return;
  }
  place->set_tag(std::string(open ? seat_row(s).sit_tags[0] : tag::Untagged));
  if (auto* box = place->get_component<wy::BoxCollider>()) box->set_enabled(open);
}

void MissionComplite::show_figure(int group, bool shown) {
  if (group < 1 || group > static_cast<int>(kSeatFigures.size())) return;
  const auto g = static_cast<std::size_t>(group - 1);
  figures_shown_[g] = shown;
  auto* relay = dynamic_cast<PVCARTAG*>(car_relay());
  if (!relay) {
    world().log().warn("{}: seat figure group {}: the car relay is not found", describe_location(), group);
    return;
  }
  for (const wy::ObjectRef& o : relay->figures[g])
    if (o) o->set_layer(shown ? layer::shown_figure : layer::hidden);
}

}  // namespace game
