/*
 * Carries fits and removals from the local player's hand to every client. Each tick looks at who
 * holds the canister, then binds the player and takes one of two paths: with `ruka` set it hides
 * the ghosts and turns pending fit events into calls, otherwise it shows ghosts and sends removals
 * for what is carried. The calls arrive at the receivers registered in describe. Visible state
 * doubles as fitted state: carrying reads with shown() what the receivers set with show().
 */
#include "assembly/pvcartag.h"

#include <algorithm>
#include <string>

#include "assembly/mission_complite.h"
#include "assembly/partners.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigid_body.h"
#include "shared/tags.h"

namespace game {

using wy::SceneObject;

namespace {
constexpr Slot kPVCAR = car_object("PVCAR");
constexpr Slot kEngineSlot = car_object("tagCollection");
constexpr Slot kEngineCollider = car_object("EngineCollider");
constexpr Slot kEngine = car_object("Engine");
constexpr Slot kFakeEngine = car_object("fakeEngine");
constexpr Slot kFilter = car_object("Filter");
constexpr Slot kCompressor = car_object("Compressor");
constexpr Slot kFilterEngine = car_object("FilterEngine");
constexpr Slot kCompressorEngine = car_object("CompressorEngine");
constexpr Slot kBenz = car_object("Benz");
constexpr Slot kFakeBenz = car_object("fakeBenz");
constexpr Slot kBarrel = car_object("Barrel");
constexpr Slot kBarrelFake = car_object("BarrelFake");
constexpr Slot kBagajnik = car_object("Bagajnik");
constexpr Slot kSpoilerFake = car_object("NewSpoilerFake");

constexpr std::string_view kFalseEngine = "falseEngine";

// Three calls per corner (the stock wheel and two new sets), one per pair and steering wheel, and
// three for engine, canister and barrel.
static_assert(kCarCorners.size() * 3 + kCarPairs.size() + kCarSteering.size() + 3 == kCarInstallCalls.size(),
              "every install call has its receiver");
// The 4 counts the pairs with a removal call, since describe skips empty ones, and the 1 is
// `falseEngine`; giving another pair a removal means raising the 4.
static_assert(kCarCorners.size() * 3 + kCarSteering.size() + 4 + 1 == kCarRemovalCalls.size(),
              "every removal call has its receiver");

wy::WheelCollider* wheel_collider_on(SceneObject* o) { return o ? o->get_component<wy::WheelCollider>() : nullptr; }
}  // namespace

void PVCARTAG::describe(wy::TypeBuilder<PVCARTAG>& t) {
  using R = PVCARTAG;
  t.field("gb", &R::gb);
  t.field("CarCtrl", &R::CarCtrl);
  t.field("car_sync", &R::car_sync);
  t.field("engineCol", &R::engineCol);
  t.field("playerRepair", &R::playerRepair);
  t.field("engineComplite", &R::engineComplite).saved();
  t.field("StWheelComplite", &R::StWheelComplite).saved();
  t.field("isRelayed", &R::isRelayed);
  for (std::size_t i = 0; i < kCarObjectCount; ++i)
    t.field_at<wy::ObjectRef>(std::string(kCarObjectFields[i]), [i](R& r) -> wy::ObjectRef& { return r.objects[i]; });
  for (std::size_t g = 0; g < kSeatFigures.size(); ++g)
    for (std::size_t k = 0; k < kSeatFigures[g].size(); ++k)
      t.field_at<wy::ObjectRef>(std::string(kSeatFigures[g][k]),
                                [g, k](R& r) -> wy::ObjectRef& { return r.figures[g][k]; });

  // Install receivers: the fit events' own names.
  for (const CarCorner& c : kCarCorners) {
    // The receiver keeps the address of the table row, not a copy, so the row must outlive the
    // registration; c is a reference, so &c is the row itself.
    const CarCorner* cp = &c;
    t.receiver_call(std::string(part_row(c.stock).fit_event), [cp](R& r) { r.install_stock_wheel(*cp); });
    for (int s = 0; s < 2; ++s)
      t.receiver_call(std::string(part_row(c.new_parts[s]).fit_event), [cp, s](R& r) { r.install_new_wheel(*cp, s); });
  }
  for (const CarPair& p : kCarPairs) {
    const CarPair* pp = &p;
    t.receiver_call(std::string(part_row(p.part).fit_event), [pp](R& r) { r.install_pair(*pp); });
  }
  for (const CarPair& p : kCarSteering) {
    const CarPair* pp = &p;
    t.receiver_call(std::string(part_row(p.part).fit_event), [pp](R& r) { r.install_steering(*pp); });
  }
  t.receiver_call(std::string(part_row(Part::engine).fit_event), [](R& r) { r.install_engine(); });
  t.receiver_call(std::string(part_row(Part::Benz).fit_event), [](R& r) { r.pour_fuel(); });
  t.receiver_call(std::string(part_row(Part::Barrel).fit_event), [](R& r) { r.place_barrel(); });

  // Removal receivers.
  for (const CarCorner& c : kCarCorners) {
    const CarCorner* cp = &c;
    t.receiver_call(std::string(c.stock_removal), [cp](R& r) { r.remove_stock_wheel(*cp); });
    for (int s = 0; s < 2; ++s)
      t.receiver_call(std::string(c.new_removal[s]), [cp, s](R& r) { r.remove_new_wheel(*cp, s); });
  }
  for (const CarPair& p : kCarPairs)
    if (!p.removal.empty()) {
      const CarPair* pp = &p;
      t.receiver_call(std::string(p.removal), [pp](R& r) { r.remove_pair(*pp); });
    }
  for (const CarPair& p : kCarSteering) {
    const CarPair* pp = &p;
    t.receiver_call(std::string(p.removal), [pp](R& r) { r.remove_steering(*pp); });
  }
  t.receiver_call(std::string(kFalseEngine), [](R& r) { r.remove_engine(); });

  t.method_call(std::string(kCanisterTakenMethod), [](R& r, int holder_actor) { r.canister_taken(holder_actor); });
}

wy::ObjectRef* PVCARTAG::object_field(std::string_view name) {
  if (const std::size_t i = find_car_object(name); i < kCarObjectCount) return &objects[i];
  for (std::size_t g = 0; g < kSeatFigures.size(); ++g)
    for (std::size_t k = 0; k < kSeatFigures[g].size(); ++k)
      if (kSeatFigures[g][k] == name) return &figures[g][k];
  return nullptr;
}

void PVCARTAG::local_objects(std::vector<const SceneObject*>& out) const {
  for (Slot s : kAllGhosts)
    if (const SceneObject* o = obj(s)) out.push_back(o);
  if (const SceneObject* o = obj(kEngineSlot)) out.push_back(o);
}

bool PVCARTAG::shown(Slot s) const {
  const SceneObject* o = obj(s);
  return o && o->active_self();
}

void PVCARTAG::show(Slot s, bool on) {
  if (SceneObject* o = obj(s)) o->set_active(on);
}

// ---------------------------------------------------------------- hooks

void PVCARTAG::on_first_tick() {
  if (SceneObject* car = obj(kPVCAR)) car->set_tag(std::string(tag::PVCAR));
  // Scene data must set every reference; name the missing ones once, where they are missing.
  std::string missing;
  // Builds a comma-separated list: with only gb and car_sync unset the text is "gb, car_sync";
  // with nothing unset it stays empty and no warning is logged.
  auto note = [&](bool set, std::string_view name) {
    if (set) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  for (std::size_t i = 0; i < kCarObjectCount; ++i) note(bool(objects[i]), kCarObjectFields[i]);
  note(bool(gb), "gb");
  note(bool(CarCtrl), "CarCtrl");
  note(bool(car_sync), "car_sync");
  note(bool(engineCol), "engineCol");
  if (!missing.empty())
    world().log().warn("{}: not set in scene data: {}; what needs them is skipped", describe_location(), missing);
}

// The canister is watched before binding, so its holder is known even on a client that has no
// player yet. Fit events go out only on ticks with `ruka` set.
void PVCARTAG::on_tick() {
  watch_canister();
  MissionComplite* m = bind();
  if (!m) return;
  if (m->ruka) {
    hand_free();
    relay(*m);
  } else {
    carrying(*m);
  }
}

MissionComplite* PVCARTAG::bind() {
  if (MissionComplite* m = playerRepair.get()) return m;
  // Only this client's own player: each fit event is then relayed once, by the fitter's client.
  for (SceneObject* o : world().find_all_with_tag(tag::Player, true))
    if (auto* m = o->get_component<MissionComplite>(); m && m->is_local_player()) {
      playerRepair = m;
      return m;
    }
  return nullptr;
}

// ---------------------------------------------------------------- the bound player's hand

void PVCARTAG::hand_free() {
  for (Slot s : kAllGhosts) show(s, false);
  if (SceneObject* slot = obj(kEngineSlot)) {
    slot->set_tag(std::string(tag::Untagged));
    slot->set_active(false);
  }
  // Rearms the `falseEngine` call, which carrying sends once per carry.
  isRelayed = false;
}

// Only ever turns the ghost on; one shown slot among the first hidden_count is enough to leave it
// as it is. Hiding is left to hand_free and the install receivers.
void PVCARTAG::ghost_unless_fitted(MissionComplite& m, const GhostUnlessFitted& g) {
  if (!m.carried_flag(g.part)) return;
  for (std::size_t i = 0; i < g.hidden_count; ++i)
    if (shown(g.hidden_slots[i])) return;
  show(g.ghost, true);
}

// Runs on every tick of a carry, so each step must stand being repeated. A wheel's removal is sent
// again until its receiver has hidden the model that the condition tests.
void PVCARTAG::carrying(MissionComplite& m) {
  // Stock wheels: one ghost wheel at a time.
  for (const CarCorner& c : kCarCorners)
    if (m.carried_flag(c.stock) && !m.fit_event(c.stock) && !shown(c.new_model[0]) && !shown(c.new_model[1])) {
      // Shows this corner's ghost and hides the others in one pass, so with two stock wheels
      // flagged the later corner in the table wins.
      for (const CarCorner& other : kCarCorners) show(other.ghost, &other == &c);
      if (c.number == 1) show(c.ghost_colliders, true);
    }
  for (const CarriedGhost& g : kBodyGhosts)
    if (m.carried_flag(g.part) && !m.fit_event(g.part)) show(g.ghost, true);

  // The finished engine assembly: the engine slot opens, and the engine comes out of the car.
  if (m.carried_flag(Part::engine) && stand_ready(0) && !m.fit_event(Part::engine)) {
    // Hides the engine on this client at once; the others follow when `falseEngine` reaches
    // remove_engine there.
    show(kEngine, false);
    show(kFakeEngine, true);
    if (SceneObject* slot = obj(kEngineSlot)) {
      slot->set_active(true);
      slot->set_tag(std::string(tag::PickEngine));
    }
    if (!isRelayed) {
      send(kFalseEngine);
      isRelayed = true;
    }
  }

  ghost_unless_fitted(m, kStockSteeringGhost);
  for (const SeatSwap& s : kSeatSwaps)
    if (m.carried_flag(s.carried) && !shown(s.hidden)) seat_swap(m, s);
  for (const GhostUnlessFitted& g : kStockSeatGhosts) ghost_unless_fitted(m, g);
  for (const CarriedGhost& g : kTrimGhosts)
    if (m.carried_flag(g.part) && !m.fit_event(g.part)) show(g.ghost, true);
  for (const GhostUnlessFitted& g : kNewSeatGhosts) ghost_unless_fitted(m, g);
  ghost_unless_fitted(m, kNewSteeringGhost);
  // The spoiler goes on the trunk lid.
  if (m.carried_flag(Part::NewSpoiler) && shown(kBagajnik) && !m.fit_event(Part::NewSpoiler)) show(kSpoilerFake, true);

  // Carried again: off the car.
  for (const CarPair& p : kCarSteering)
    if (m.carried_flag(p.part) && shown(p.model)) send(p.removal);
  for (std::size_t i : kRemovalCornerOrder) {
    const CarCorner& c = kCarCorners[i];
    if (m.carried_flag(c.stock) && shown(c.stock_model)) send(c.stock_removal);
  }
  for (int s = 0; s < 2; ++s)
    for (std::size_t i : kRemovalCornerOrder) {
      const CarCorner& c = kCarCorners[i];
      const Part p = c.new_parts[s];
      if (!m.carried_flag(p)) continue;
      // 1 - s picks the other new set: for s = 0 it tests new_model[1]. The stock wheel or the
      // other set blocks the ghost, the carried wheel's own set does not.
      if (!shown(c.stock_model) && !shown(c.new_model[1 - s])) show(c.ghost, true);
      if (shown(c.new_model[s])) send(c.new_removal[s]);
    }

  if (m.carried_flag(Part::Barrel) && !m.fit_event(Part::Barrel)) show(kBarrelFake, true);
}

// Called on each tick while the seat is carried and `s.hidden` is not shown, so the steps must
// stand being repeated. They replace the seat's sit handler with its fit handler and drop its
// take-out handler.
void PVCARTAG::seat_swap(MissionComplite& m, const SeatSwap& s) {
  send(s.removal);
  if (wy::Button* take_out = m.buttonZabrat.get()) {
    if (wy::Image* img = take_out->target_image()) img->set_enabled(false);
    take_out->remove_listener(m, s.take_out_handler);
  }
  if (wy::RichLabel* label = m.helpZabratTxt.get()) label->text.clear();
  if (wy::Button* action = m.button.get()) {
    action->remove_listener(m, s.sit_handler);
    // As the dispatcher binds: one binding, moved to the end, so a press fits once.
    if (m.type().method(s.fit_handler)) action->add_listener_last(m, s.fit_handler);
  }
}

// fit_event gives a reference into the player, so clearing `event` consumes the fit. The
// canister's event stays set and is sent on each tick until canister_taken clears it.
void PVCARTAG::relay(MissionComplite& m) {
  for (const RelayedEvent& e : kRelayOrder) {
    bool& event = m.fit_event(e.part);
    if (!event) continue;
    // The engine goes in only once the stand's later stages are all in; until then it waits.
    if (e.part == Part::engine && !stand_ready(kEngineReadyFrom)) continue;
    send(e.call);
    // The canister pours for as long as it sits in the filler.
    if (e.part != Part::Benz) event = false;
  }
}

// The target includes this client, so the sender's own car changes through the same receivers as
// everyone else's. Without a networked view nothing runs locally either.
void PVCARTAG::send(std::string_view call) {
  wy::NetworkView* view = object().get_component<wy::NetworkView>();
  if (view && view->networked()) {
    view->rpc(call, wy::RpcTarget::all);
    return;
  }
  if (!warned_no_view_) {
    warned_no_view_ = true;
    world().log().warn("{}: the car has no networked view; \"{}\" and later calls are not sent",
                       describe_location(), call);
  }
}

// Touches only the player bound on this client, if there is one. The removal receivers use it to
// drop a pending fit, so that relay does not put the part straight back.
void PVCARTAG::clear_fit_event(Part p) {
  if (MissionComplite* m = playerRepair.get()) m->fit_event(p) = false;
}

// Tests the flags from index `from` on; 0 asks for the whole stand. A missing stand, an undeclared
// field, a value that is not a bool and a false flag all count as not ready.
bool PVCARTAG::stand_ready(std::size_t from) const {
  const wy::Component* stand = engineCol.get();
  if (!stand) return false;
  for (std::size_t i = from; i < kStandFlags.size(); ++i) {
    const wy::FieldInfo* f = stand->type().field(kStandFlags[i]);
    if (!f) return false;
    const wy::Value v = f->get(*stand);
    const bool* set = std::get_if<bool>(&v);
    if (!set || !*set) return false;
  }
  return true;
}

// ---------------------------------------------------------------- install receivers

void PVCARTAG::install_stock_wheel(const CarCorner& c) {
  show(c.ghost, false);
  show(c.ghost_colliders, false);
  show(c.stock_model, true);
  show(c.stock_collider, true);
  // Back on the stock wheel, also where a new wheel was before.
  if (wy::VehicleController* car = CarCtrl.get())
    car->set_wheel(c.corner, obj(c.stock_model), wheel_collider_on(obj(c.stock_collider)));
  // The sync takes the object that carries the collider, the controller the collider itself; both
  // must change together to follow the same wheel.
  if (wy::VehicleStateSync* sync = car_sync.get()) sync->set_wheel(static_cast<int>(c.corner), obj(c.stock_collider));
}

void PVCARTAG::install_new_wheel(const CarCorner& c, int set) {
  const auto s = static_cast<std::size_t>(set);
  show(c.ghost, false);
  show(c.ghost_colliders, false);
  show(c.new_model[s], true);
  show(c.new_collider[s], true);
  SceneObject* collider = obj(c.new_collider[s]);
  if (wy::VehicleController* car = CarCtrl.get()) car->set_wheel(c.corner, obj(c.new_model[s]), wheel_collider_on(collider));
  // The state sync streams the spin of the wheel collider its reference carries.
  if (wy::VehicleStateSync* sync = car_sync.get()) sync->set_wheel(static_cast<int>(c.corner), collider);
}

void PVCARTAG::install_pair(const CarPair& p) {
  show(p.ghost, false);
  show(p.model, true);
}

void PVCARTAG::install_steering(const CarPair& p) {
  if (wy::VehicleController* car = CarCtrl.get()) car->set_steering_wheel(obj(p.model));
  show(p.ghost, false);
  show(p.model, true);
  StWheelComplite = true;
}

// Clearing the event first drops a fit still pending on this client. The engine button does
// nothing until engineComplite is set.
void PVCARTAG::install_engine() {
  clear_fit_event(Part::engine);
  show(kFakeEngine, false);
  show(kEngine, true);
  engineComplite = true;
  show(kEngineCollider, true);
  // The car's engine shows the intake the engine assembly has.
  if (shown(kFilterEngine)) {
    show(kFilter, true);
    show(kCompressor, false);
  }
  // Tested second, so with both intakes shown on the assembly the compressor stays; with neither
  // shown, the car's filter and compressor keep their state.
  if (shown(kCompressorEngine)) {
    show(kFilter, false);
    show(kCompressor, true);
  }
}

void PVCARTAG::place_barrel() {
  SceneObject* barrel = obj(kBarrel);
  const SceneObject* place = obj(kBarrelFake);
  if (barrel && place) barrel->set_pose(place->position(), place->rotation());
}

// ---------------------------------------------------------------- the canister

MissionComplite* PVCARTAG::canister_holder() const {
  // Starts at the canister's parent and climbs, so the nearest carrier is found at any depth; null
  // means that nobody holds it or that it is unset.
  const SceneObject* can = obj(kBenz);
  for (const SceneObject* o = can ? can->parent() : nullptr; o; o = o->parent())
    if (auto* m = o->get_component<MissionComplite>()) return m;
  return nullptr;
}

// While the canister hangs from a hand this clears the local Benz event every tick, so a fit lasts
// only once the canister has left the hand. A holder without a PV is recorded as 0.
void PVCARTAG::watch_canister() {
  if (const MissionComplite* holder = canister_holder()) canister_taken(holder->PV ? holder->PV->owner_actor() : 0);
}

void PVCARTAG::canister_taken(int holder_actor) {
  // Kept after the canister leaves the hand, since pour_fuel compares it with the sender later.
  canister_holder_actor_ = holder_actor;
  // Taken out of the filler, by anyone: this client's fitter stops pouring until a new fit.
  clear_fit_event(Part::Benz);
}

// Pours one frame's worth for each received call; relay sends one per tick while the Benz event is
// set, so pouring ends when the calls stop.
void PVCARTAG::pour_fuel() {
  watch_canister();
  // A receipt sent before its sender saw the canister taken must not pull it back into the
  // filler: while it hangs from a hand, and from anyone but whoever last held it, none pours.
  if (canister_holder()) return;
  const int sender = world().get<wy::Network>().rpc_sender();
  // With holder 2 recorded, a call from actor 3 is ignored and one from actor 2 goes on; a 0 on
  // either side skips the check.
  if (sender != 0 && canister_holder_actor_ != 0 && sender != canister_holder_actor_) return;

  SceneObject* can = obj(kBenz);
  if (const SceneObject* place = obj(kFakeBenz); can && place) can->set_pose(place->position(), place->rotation());
  show(kFakeBenz, false);
  if (auto* body = can ? can->get_component<wy::RigidBody>() : nullptr) {
    body->set_constraints(wy::freeze_all);
    body->set_use_gravity(false);
  }

  wy::VehicleController* car = CarCtrl.get();
  if (!car) return;
  float tank = car->fuel();
  if (tank < kTankFull) {
    GasBak* canister = gb.get();
    const float litres = canister ? canister->FloatGas : 0.0f;
    if (litres > 0) {
      // What leaves the canister is what reaches the tank: neither end makes or loses fuel.
      const float step = std::min({kPourRate * world().dt(), litres, kTankFull - tank});
      // With 39.9 in the tank, 5 litres in the canister and dt 0.1, the limits are 0.35, 5 and
      // 0.1: step is 0.1, 4.9 litres remain and the tank becomes 40. The end values 0 and
      // kTankFull are assigned, not computed, so rounding cannot leave the tank just short of
      // full, which the == test below relies on.
      canister->FloatGas = step >= litres ? 0.0f : litres - step;
      tank = step >= kTankFull - tank ? kTankFull : tank + step;
      car->set_fuel(tank);
    } else {
      world().log().info("return1");
    }
  }
  if (car->fuel() == kTankFull) world().log().info("return2");
}

// ---------------------------------------------------------------- removal receivers

void PVCARTAG::remove_stock_wheel(const CarCorner& c) {
  clear_fit_event(c.stock);
  show(c.stock_model, false);
  // The car must not drive on a wheel that is not there.
  show(c.stock_collider, false);
  show(c.ghost_colliders, true);
  // At a front corner only the ghost colliders come on.
  if (c.rear) show(c.ghost, true);
}

void PVCARTAG::remove_new_wheel(const CarCorner& c, int set) {
  const auto s = static_cast<std::size_t>(set);
  clear_fit_event(c.new_parts[s]);
  show(c.new_model[s], false);
  show(c.new_collider[s], false);
  show(c.ghost_colliders, true);
  if (c.rear) show(c.ghost, true);
}

void PVCARTAG::remove_pair(const CarPair& p) {
  clear_fit_event(p.part);
  show(p.ghost, true);
  show(p.model, false);
}

// Null takes the wheel away from the controller before the model is hidden, and clearing
// StWheelComplite makes steering_allowed return false again.
void PVCARTAG::remove_steering(const CarPair& p) {
  clear_fit_event(p.part);
  if (wy::VehicleController* car = CarCtrl.get()) car->set_steering_wheel(nullptr);
  show(p.ghost, true);
  show(p.model, false);
  StWheelComplite = false;
}

// Stopping the engine is not enough: with engineComplite still set, the engine button could start
// it again. The fake engine is not touched here; carrying shows it on the carrier's client.
void PVCARTAG::remove_engine() {
  engineComplite = false;
  if (wy::VehicleController* car = CarCtrl.get()) car->stop_engine();
  show(kEngine, false);
  world().log().info("falseEngine");
}

}  // namespace game
