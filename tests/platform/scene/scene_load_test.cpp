/*
 * Follows scenes from project files on disk to live objects in a World. The fixture writes a build
 * list, three scenes and a template into a temporary folder and opens it as a project; its tests
 * then request scenes by name or index, at once or in the background, and step the world to see
 * when they take effect. Lines written by component hooks show the order of creation and
 * destruction. The last two tests open faulty projects without the fixture, because its set-up
 * insists on an open that succeeds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/resources.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/probe.h"
#include "tests/platform/scene/temp_dir.h"

namespace wy {
namespace {

using test::Journal;
using test::Probe;

// Scenes 2 and 3 are listed although one holds bad data and the other has no file. Opening the
// project still succeeds; each fails only when it is asked for.
const char* build_list = R"({
  "scenes": [
    {"index": 0, "name": "Menu", "file": "menu.json"},
    {"index": 1, "name": "World", "file": "world.json"},
    {"index": 2, "name": "Broken", "file": "broken.json"},
    {"index": 3, "name": "Missing", "file": "missing.json"}
  ],
  "layers": {"NoRay": 2, "PlayerChar": 12, "PlayerChar2": 13, "DIEPLAYER": 16}
})";

class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before open_project, which reads the templates and refuses those with unregistered
    // component types.
    test::register_probe_types();
    dir.write("scenes/build-list.json", build_list);
    dir.write("scenes/menu.json", R"({"objects": [
      {"id": 1, "name": "Title", "components": [{"type": "Probe"}]},
      {"id": 2, "name": "Keeper", "components": [{"type": "Probe"}]}]})");
    // Car points at Stand, which comes later in the file, so references can be resolved only once
    // the later objects are known. Hidden starts inactive to show which hooks such an object gets.
    dir.write("scenes/world.json", R"({"objects": [
      {"id": 10, "name": "Car", "layer": "PlayerChar2", "components": [{"type": "Probe", "fields": {"target": "/Car/Wheel", "partner": {"object": "/Stand"}}}],
       "children": [{"id": 11, "name": "Wheel", "components": [{"type": "Probe"}]}]},
      {"id": 12, "name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
      {"id": 13, "name": "Stand", "components": [{"type": "Probe", "fields": {"spawn": "NetTemplates/PlayerManager"}}]}]})");
    // Fine comes before the faulty object, so building while still reading would leave it behind
    // in the world.
    dir.write("scenes/broken.json", R"({"objects": [
      {"id": 1, "name": "Fine", "components": [{"type": "Probe"}]},
      {"id": 2, "name": "Bad", "components": [{"type": "Probe", "fields": {"count": true}}]}]})");
    // A plain path names an object inside the template; the {"scene": ...} form names one in the
    // world where the clone is made.
    dir.write("resources/NetTemplates/PlayerManager.json", R"({"objects": [
      {"id": 1, "name": "PlayerManager", "components": [{"type": "Probe", "fields": {
         "target": "/PlayerManager/Hand", "points": [{"scene": "/Stand"}, {"scene": "/Nowhere"}]}}],
       "children": [{"id": 2, "name": "Hand"}]}]})");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // project that did not open.
    ASSERT_TRUE(scenes().open_project(dir.path())) << scenes().last_error();
  }
  SceneManager& scenes() { return world.get<SceneManager>(); }
  Journal& journal() { return world.get<Journal>(); }

  // Declared before world and so destroyed after it: the folder is still there while the world
  // shuts down.
  test::TempDir dir;
  World world;
};

TEST_F(SceneLoad, BuildsAtTheEndOfTheFrameInSceneOrderAndNoticesBeforeFirstTicks) {
  std::vector<std::string> notices;
  // The notice goes into the same journal as the hooks, so its place among their lines can be
  // checked.
  scenes().add_loaded_listener([&](const SceneLoaded& e) {
    notices.push_back(std::to_string(e.index) + " " + e.name);
    journal().lines.push_back("notice");
  });
  auto op = scenes().load("World");
  ASSERT_TRUE(op);
  EXPECT_EQ(world.find("Car"), nullptr);  // not before the end of the frame
  world.step();
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(scenes().active_index(), 1);
  EXPECT_EQ(notices, std::vector<std::string>{"1 World"});
  // An object is created and enabled before the next one is created, and a parent comes before its
  // child. Hidden is inactive, so it is created but not enabled.
  EXPECT_EQ(journal().lines,
            (std::vector<std::string>{"create /Car", "enable /Car", "create /Car/Wheel", "enable /Car/Wheel",
                                      "create /Hidden", "create /Stand", "enable /Stand", "notice"}));
  // First ticks arrive one step after the build, which is why the list above holds none.
  world.step();
  EXPECT_TRUE(journal().has("first /Car"));
  EXPECT_FALSE(journal().has("first /Hidden"));

  SceneObject* car = world.find("Car");
  ASSERT_TRUE(car);
  // The scene says "PlayerChar2", which the build list maps to 13.
  EXPECT_EQ(car->layer(), 13);
  EXPECT_EQ(world.layer_from_name("DIEPLAYER"), 16);
  auto* probe = car->get_component<Probe>();
  EXPECT_EQ(probe->target.get(), car->find_child("Wheel"));
  EXPECT_EQ(probe->partner.get(), world.find("Stand")->get_component<Probe>());
  EXPECT_EQ(scenes().find_by_id(11), car->find_child("Wheel"));
  EXPECT_EQ(scenes().id_of(*car), 10);
}

TEST_F(SceneLoad, ReplacesTheSceneButKeepsPersistentObjects) {
  // Unlike load, this builds before it returns, so Keeper can be looked up without a step.
  ASSERT_TRUE(scenes().load_now("Menu"));
  world.set_persistent(*world.find("Keeper"));
  world.step();
  // Drops the lines from building Menu, so that the checks below see the switch alone.
  journal().lines.clear();
  scenes().load(1);
  world.step();
  EXPECT_TRUE(journal().has("destroy /Title"));
  EXPECT_FALSE(journal().has("destroy /Keeper"));
  // A missing destroy line would give -1 and pass here too; the has() check above rules that out.
  EXPECT_LT(journal().at("destroy /Title"), journal().at("create /Car"));
  EXPECT_EQ(world.find("Title"), nullptr);
  EXPECT_NE(world.find("Keeper"), nullptr);
  EXPECT_NE(world.find("Car"), nullptr);
}

TEST_F(SceneLoad, UnknownScenesAndRepeatedRequestsAreLoggedNotLoaded) {
  EXPECT_EQ(scenes().load(42), nullptr);
  EXPECT_EQ(scenes().load("Nowhere"), nullptr);
  EXPECT_TRUE(world.log().contains("no scene index 42", LogLevel::error));
  EXPECT_TRUE(world.log().contains("no scene \"Nowhere\"", LogLevel::error));

  auto first = scenes().load_async(1);
  auto again = scenes().load(1);
  // The repeated request gets the operation already under way, not null or a second one, even
  // though one call was load_async and the other load.
  EXPECT_EQ(first, again);
  EXPECT_TRUE(world.log().contains("already loading; request ignored"));
  world.run_frames(3);
  // Car, Wheel, Hidden and Stand make four, with the inactive Hidden counted in. A second build on
  // top would give eight.
  EXPECT_EQ(world.find_all_with_tag("Untagged", true).size(), 4u);  // built once
}

TEST_F(SceneLoad, BadSceneDataFailsWholeAndLeavesTheOldSceneStanding) {
  ASSERT_TRUE(scenes().load_now("Menu"));
  auto op = scenes().load(2);
  world.step();
  // Done also covers failure, so a caller has to ask failed() as well; progress stays below 1 in
  // that case.
  EXPECT_TRUE(op->is_done());
  EXPECT_TRUE(op->failed());
  EXPECT_LT(op->progress(), 1.0f);
  EXPECT_NE(op->error().find("broken.json: /Bad (Probe): field \"count\": expected int, got bool"), std::string::npos)
      << op->error();
  EXPECT_EQ(world.find("Fine"), nullptr);  // nothing half-built
  EXPECT_NE(world.find("Title"), nullptr);
  // Menu is still the active scene after the failed switch.
  EXPECT_EQ(scenes().active_index(), 0);

  auto missing = scenes().load(3);
  world.step();
  EXPECT_TRUE(missing->failed());
  EXPECT_TRUE(world.log().contains("missing.json: cannot be read", LogLevel::error));
}

TEST_F(SceneLoad, BackgroundProgressStaysBelowOneUntilTheSceneIsActive) {
  // With one object a step, the four objects of World are prepared over several steps rather than
  // in one.
  scenes().settings().objects_per_step = 1;
  float hold = 0.45f;
  // The hook is given the real progress and returns the one to report. Capping it at 0.45 also
  // holds back activation, and since hold is captured by reference, raising it later releases the
  // load. The wy:: prefix is needed because plain SceneLoad would mean the fixture class here.
  scenes().set_pacing_hook([&](const wy::SceneLoad&, float p) { return std::min(p, hold); });
  auto op = scenes().load_async(1);
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    world.step();
    seen.push_back(op->progress());
    ASSERT_FALSE(op->is_done());
    ASSERT_EQ(world.find("Car"), nullptr);
  }
  EXPECT_GT(seen.front(), 0.0f);
  EXPECT_FLOAT_EQ(seen.back(), 0.45f);
  // Reported progress may stand still but must not fall back.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);

  hold = 1.0f;
  world.step();
  // Prepared and released: the scene becomes active in this frame and only then reports 1.
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_NE(world.find("Car"), nullptr);
}

TEST_F(SceneLoad, BackgroundProgressReachesNinetyPercentBeforeActivation) {
  auto op = scenes().load_async("World");
  world.step();
  // With the default settings one step prepares the whole scene. Progress then waits at 0.9, and
  // activation in the next step brings it to 1.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_EQ(world.find("Car"), nullptr);
  world.step();
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_NE(world.find("Car"), nullptr);
}

TEST_F(SceneLoad, TemplatesCloneByResourceNameAndResolveSceneObjectsAtCloneTime) {
  // World has to be loaded first, because the template's "/Stand" is looked up among its objects.
  ASSERT_TRUE(scenes().load_now("World"));
  ASSERT_TRUE(world.get<Resources>().has("NetTemplates/PlayerManager"));
  SceneObject* a = world.get<Resources>().instantiate("NetTemplates/PlayerManager", Vec3{1, 2, 3}, Quat{});
  SceneObject* b = world.get<Resources>().instantiate("NetTemplates/PlayerManager", Vec3{}, Quat{});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "PlayerManager(Clone)");
  EXPECT_EQ(a->position(), (Vec3{1, 2, 3}));
  auto* pa = a->get_component<Probe>();
  EXPECT_EQ(pa->target.get(), a->find_child("Hand"));  // its own hand, not the other clone's
  EXPECT_EQ(b->get_component<Probe>()->target.get(), b->find_child("Hand"));
  ASSERT_EQ(pa->points.size(), 2u);
  EXPECT_EQ(pa->points[0].get(), world.find("Stand"));
  // Nothing in the world is called Nowhere. The entry becomes null but keeps its place, so the
  // list still has two.
  EXPECT_EQ(pa->points[1].get(), nullptr);
  EXPECT_EQ(world.find("Stand")->get_component<Probe>()->spawn.resource, "NetTemplates/PlayerManager");
}

TEST(SceneOpen, ABadTemplateFailsTheOpenNamingTheFile) {
  test::register_probe_types();
  test::TempDir dir;
  dir.write("scenes/build-list.json", build_list);
  dir.write("resources/Things/Broken.json", R"({"objects": [{"id": 1, "name": "X", "components": [{"type": "Missing"}]}]})");
  World w;
  EXPECT_FALSE(w.get<SceneManager>().open_project(dir.path()));
  EXPECT_NE(w.get<SceneManager>().last_error().find("Broken.json: /X: unknown component type"), std::string::npos)
      << w.get<SceneManager>().last_error();
  // A template's resource name is its path under resources without the extension; one that failed
  // to read is not offered under it.
  EXPECT_FALSE(w.get<Resources>().has("Things/Broken"));
}

TEST(SceneOpen, BuildListRejectsPathsOutsideTheSceneFolder) {
  test::TempDir dir;
  dir.write("scenes/build-list.json", R"({"scenes": [{"index": 0, "name": "A", "file": "../../etc/passwd"}]})");
  World w;
  // A path that climbs out of the folder is refused when the project is opened, whereas a listed
  // file that is merely missing fails on loading.
  EXPECT_FALSE(w.get<SceneManager>().open_project(dir.path()));
  EXPECT_NE(w.get<SceneManager>().last_error().find("inside the scene folder"), std::string::npos);
}

}  // namespace
}  // namespace wy
