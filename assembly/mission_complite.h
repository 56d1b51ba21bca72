#pragma once
// The player's car-interaction component: the interaction ray and the prompts it offers, the
// hand that takes, carries and drops loose parts, and fitting them at their fit points. One
// instance sits on every player object on every client; the ray and the prompts run on the
// local player's copy only, the receivers on every copy.
//
// The per-part families (pick, claim, drop, release, fit handler, fit receiver) are single
// routines driven by the shared part and fit tables; `describe` declares every handler and
// receiver under its own name by looping over those tables. The relays read the hand through
// `ruka`, `carried_flag(Part)`, `fit_event(Part)` or `flag(name)` of the player they bind to.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/net/listener.h"
#include "platform/net/network_view.h"
#include "platform/net/room_state.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "shared/claim_calls.h"
#include "shared/dispatch_table.h"
#include "shared/fit_table.h"
#include "shared/language.h"
#include "shared/openings.h"
#include "shared/part.h"
#include "shared/part_table.h"
#include "shared/scene_refs.h"
#include "shared/seats.h"

namespace game {

class MissionComplite : public wy::Component, public wy::NetworkListener, public wy::LocalObjects {
  WY_COMPONENT(MissionComplite)
 public:
  static void describe(wy::TypeBuilder<MissionComplite>& t);

  // ---- editor-set
  float VectorHit = 3;      // ray length; the seats set 0 while seated and 2 after leaving
  wy::ObjectRef rayGame;    // origin and direction of the interaction ray
  wy::ObjectRef player;     // the player object's root
  wy::ObjectRef headtarget;   // the hand anchor
  wy::ObjectRef ZadTrigger3;  // the anchor of the three sport parts

  // ---- hand state
  bool ruka = true;               // the hand is free
  bool WorkBarrelActive = false;  // the fitted barrel fills with oil
  std::string language;           // "Language" as read at the first tick

  // ---- HUD, found at the first tick
  wy::Ref<wy::Button> button;           // action
  wy::Ref<wy::Button> buttonExit;       // driver exit
  wy::Ref<wy::Button> buttonExitPass2;  // passenger exit
  wy::Ref<wy::Button> buttonWheels;     // drop
  wy::Ref<wy::Button> EngineButton;
  wy::Ref<wy::Button> buttonZabrat;     // take-out
  wy::ObjectRef Joystick, TouchPad, CarCamera;
  wy::Ref<wy::Canvas> canvasCar, canvasPassajir;
  wy::Ref<wy::Component> CarCam;  // the vehicle camera component of `CarCamera`
  wy::Ref<wy::RichLabel> CarText;        // part-name label
  wy::Ref<wy::RichLabel> help;           // action-button label
  wy::Ref<wy::RichLabel> help2;          // drop-button label
  wy::Ref<wy::RichLabel> helpZabratTxt;  // take-out label
  wy::Ref<wy::NetworkView> PV;           // the player object's own view
  wy::Ref<wy::Component> MyPlayer;       // walking controller on the same object
  wy::Ref<wy::Component> diepscript;     // seat-figure component on the same object

  // ---- per-part families, indexed by `Part` (declared under their own names)
  std::array<wy::ObjectRef, kPartCount> loose{};  // `Crunk`, `wheel1`, ...
  std::array<bool, kPartCount> carried{};         // `CrunkBool`, `wheelFL`, ...; acting client only
  std::array<bool, kPartCount> fit_events{};      // `CrunkActive`, `FLwheelActive`, ...
  // Scene references kept up to date while unset, in `kSceneRefs` order (`car`, `PVCAR`, ...).
  std::array<wy::ObjectRef, kSceneRefs.size()> scene_refs{};
  std::array<wy::Ref<wy::Component>, kSceneRefs.size()> scene_ref_parts{};  // view or relay
  // Door objects and open flags of the fitted doors, hood and trunk lid, in `kOpenings` order.
  std::array<wy::ObjectRef, kOpenings.size()> door_objects{};
  std::array<bool, kOpenings.size()> open_flags{};  // `DoorLFisOpen`, ...
  // Seat exit points: three floats per seat, in `kSeats` order (`x`, `y`, `z`, `xPass2`, ...).
  std::array<float, kSeats.size() * 3> exit_points{};
  // Occupancy flags in `kSeats` order (`inCar`, `TwoPassajrBool`, `ZadniuyPass1Bool`, ...) and
  // the driver seat's two mirrors (`PlayerInCarBool`, `MashinaZaniata`).
  std::array<bool, kSeats.size()> seat_flags{};
  std::array<bool, kDriverAlsoFlags.size()> driver_also{};

