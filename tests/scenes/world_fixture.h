#pragma once
// The default world loaded once for a whole suite, with the types that every program opening the
// project registers (the headless runner's), plus the lookups the checks share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "shared/vocabulary_types.h"

namespace game::test {

class WorldTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static wy::World& world() { return *world_; }
  // Every object of the world, inactive ones included, in creation order.
  static const std::vector<wy::SceneObject*>& objects() { return objects_; }
  static std::vector<wy::SceneObject*> all(Match m, const wy::SceneObject* under = nullptr);
  // The one object below `under` that matches; fails the test and returns null otherwise.
  static wy::SceneObject* only(Match m, const wy::SceneObject* under);
  // What the game's own lookups by tag or by name return: active objects only.
  static wy::SceneObject* lookup(Match m);
  static wy::SceneObject* car() { return car_; }
  static wy::SceneObject* stand() { return stand_; }
  static wy::SceneObject* engine_assembly() { return engine_assembly_; }
  // A character clone made from the template, as the spawner will make it.
  static wy::SceneObject* character() { return character_; }
  static double load_ms() { return load_ms_; }

 private:
  static std::unique_ptr<wy::World> world_;
  static std::vector<wy::SceneObject*> objects_;
  static wy::SceneObject* car_;
  static wy::SceneObject* stand_;
  static wy::SceneObject* engine_assembly_;
  static wy::SceneObject* character_;
  static double load_ms_;
};

std::string describe(Match m);

}  // namespace game::test
