#pragma once
// Safe zones: a player stepping in makes the master clear every monster on every client; a
// player stepping out makes the master create a new one at a monster spawn point 1 s later.
// Monsters are templates tagged "Zombie" whose behaviour belongs to the platform.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/contact_listener.h"

namespace game {

class SafeZone : public wy::Component, public wy::TriggerListener {
 public:
  std::vector<wy::TemplateRef> AllCharacters;
  int i = 0;
  wy::ObjectRef controller;

  void Drop();
  void on_trigger_enter(wy::Collider& other) override;
  void on_trigger_exit(wy::Collider& other) override;

 protected:
  template <class T> static void describe_zone(wy::TypeBuilder<T>& t) {
    t.field("AllCharacters", static_cast<std::vector<wy::TemplateRef> T::*>(&SafeZone::AllCharacters));
    t.field("i", static_cast<int T::*>(&SafeZone::i));
    t.field("controller", static_cast<wy::ObjectRef T::*>(&SafeZone::controller));
    t.receiver("Drop", static_cast<void (T::*)()>(&SafeZone::Drop));
  }
  // The spawn-point list of the monster registry this zone draws from.
  virtual const std::vector<wy::ObjectRef>* points() const = 0;
  virtual const char* points_name() const = 0;

 private:
  wy::Routine spawn_later();
  void spawn();
};

class aitrigger1 : public SafeZone {
  WY_COMPONENT(aitrigger1)
 public:
  static void describe(wy::TypeBuilder<aitrigger1>& t) { describe_zone(t); }

 protected:
  const std::vector<wy::ObjectRef>* points() const override;
  const char* points_name() const override { return "spawnPoints"; }
};

class aitrigger2 : public SafeZone {
  WY_COMPONENT(aitrigger2)
 public:
  static void describe(wy::TypeBuilder<aitrigger2>& t) { describe_zone(t); }

 protected:
  const std::vector<wy::ObjectRef>* points() const override;
  const char* points_name() const override { return "spawnPoints2"; }
};

// Scene markers with no behaviour.
class MonsterManager : public wy::Component {
  WY_COMPONENT(MonsterManager)
 public:
  static void describe(wy::TypeBuilder<MonsterManager>&) {}
};

class spawnMonsterM : public wy::Component {
  WY_COMPONENT(spawnMonsterM)
 public:
  static void describe(wy::TypeBuilder<spawnMonsterM>&) {}
};

}  // namespace game
