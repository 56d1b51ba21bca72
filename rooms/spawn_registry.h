#pragma once
// Spawn-point registries: scene components that take their class's per-world `Instance` when
// enabled, unless a live registry of the class holds it (the first enabled wins).
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace game {

class SpawnPointRegistry : public wy::Component {
 public:
  std::vector<wy::ObjectRef> spawnPoints;

  // A random live point of `spawnPoints`, or null (logged, naming `reader`) when the registry
  // is missing, destroyed or empty, or the drawn point is gone.
  static wy::SceneObject* draw(wy::World& w, SpawnPointRegistry* registry, std::string_view registry_name,
                               std::string_view reader);

 protected:
  template <class T> static void describe_points(wy::TypeBuilder<T>& t) { 
    t.field("spawnPoints", static_cast<std::vector<wy::ObjectRef> T::*>(&SpawnPointRegistry::spawnPoints));
  }
};

// Each registry class keeps its own per-world Instance.
template <class T> class Registry : public SpawnPointRegistry {
 public:
  struct Slot {
    wy::Ref<T> instance;
  };
  static T* Instance(wy::World& w) {
    auto* s = w.find<Slot>();
    T* r = s ? s->instance.get() : nullptr;
    return r && !r->destroyed() && !r->object().destroyed() ? r : nullptr;
  }
  static wy::SceneObject* draw(wy::World& w, std::string_view reader) {
    return SpawnPointRegistry::draw(w, Instance(w), T::type_name(), reader);
  }
  void on_enable() override {
    if (!Instance(world())) world().template get<Slot>().instance = static_cast<T*>(this);
  }
};

#define WY_SPAWN_REGISTRY(Name)                                                  \
  class Name : public Registry<Name> {                                           \
    WY_COMPONENT(Name)                                                           \
   public:                                                                       \
    static void describe(wy::TypeBuilder<Name>& t) { describe_points(t); }      \
  };

WY_SPAWN_REGISTRY(SpawnManager)       // player spawn points of online play
WY_SPAWN_REGISTRY(SpawnGameManager)   // single player; the first scene spawner
WY_SPAWN_REGISTRY(SpawnGameManager1)  // the second scene spawner
WY_SPAWN_REGISTRY(SpawnGameManager2)  // the third
WY_SPAWN_REGISTRY(SpawnGameManager3)  // the fourth
WY_SPAWN_REGISTRY(SpawnAI)            // read by nothing
#undef WY_SPAWN_REGISTRY

// Monster spawn points, two lists.
class SpawnGameManagerMonster : public Registry<SpawnGameManagerMonster> {
  WY_COMPONENT(SpawnGameManagerMonster)
 public:
  static void describe(wy::TypeBuilder<SpawnGameManagerMonster>& t) {
    describe_points(t);
    t.field("spawnPoints2", &SpawnGameManagerMonster::spawnPoints2);
  }
  std::vector<wy::ObjectRef> spawnPoints2;
};

}  // namespace game
