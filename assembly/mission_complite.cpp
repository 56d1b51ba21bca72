/*
 * Registers the player component's fields, handlers and receivers by name, resolves those names
 * back to storage, and finds the objects the component works with. Most names come from the shared
 * tables, so a table row index is also the array slot of its field or flag. The first tick finds
 * the HUD, the part references marked for it and the components on the player object; later ticks
 * retry scene references that are still empty. Those lookups run on every player copy, while the
 * ray and the drop step need a network view owned by this client. The tick ends by copying the
 * exit markers' positions into plain floats.
 */
#include "assembly/mission_complite.h"

#include "assembly/partners.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "frontend/stored_prefs.h"
#include "shared/prefs.h"
#include "shared/remote_calls.h"
#include "shared/tags.h"

namespace game {

using wy::ObjectRef;
using wy::SceneObject;

namespace {
constexpr std::string_view kEngineCar = "EngineCar";  // the engine button's handler

// Where the frame-tick lookups of the loose part `engine` and of the own view `PV` fall
// among the scene references.
constexpr std::size_t kEngineAfter = 1;  // after `box1`
constexpr std::size_t kPvAfter = 8;      // after `vehiclePass2`
// Both positions are plain numbers, so reordering the scene reference table would silently move
// the two lookups. These checks stop the build instead.
static_assert(kSceneRefs[kEngineAfter].field == "box1");
static_assert(kSceneRefs[kPvAfter].field == "vehiclePass2");

// An unknown name gives the table size, one past the last slot. `scene_ref` tests for that, but
// `car_view`, `car_relay` and `steering_view` index with the result directly, so their three names
// must stay in the table.
constexpr std::size_t scene_ref_index(std::string_view field) {
  for (std::size_t i = 0; i < kSceneRefs.size(); ++i)
    if (kSceneRefs[i].field == field) return i;
  return kSceneRefs.size();
}

// Searches by tag where `scene_ref_index` searches by field name, and accepts object rows only,
// skipping a view or relay row that shares the tag.
constexpr std::size_t marker_index(std::string_view tag) {
  for (std::size_t i = 0; i < kSceneRefs.size(); ++i)
    if (kSceneRefs[i].tag == tag && kSceneRefs[i].part == RefPart::object) return i;
  return kSceneRefs.size();
}
// `exit_marker` and `cache_exit_points` use the marker index without a range test. They rely on
// this check, so a new seat needs its marker added to the scene references too.
static_assert([] {
  for (const auto& s : kSeats)
    if (marker_index(s.exit_marker) == kSceneRefs.size()) return false;
  return true;
}(), "every seat's exit marker is one of the scene references");

using M = MissionComplite;

// The fields scene data sets one by one: the player's objects, the HUD and the view.
void describe_scene_fields(wy::TypeBuilder<M>& t) {
  t.field("VectorHit", &M::VectorHit);
  t.field("rayGame", &M::rayGame);
  t.field("player", &M::player);
  t.field("headtarget", &M::headtarget);
  t.field("ZadTrigger3", &M::ZadTrigger3);
  t.field("ruka", &M::ruka);
  t.field("WorkBarrelActive", &M::WorkBarrelActive);
  t.field("language", &M::language);

  t.field("button", &M::button);
  t.field("buttonExit", &M::buttonExit);
  t.field("buttonExitPass2", &M::buttonExitPass2);
  t.field("buttonWheels", &M::buttonWheels);
  t.field("EngineButton", &M::EngineButton);
  t.field("buttonZabrat", &M::buttonZabrat);
  t.field("Joystick", &M::Joystick);
  t.field("TouchPad", &M::TouchPad);
  t.field("CarCamera", &M::CarCamera);
  t.field("canvasCar", &M::canvasCar);
  t.field("canvasPassajir", &M::canvasPassajir);
  t.field("CarText", &M::CarText);
  t.field("help", &M::help);
  t.field("help2", &M::help2);
  t.field("helpZabratTxt", &M::helpZabratTxt);
  t.field("PV", &M::PV);
}

// The families of fields the tables name: loose parts and their flags, scene references,
// doors and seats' exit points.
void describe_family_fields(wy::TypeBuilder<M>& t) {
  // Array slots have no member of their own to point at, so each name gets an accessor. It
  // captures the index by value and picks the slot from whichever instance is passed in.
  for (const PartRow& row : kPartTable) {
    const std::size_t i = index_of(row.part);
    t.field_at<ObjectRef>(std::string(row.field), [i](M& m) -> ObjectRef& { return m.loose[i]; });
    t.field_at<bool>(std::string(row.carried_flag), [i](M& m) -> bool& { return m.carried[i]; });
    t.field_at<bool>(std::string(row.fit_event), [i](M& m) -> bool& { return m.fit_events[i]; });
  }
  for (std::size_t i = 0; i < kSceneRefs.size(); ++i)
    if (kSceneRefs[i].part == RefPart::object)
      t.field_at<ObjectRef>(std::string(kSceneRefs[i].field), [i](M& m) -> ObjectRef& { return m.scene_refs[i]; });
  for (std::size_t i = 0; i < kOpenings.size(); ++i) {
    t.field_at<ObjectRef>(std::string(kOpenings[i].door_field), [i](M& m) -> ObjectRef& { return m.door_objects[i]; });
    t.field_at<bool>(std::string(kOpenings[i].open_flag), [i](M& m) -> bool& { return m.open_flags[i]; });
  }
  // The points lie flat, three floats to a seat: seat 1 with k = 2 gives 1 * 3 + 2, slot 5.
  // `cache_exit_points` writes with the same layout, so the two must change together.
  for (std::size_t s = 0; s < kSeats.size(); ++s)
    for (std::size_t k = 0; k < 3; ++k)
      t.field_at<float>(std::string(kSeats[s].exit_point[k]),
                        [i = s * 3 + k](M& m) -> float& { return m.exit_points[i]; });
  for (std::size_t s = 0; s < kSeats.size(); ++s)
    t.field_at<bool>(std::string(kSeats[s].occupancy_flag), [s](M& m) -> bool& { return m.seat_flags[s]; });
  for (std::size_t i = 0; i < kDriverAlsoFlags.size(); ++i)
    t.field_at<bool>(std::string(kDriverAlsoFlags[i]), [i](M& m) -> bool& { return m.driver_also[i]; });
}

// Every handler and receiver under its own name, from the tables.
void describe_calls(wy::TypeBuilder<M>& t) {
  for (const PartRow& row : kPartTable) {
    const Part p = row.part;
    // A part may have several pick handlers, and all of them lead to the same `pick`. Its warning
    // names just the first one, whichever was called.
    for (const PickHandler& h : row.picks()) t.method_call(std::string(h.handler), [p](M& m) { m.pick(p); });
    t.method_call(std::string(row.drop_handler), [p](M& m) { m.drop(p); });
    t.receiver_call(std::string(row.drop_call), [p](M& m) { m.drop_received(p); });
  }
  for (const ClaimCallRow& c : kClaimCalls) {
    const ClaimCall call = c.call;
    t.receiver_call(std::string(c.name), [call](M& m, int id) { m.claim(call, id); });
  }
  t.receiver(std::string(kSettleClaimCall), &M::settle_claim);
  for (const FitRow& row : kFitTable) {
    // The accessors keep the address of the table row itself. The loop must therefore go by
    // reference; with a copied row they would point at a dead local once the loop moves on.
    const FitRow* r = &row;
    t.method_call(std::string(row.fit_handler), [r](M& m) { m.fit(*r); });
    t.receiver_call(std::string(row.fit_call), [r](M& m) { m.fitted(*r); });
  }
}

// The seats, doors and engine handlers and receivers, from their tables.
void describe_car_use(wy::TypeBuilder<M>& t) {
  for (const SeatRow& row : kSeats) {
    const Seat s = row.seat;
    t.method_call(std::string(row.sit_handler), [s](M& m) { m.sit(s); });
    t.method_call(std::string(row.exit_handler), [s](M& m) { m.exit_seat(s); });
  }
  for (std::string_view call : kSeatOccupancyCalls)
    t.receiver_call(std::string(call), [call](M& m) { m.occupancy(call); });
  for (std::size_t i = 0; i < kOpenings.size(); ++i) {
    const Opening& o = kOpenings[i];
    t.method_call(std::string(o.open_handler), [i](M& m) { m.open_close(i, true); });
    t.method_call(std::string(o.close_handler), [i](M& m) { m.open_close(i, false); });
    t.receiver_call(std::string(o.open_call), [i](M& m) { m.opening_received(i, true); });
    t.receiver_call(std::string(o.close_call), [i](M& m) { m.opening_received(i, false); });
  }
  // This name must equal `kEngineCar`. The first tick looks the method up by that constant and
  // adds no listener to the engine button if it is not registered.
  t.method("EngineCar", &M::EngineCar);
  t.receiver(std::string(kStartEngineCall), &M::StartEnginePun);
}
}  // namespace

void MissionComplite::describe(wy::TypeBuilder<MissionComplite>& t) {
  describe_scene_fields(t);
  describe_family_fields(t);
  describe_calls(t);
  describe_car_use(t);
}

// ---------------------------------------------------------------- reading the families

bool* MissionComplite::flag(std::string_view name) {
  // Returns a pointer into this instance, so callers can write through it, as `pick` does when it
  // clears flags. An unknown name falls through to null; `pick` tests for that,
  // `find_door_objects` does not, so the fit event of each opening must be a name known here.
  for (const PartRow& row : kPartTable) {
    if (row.carried_flag == name) return &carried[index_of(row.part)];
    if (row.fit_event == name) return &fit_events[index_of(row.part)];
  }
  for (std::size_t i = 0; i < kOpenings.size(); ++i)
    if (kOpenings[i].open_flag == name) return &open_flags[i];
  for (std::size_t i = 0; i < kSeats.size(); ++i)
    if (kSeats[i].occupancy_flag == name) return &seat_flags[i];
  for (std::size_t i = 0; i < kDriverAlsoFlags.size(); ++i)
    if (kDriverAlsoFlags[i] == name) return &driver_also[i];
  if (name == "WorkBarrelActive") return &WorkBarrelActive;
  if (name == "ruka") return &ruka;
  return nullptr;
}

// Gives the address of the reference, not the object. Null means an unknown name, while a known
// field may still hold nothing, which is why `hold` tests both. View and relay rows are left out,
// so asking for `PVCAR` gives null.
ObjectRef* MissionComplite::object_field(std::string_view name) {
  for (const PartRow& row : kPartTable)
    if (row.field == name) return &loose[index_of(row.part)];
  for (std::size_t i = 0; i < kSceneRefs.size(); ++i)
    if (kSceneRefs[i].field == name && kSceneRefs[i].part == RefPart::object) return &scene_refs[i];
  for (std::size_t i = 0; i < kOpenings.size(); ++i)
    if (kOpenings[i].door_field == name) return &door_objects[i];
  if (name == "headtarget") return &headtarget;
  if (name == "ZadTrigger3") return &ZadTrigger3;
  if (name == "rayGame") return &rayGame;
  if (name == "player") return &player;
  return nullptr;
}

// Null has two meanings here: the name is not in the table, or its object has not been found yet.
SceneObject* MissionComplite::scene_ref(std::string_view field) const {
  const std::size_t i = scene_ref_index(field);
  return i < kSceneRefs.size() ? scene_refs[i].get() : nullptr;
}

SceneObject* MissionComplite::car() const { return scene_ref("car"); }

// The slot holds a general component reference, hence the cast. The result is null until the
// lookup has found the view.
wy::NetworkView* MissionComplite::car_view() const {
  return dynamic_cast<wy::NetworkView*>(scene_ref_parts[scene_ref_index("PVCAR")].get());
}

wy::Component* MissionComplite::car_relay() const { return scene_ref_parts[scene_ref_index("pvCartag")].get(); }

wy::NetworkView* MissionComplite::steering_view() const {
  return dynamic_cast<wy::NetworkView*>(scene_ref_parts[scene_ref_index("playerFakePV")].get());
}

const SceneObject* MissionComplite::exit_marker(Seat s) const {
  return scene_refs[marker_index(seat_row(s).exit_marker)].get();
}

// False while `PV` is empty, so a copy without its view counts as somebody else's player and skips
// the local-only steps.
bool MissionComplite::is_local_player() const { return PV && PV->is_mine(); }

// ---------------------------------------------------------------- hooks

void MissionComplite::on_first_tick() {
  language = read_pref(world(), prefkey::Language);
  lang_ = lang_of(language);
  // Has to come before the label lookups and the camera step below, which read the buttons and
  // `CarCamera` it fills in.
  find_hud();
  find_loose_parts(FoundWhen::first_tick);
  // Passing true searches again even when the reference is already set. A successful search
  // replaces it, a failed one leaves it alone.
  for (std::size_t i = 0; i < kSceneRefs.size(); ++i)
    if (kSceneRefs[i].also_first_tick) find_scene_ref(i, true);
  if (SceneObject* o = find_tagged(world(), tag::TextHelp)) CarText = o->get_component<wy::RichLabel>();

  MyPlayer = component_named(object(), kWalkerType);
  diepscript = component_named(object(), kSeatFigureType);
  // Must be set before the camera step further down: without a view `is_local_player` is false and
  // the vehicle camera would not be hidden.
  PV = object().get_component<wy::NetworkView>();
  auto first_label = [](const wy::Ref<wy::Button>& b) -> wy::RichLabel* {
    return b ? b->object().get_component_in_children<wy::RichLabel>(true) : nullptr;
  };
  help2 = first_label(buttonWheels);
  help = first_label(button);
  helpZabratTxt = first_label(buttonZabrat);

  // Each player object binds its own copy once; the handler lets only the local player act.
  if (EngineButton && type().method(kEngineCar)) EngineButton->add_listener_last(*this, kEngineCar);

  if (CarCamera) {
    CarCam = component_named(*CarCamera, kVehicleCameraType);
    // Only this client's own player hides the vehicle camera: a copy of another player that
    // starts later (a joiner arriving) must not hide the camera of whoever is driving.
    if (is_local_player()) CarCamera->set_active(false);
  }
}

void MissionComplite::on_tick() {
  // Lookups go first so that an exit marker found in this tick already has its position cached at
  // the end of it.
  lazy_lookups();
  find_door_objects();
  if (is_local_player()) {
    cast_ray();
    drop_step();
  }
  cache_exit_points();
}

// ---------------------------------------------------------------- lookups

void MissionComplite::find_hud() {
  // The search covers the whole world, not this player's own objects, so several player copies on
  // one client can hold the same buttons. That is why `let_go` and `release` test for the local
  // player before hiding the drop button. A tag with no object, or an object without the wanted
  // component, leaves the field null.
  const wy::World& w = world();
  auto button_of = [&](std::string_view t) -> wy::Button* {
    SceneObject* o = find_tagged(w, t);
    return o ? o->get_component<wy::Button>() : nullptr;
  };
  auto canvas_of = [&](std::string_view t) -> wy::Canvas* {
    SceneObject* o = find_tagged(w, t);
    return o ? o->get_component<wy::Canvas>() : nullptr;
  };
  button = button_of(tag::butt4);
  buttonExit = button_of(tag::butt6);
  buttonExitPass2 = button_of(tag::ButtPass2);
  buttonWheels = button_of(tag::butt5);
  EngineButton = button_of(tag::Finish);
  buttonZabrat = button_of(tag::butt10);
  Joystick = find_tagged(w, tag::MoveStick);
  TouchPad = find_tagged(w, tag::PausePanel1);
  canvasCar = canvas_of(tag::CanvasCar);
  canvasPassajir = canvas_of(tag::CanvasPass);
  CarCamera = find_tagged(w, tag::CarCamera);
}

void MissionComplite::find_loose_parts(FoundWhen when) {
  // By tag first, then by name, as the table orders them.
  for (TestKind kind : {TestKind::tag, TestKind::name})
    for (const PartRow& row : kPartTable) {
      ObjectRef& field = loose[index_of(row.part)];
      if (row.found_when != when || row.found_by.test != kind) continue;
      // Rows searched every tick stop once their reference is set. First-tick rows have no such
      // test, so the search result replaces whatever the field held.
      if (when == FoundWhen::every_tick_while_unset && field) continue;
      field = find_matching(world(), row.found_by);
    }
}

void MissionComplite::find_scene_ref(std::size_t i, bool first_tick) {
  const SceneRef& ref = kSceneRefs[i];
  if (ref.local_player_only && !is_local_player()) return;
  // View and relay rows count as found only when the component is there. If the tagged object
  // exists without it, neither slot is written and the next tick tries again.
  const bool have = ref.part == RefPart::object ? bool(scene_refs[i]) : bool(scene_ref_parts[i]);
  if (have && !first_tick) return;
  SceneObject* o = find_tagged(world(), ref.tag);
  if (!o) return;
  switch (ref.part) {
    case RefPart::object:
      scene_refs[i] = o;
      break;
    case RefPart::network_view:
      if (auto* v = o->get_component<wy::NetworkView>()) {
        scene_refs[i] = o;
        scene_ref_parts[i] = v;
      }
      break;
    case RefPart::car_relay:
      if (wy::Component* c = component_named(*o, kCarRelayType)) {
        scene_refs[i] = o;
        scene_ref_parts[i] = c;
      }
      break;
  }
  // Reached only after a fresh lookup, since a filled reference returns early above. The mark is
  // thus hidden when found, and not again on each tick while a seated driver has it showing.
  if (ref.field == "box1") o->set_active(false);
}

void MissionComplite::lazy_lookups() {
  for (std::size_t i = 0; i < kSceneRefs.size(); ++i) {
    find_scene_ref(i, false);
    // Runs in the middle of the loop, so this search comes after rows 0 and 1 and before row 2.
    if (i == kEngineAfter) find_loose_parts(FoundWhen::every_tick_while_unset);
    // If `PV` was still empty, local-only rows 0 to 8 have been skipped and wait for the next
    // tick, while rows from 9 on can be found in this one.
    if (i == kPvAfter && !PV) PV = object().get_component<wy::NetworkView>();
  }
}

void MissionComplite::find_door_objects() {
  // Searches on every tick for as long as the fit event stays set, replacing the door object each
  // time. `fitted` raises that event on the local player's copy only.
  for (std::size_t i = 0; i < kOpenings.size(); ++i)
    if (*flag(kOpenings[i].fit_event)) door_objects[i] = find_tagged(world(), kOpenings[i].handle_tag);
}

void MissionComplite::cache_exit_points() {
  for (std::size_t s = 0; s < kSeats.size(); ++s) {
    const SceneObject* marker = scene_refs[marker_index(kSeats[s].exit_marker)].get();
    // With no marker the seat keeps its last cached coordinates, or the initial zeros if none was
    // ever found.
    if (!marker) continue;
    const wy::Vec3 p = marker->position();
    exit_points[s * 3] = p.x;
    exit_points[s * 3 + 1] = p.y;
    exit_points[s * 3 + 2] = p.z;
  }
}

}  // namespace game