  // ---- reading the families
  wy::SceneObject* part(Part p) const { return loose[index_of(p)].get(); }
  bool& carried_flag(Part p) { return carried[index_of(p)]; }
  bool& fit_event(Part p) { return fit_events[index_of(p)]; }
  // Any boolean flag by its name (carried flags, fit events, open flags, `WorkBarrelActive`).
  bool* flag(std::string_view name);
  // An object field by name (loose parts, scene references, door objects).
  wy::ObjectRef* object_field(std::string_view name);
  wy::SceneObject* car() const;
  wy::NetworkView* car_view() const;   // `PVCAR`
  wy::Component* car_relay() const;    // `pvCartag`
  wy::NetworkView* steering_view() const;  // `playerFakePV`
  const wy::SceneObject* exit_marker(Seat s) const;
  wy::SceneObject* scene_ref(std::string_view field) const;
  // The copy whose network view this client owns.
  bool is_local_player() const;

  // ---- the families, as the named handlers and receivers run them
  void pick(Part p);                      // pick handler, acting client
  void claim(ClaimCall call, int view_id);  // claim receiver, every client
  void drop(Part p);                      // drop handler, carrier's client
  void drop_received(Part p);             // drop receiver, every client
  void settle_claim(const std::string& verdict);  // the master's holder of a part, every client
  void fit(const FitRow& row);            // fit handler, acting client
  void fitted(const FitRow& row);         // fit receiver, every client
  void sit(Seat s);                       // sit handler, acting client
  void exit_seat(Seat s);                 // exit handler, acting client
  void occupancy(std::string_view call);  // occupancy receiver, every client
  void open_close(std::size_t opening, bool open);      // open or close handler, acting client
  void opening_received(std::size_t opening, bool open);  // door receiver, every client
  void EngineCar();                       // engine button, every copy; only the local one sends
  void StartEnginePun();                  // engine receiver, every client
  // Seat figure group 1 to 4 shown (layer 0) or hidden (16); the copy remembers what its own
  // figure calls showed, so a leaver's figures can be hidden again.
  void show_figure(int group, bool shown);

  // ---- hooks
  void on_first_tick() override;
  void on_tick() override;
  void on_player_left(const wy::NetPlayer& who) override;
  // The driver seat's mark `box1` shows on the seated driver's own client only.
  void local_objects(std::vector<const wy::SceneObject*>& out) const override;

 private:
  struct ReleaseOptions {
    bool hud = true;    // the drop button step (on the local player's copy only)
    bool guard = true;  // variant D's "ignored while fitted"
  };
  void release(Part p, wy::SceneObject& obj, ReleaseOptions options);
  // Puts the part into this player's hand (the claim's effect, without counting it).
  void hold(Part p, ClaimCall call, wy::SceneObject& obj);
  // Counts a take, drop or fit of the part and, on the master, tells everyone its holder.
  void part_event(wy::SceneObject& obj);
  // The player whose hand `obj` hangs from, this one included.
  static MissionComplite* holder_of(const wy::SceneObject& obj);
  void release_hanging_parts();
  // The player whose hand `obj` hangs from, when that is another player than this one.
  MissionComplite* other_holder(const wy::SceneObject& obj) const;
  // This player's hand is free again: another player's claim took `p` out of it.
  void let_go(Part p);
  void enter_car();                        // "ClaimMission2"
  void leave_car(int group);               // the four leaving calls that unparent
  void set_seat_flag(Seat s, bool on);     // with the seat's own mark: `box1` or a rear place
  void set_rear_place(Seat s, bool open);
  void set_walking(bool on, bool with_controller);  // capsule, body and walking controller
  void place_at_exit(Seat s);
  bool send(std::string_view call);

  // Interaction ray and dispatcher (the local player's copy, every frame tick).
  void cast_ray();
  void run_row(const DispatchRow& row);
  void miss_step();
  void drop_step();
  void apply_fallback(const DispatchRow& row);
  bool bind(wy::Button* target, std::string_view handler);
  void say(wy::RichLabel* label, const Text& text) const;

  // Lookups.
  void find_hud();
  void find_loose_parts(FoundWhen when);
  void find_scene_ref(std::size_t i, bool first_tick);
  void lazy_lookups();
  void find_door_objects();
  void cache_exit_points();

  Lang lang_ = Lang::ru;
  bool warned_no_ray_ = false;
  std::array<bool, kSeatFigures.size()> figures_shown_{};
};

}  // namespace game
