/*
 * Loads the default world once per suite and answers the searches that the scene tests make in it.
 * Setup registers the types, opens the project, loads the scene, lists its objects and only then
 * adds a character clone. The tests therefore share one mutable world, and whatever a test creates
 * it must also remove. Searches over the stored list see inactive objects but not the clone, while
 * lookup() asks the live world.
 */
#include "tests/scenes/world_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/runner.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"

namespace game::test {

std::unique_ptr<wy::World> WorldTest::world_;
std::vector<wy::SceneObject*> WorldTest::objects_;
wy::SceneObject* WorldTest::car_ = nullptr;
wy::SceneObject* WorldTest::stand_ = nullptr;
wy::SceneObject* WorldTest::engine_assembly_ = nullptr;
wy::SceneObject* WorldTest::character_ = nullptr;
double WorldTest::load_ms_ = 0;

namespace {
std::filesystem::path source_dir() {
  const char* s = std::getenv("WY_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::path(WY_TEST_SOURCE_ROOT);
}
}  // namespace

void WorldTest::SetUpTestSuite() {
  wy::app::register_all_types();
  world_ = std::make_unique<wy::World>();
  auto& scenes = world_->get<wy::SceneManager>();
  ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
  auto t0 = std::chrono::steady_clock::now();
  // Only the scene load is timed; opening the project is already done.
  ASSERT_TRUE(scenes.load_now(2)) << scenes.last_error();
  load_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Listed before the character is cloned, so all() and only() cover authored objects alone.
  for (auto* r : world_->roots()) r->visit([](wy::SceneObject& o) { objects_.push_back(&o); });
  car_ = world_->find_path("/PVCAR");
  stand_ = world_->find_path("/EngineStand");
  engine_assembly_ = world_->find_with_tag("Engine");
  ASSERT_TRUE(car_ && stand_ && engine_assembly_) << "the car, the engine stand and the engine assembly";
  character_ = world_->get<wy::Resources>().instantiate("NetTemplates/Character0", {-14, 2.05f, -12}, {});
  ASSERT_TRUE(character_);
  world_->get<wy::PhysicsWorld>().sync_transforms();
}

void WorldTest::TearDownTestSuite() {
  // The list holds plain pointers into the world, so it is emptied before the world is destroyed.
  objects_.clear();
  world_.reset();
}

std::vector<wy::SceneObject*> WorldTest::all(Match m, const wy::SceneObject* under) {
  std::vector<wy::SceneObject*> out;
  for (auto* o : objects_)
    if (m.matches(o->tag(), o->name()) && (!under || o->is_descendant_of(*under))) out.push_back(o);
  return out;
}

// None and several both count as failure. Unlike in all(), `under` must be given, since the
// failure message reads its path.
wy::SceneObject* WorldTest::only(Match m, const wy::SceneObject* under) {
  auto found = all(m, under);
  EXPECT_EQ(found.size(), 1u) << describe(m) << " below " << under->path();
  return found.size() == 1 ? found.front() : nullptr;
}

wy::SceneObject* WorldTest::lookup(Match m) {
  return m.test == TestKind::tag ? world_->find_with_tag(m.text) : world_->find(m.text);
}

std::string describe(Match m) {
  return std::string(m.test == TestKind::tag ? "tag \"" : "name \"") + std::string(m.text) + "\"";
}

}  // namespace game::test
