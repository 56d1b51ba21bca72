#pragma once
// The engine stand built in code beside the small yard: the stand with its view, fit point,
// outlined ghosts and hidden models, the car's vehicle controller at 160 km/h, and the loose
// engine parts. Offline for one client, or in a room of two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/engine_collection.h"
#include "platform/animation/register.h"
#include "platform/audio/register.h"
#include "platform/camera/register.h"
#include "platform/render/outline.h"
#include "platform/render/register.h"
#include "platform/vehicle/register.h"
#include "platform/vehicle/vehicle_controller.h"
#include "yard.h"

namespace game::test {

inline constexpr int kStandView = 950;
inline constexpr float kBaseSpeed = 160;

// The loose parts the stand takes, and the engine assembly they end under.
inline constexpr Part kStandParts[] = {
    Part::czulindr, Part::Crunk,  Part::Clutch,  Part::CylHead,   Part::CamVal,   Part::Belt,
    Part::OilPan,   Part::ValvesCover, Part::HeadCover, Part::IntMan, Part::ExMan, Part::Carbur,
    Part::AirFilter, Part::IgnSys, Part::Detal01, Part::Detal02, Part::Detal03, Part::engine,
};

inline void add_stand(wy::World& w) {
  wy::register_animation_types();
  wy::register_audio_types();
  wy::register_render_types();
  wy::register_camera_types();
  wy::register_vehicle_types();
  for (std::size_t i = 0; i < std::size(kStandParts); ++i)
    add_part(w, kStandParts[i], {3.0f * static_cast<float>(i), 1, 40});

  w.begin_batch();
  // The car's own controller where the car is built already, else one of its own.
  wy::SceneObject* car = w.find_with_tag("PVCAR", true);
  auto* existing = car->get_component<wy::VehicleController>();
  auto& ctrl = existing ? *existing : car->add_component<wy::VehicleController>();
  ctrl.set_max_speed(kBaseSpeed);

  wy::SceneObject& stand = w.create_object("EngineStand");
  stand.set_position({0, 0, 60});
  stand.add_component<wy::NetworkView>().view_id = kStandView;
  auto& ec = stand.add_component<EngineCollection>();
  ec.carCtrl = &ctrl;
  wy::SceneObject& fit = w.create_object("zas", &stand);
  fit.set_local_position({0, 1.5f, 0});
  auto& box = fit.add_component<wy::BoxCollider>();
  box.set_size({1, 1, 1});
  box.set_trigger(true);
  ec.tagCollection = &fit;
  for (std::size_t i = 0; i < kStandGhostFields.size(); ++i) {
    wy::SceneObject& g = w.create_object(std::string(kStandGhostFields[i]), &stand);
    g.add_component<wy::Outline>().set_enabled(false);
    ec.ghosts[i] = &g;
  }
  for (std::size_t i = 0; i < kStandModelFields.size(); ++i) {
    wy::SceneObject& m = w.create_object(std::string(kStandModelFields[i]), &stand);
    ec.models[i] = &m;
  }
  w.end_batch();
  fit.set_active(false);
  for (auto& m : ec.models) m->set_active(false);
}

inline EngineCollection& stand_of(wy::World& w) {
  return *w.find("EngineStand", true)->get_component<EngineCollection>();
}
inline wy::VehicleController& car_of(wy::World& w) {
  return *w.find_with_tag("PVCAR", true)->get_component<wy::VehicleController>();
}

// Sets exactly these stages (`first<n>`).
inline void set_stages(EngineCollection& ec, std::initializer_list<int> firsts) {
  ec.first.fill(false);
  for (int n : firsts) ec.first[static_cast<std::size_t>(n - 1)] = true;
}

// One offline client with its player and the stand.
struct OfflineStand : OfflineYard {
  OfflineStand() {
    add_stand(w);
    start();
  }
  EngineCollection& ec() { return stand_of(w); }
  wy::VehicleController& car() { return car_of(w); }
  wy::SceneObject* model(StandModel m) { return ec().model(m); }
  // Takes a part as the pick handler does, then lets the stand see it for a frame.
  void carry(Part p) {
    me->pick(p);
    w.step();
  }
  // Fits the carried part as its fit handler does; the next frame relays it.
  void fit(Part p) {
    me->fit(fit_row(p));
    w.step();
  }
  bool in_hand(Part p) {
    const wy::SceneObject* o = me->part(p);
    return o && o->parent() &&
           (o->parent() == me->headtarget.get() || o->parent() == me->ZadTrigger3.get()) && me->carried_flag(p);
  }
};

}  // namespace game::test
