#pragma once
// The scene spawners: the master tells every client to spawn, and only the master creates
// the spawner's object at a random point of the spawner's registry.
#include <vector>

#include "platform/core/component.h"
#include "platform/net/network_view.h"
#include "rooms/spawn_registry.h"

namespace game {

class SceneSpawner : public wy::Component {
 public:
  wy::Ref<wy::NetworkView> PV;
  std::vector<wy::TemplateRef> AllCharacters;
  wy::ObjectRef controller;
  int i = 0;

  void on_first_tick() override;

 protected:
  template <class T> static void describe_spawner(wy::TypeBuilder<T>& t) {
    t.field("PV", static_cast<wy::Ref<wy::NetworkView> T::*>(&SceneSpawner::PV));
    t.field("AllCharacters", static_cast<std::vector<wy::TemplateRef> T::*>(&SceneSpawner::AllCharacters));
    t.field("controller", static_cast<wy::ObjectRef T::*>(&SceneSpawner::controller));
    t.receiver("SpawnGg", &T::SpawnGg);
  }
  // The receiver of "SpawnGg", drawing a point with `draw` from the spawner's registry.
  void spawn(wy::SceneObject* (*draw)(wy::World&, std::string_view reader));

 private:
  bool spawned_ = false;  // once per spawner, so once per visit of the world
};

#define WY_SCENE_SPAWNER(Name, Points)                                     \
  class Name : public SceneSpawner {                                       \
    WY_COMPONENT(Name)                                                     \
   public:                                                                 \
    static void describe(wy::TypeBuilder<Name>& t) { describe_spawner(t); } \
    void SpawnGg() { spawn(&Points::draw); }                               \
  };

WY_SCENE_SPAWNER(SpawnG, SpawnGameManager)
WY_SCENE_SPAWNER(SpawnG2, SpawnGameManager1)
WY_SCENE_SPAWNER(SpawnG3, SpawnGameManager2)
WY_SCENE_SPAWNER(SpawnG4, SpawnGameManager3)
#undef WY_SCENE_SPAWNER

}  // namespace game
