// The single-player save file of the default world: what an auto-save keeps, and what a fresh
// world gets back, offline only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/runner.h"
#include "frontend/offline_save_rule.h"
#include "platform/app/storage.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/testing/room_harness.h"
#include "platform/prefs/preferences.h"
#include "platform/save/save_store.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/temp_dir.h"

namespace game {
namespace {

std::filesystem::path source_dir() {
  const char* s = std::getenv("WY_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::path(WY_TEST_SOURCE_ROOT);
}

constexpr const char* kCar = "/PVCAR";
constexpr const char* kStand = "/EngineStand";
constexpr const char* kCanister = "/LooseBenz";
constexpr const char* kWheel = "/PVCAR/Wheels/Wheel1Colliders";

// A world as the application makes it, its storage in `dir`, in the default world.
void enter_world(wy::World& w, const std::filesystem::path& dir) {
  // Storage, preferences and the save rule are set up before the scene loads, because the tests
  // read restored values as soon as load_now returns. A caller that wants offline or online play
  // must likewise choose it before calling this.
  w.get<wy::Storage>().use_disk(dir);
  w.get<wy::Preferences>().use_memory();
  install_offline_save_rule(w);
  auto& scenes = w.get<wy::SceneManager>();
  ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
  ASSERT_TRUE(scenes.load_now("World")) << scenes.last_error();
}

// Finds a component by its type's registered name, so the tests need no header of the game
// classes. A reference has to be returned in any case, so a missing type records a failure and
// hands back the object's first component.
wy::Component& component(wy::World& w, const char* path, std::string_view type) {
  wy::SceneObject* o = w.find_path(path);
  EXPECT_NE(o, nullptr) << path;
  for (const auto& c : o->components())
    if (c->type().name() == type) return *c;
  ADD_FAILURE() << type << " at " << path;
  return *o->components().front();
}

// The result is a variant: the caller must unpack it with the field's exact type, such as float
// for "fuel" and int for "gear", or std::get throws.
wy::Value get(wy::World& w, const char* path, std::string_view type, std::string_view field) {
  wy::Component& c = component(w, path, type);
  return c.type().field(field)->get(c);
}

// The type of the argument picks the variant's alternative, which is why callers write 12.0f for a
// float field and a plain 2 for an int one. A value that the field refuses fails the test.
void set(wy::World& w, const char* path, std::string_view type, std::string_view field, wy::Value v) {
  wy::Component& c = component(w, path, type);
  ASSERT_TRUE(c.type().field(field)->set(c, v)) << type << "." << field;
}

class WorldSave : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wy::app::register_all_types(); }
  // Must match where the save store writes below the storage root. The directory belongs to the
  // fixture object, which GoogleTest builds anew for each test, so no save leaks from one test to
  // the next.
  std::filesystem::path file() { return dir / "world" / "offline.save.json"; }

  // Play a little offline: progress on the car, the stand, the canister and a wheel.
  void play_and_save() {
    // This world dies when the function returns, so the file on disk is all that a later world can
    // learn from it.
    wy::World a;
    a.get<wy::Network>().set_offline_mode(true);
    enter_world(a, dir.path());
    set(a, kCar, "PVCARTAG", "engineComplite", true);
    set(a, kCar, "PVCARTAG", "StWheelComplite", true);
    set(a, kStand, "EngineCollection", "first3", true);
    set(a, kStand, "EngineCollection", "engine14", true);
    set(a, kStand, "EngineCollection", "camSportCounted", true);
    set(a, kCanister, "GasBak", "FloatGas", 7.5f);
    set(a, kCar, "VehicleController", "max_speed", 185.0f);
    set(a, kCar, "VehicleController", "fuel", 12.0f);
    set(a, kCar, "VehicleController", "gear", 2);
    // The list read here is a copy: slot 0 is changed in it and the whole list is then written
    // back, or the component would keep its old reference.
    wy::ValueList visuals = std::get<wy::ValueList>(get(a, kCar, "VehicleController", "wheel_visuals"));
    visuals[0] = wy::ObjectRef(a.find_path("/PVCAR/Wheels/WheelNewFL1Fake"));
    set(a, kCar, "VehicleController", "wheel_visuals", visuals);
    // Disabling one wheel collider gives the tests an enabled flag that differs from the scene's.
    component(a, kWheel, "WheelCollider").set_enabled(false);
    ASSERT_TRUE(a.get<wy::SaveStore>().auto_save());
  }

  wy::test::TempDir dir;
};

// Compares whole sets, so a member that is saved without being listed fails just as a missing one
// does. A change to what the components save has to be made in this table too.
TEST_F(WorldSave, AnAutoSaveKeepsExactlyTheMemberTableOfTheMarkedComponents) {
  play_and_save();
  auto doc = nlohmann::json::parse(*wy::test::TempDir::read(file()));
  // Keyed by object path and type, as in "/PVCAR PVCARTAG", since one object can have several
  // saved components.
  std::map<std::string, std::set<std::string>> found;
  int wheels = 0;
  for (const auto& e : doc["entries"]) {
    std::set<std::string> members;
    for (auto it = e["fields"].begin(); it != e["fields"].end(); ++it) members.insert(it.key());
    // Wheel colliders are counted instead of being listed by path, and the continue keeps them out
    // of the comparison at the end. All twelve are saved although play_and_save changed only one.
    if (e["type"] == "WheelCollider") {
      ++wheels;
      EXPECT_EQ(members, std::set<std::string>{"enabled"}) << e["object"];  // tuning is scene data
      continue;
    }
    found[e["object"].get<std::string>() + " " + e["type"].get<std::string>()] = members;
  }
  EXPECT_EQ(wheels, 12);  // four stock colliders and eight of the new wheels
  std::set<std::string> stand;
  // Builds the 24 names expected for the stand: first1 to first7, engine1 to engine14 and three
  // counters.
  for (int i = 1; i <= 7; ++i) stand.insert("first" + std::to_string(i));
  for (int i = 1; i <= 14; ++i) stand.insert("engine" + std::to_string(i));
  stand.insert({"compressorCounted", "camSportCounted", "pistonsSportCounted"});
  // The table also names things that play_and_save left alone, such as "/OilGauge Work1" and the
  // gear ratios: saving goes by which members are marked, not by which have changed.
  const std::map<std::string, std::set<std::string>> want{
      {"/PVCAR PVCARTAG", {"engineComplite", "StWheelComplite"}},
      {"/PVCAR VehicleController",
       {"wheel_visuals", "wheel_colliders", "steering_wheel", "fuel", "gear_ratios", "gear", "max_speed"}},
      {"/PVCAR VehicleStateSync", {"wheels", "wheel_rotations"}},
      {"/EngineStand EngineCollection", stand},
      {"/LooseBenz GasBak", {"FloatGas"}},
      {"/OilGauge Work1", {"FloatGas"}},
  };
  EXPECT_EQ(found, want);
}

TEST_F(WorldSave, AFreshOfflineWorldGetsTheSavedProgressBack) {
  play_and_save();
  wy::World b;
  b.get<wy::Network>().set_offline_mode(true);
  enter_world(b, dir.path());
  EXPECT_EQ(std::get<bool>(get(b, kCar, "PVCARTAG", "engineComplite")), true);
  EXPECT_EQ(std::get<bool>(get(b, kCar, "PVCARTAG", "StWheelComplite")), true);
  EXPECT_EQ(std::get<bool>(get(b, kStand, "EngineCollection", "first3")), true);
  // Not set before the save, so it must still be false; a load that turned on every flag would
  // fail here.
  EXPECT_EQ(std::get<bool>(get(b, kStand, "EngineCollection", "first4")), false);
  EXPECT_EQ(std::get<bool>(get(b, kStand, "EngineCollection", "engine14")), true);
  EXPECT_EQ(std::get<bool>(get(b, kStand, "EngineCollection", "camSportCounted")), true);
  // Exact comparison works for these floats because 7.5, 185 and 12 have exact binary forms and
  // should come back unchanged.
  EXPECT_EQ(std::get<float>(get(b, kCanister, "GasBak", "FloatGas")), 7.5f);
  EXPECT_EQ(std::get<float>(get(b, kCar, "VehicleController", "max_speed")), 185.0f);
  EXPECT_EQ(std::get<float>(get(b, kCar, "VehicleController", "fuel")), 12.0f);
  EXPECT_EQ(std::get<int>(get(b, kCar, "VehicleController", "gear")), 2);
  auto visuals = std::get<wy::ValueList>(get(b, kCar, "VehicleController", "wheel_visuals"));
  // The reference must lead to the object in this world. The world that saved it is gone, so it
  // has to be resolved again during the load.
  EXPECT_EQ(std::get<wy::ObjectRef>(visuals.at(0)).get(), b.find_path("/PVCAR/Wheels/WheelNewFL1Fake"));
  auto colliders = std::get<wy::ValueList>(get(b, kCar, "VehicleController", "wheel_colliders"));
  // The collider list was saved without being changed, and its component references must resolve
  // as well; slot 1 is the collider on Wheel1Colliders.
  EXPECT_EQ(std::get<wy::ComponentRef>(colliders.at(1)).get(), &component(b, kWheel, "WheelCollider"));
  EXPECT_FALSE(component(b, kWheel, "WheelCollider").enabled());
  // The neighbouring wheel stays enabled, which shows that the flag was restored for one object
  // and not for all.
  EXPECT_TRUE(component(b, "/PVCAR/Wheels/Wheel2Colliders", "WheelCollider").enabled());
}

TEST_F(WorldSave, OnlineTheFileIsNotLoaded) {
  play_and_save();
  wy::RoomHarness h(1);
  // Connected before the world is entered, because the choice to skip the file is made while the
  // scene loads.
  ASSERT_TRUE(h.connect(0));
  enter_world(h.world(0), dir.path());
  EXPECT_EQ(std::get<bool>(get(h.world(0), kCar, "PVCARTAG", "engineComplite")), false);
  // The scene's own value; 7.5 here would mean that the file had been applied.
  EXPECT_EQ(std::get<float>(get(h.world(0), kCanister, "GasBak", "FloatGas")), 0.0f);
  EXPECT_TRUE(component(h.world(0), kWheel, "WheelCollider").enabled());
  EXPECT_TRUE(h.log(0).contains("save file offline.save.json not loaded on start: online play"));
  EXPECT_TRUE(std::filesystem::exists(file()));  // kept for the next offline game
}

TEST_F(WorldSave, ACorruptFileIsMovedAsideAndTheSceneKeepsItsValues) {
  play_and_save();
  std::string text = *wy::test::TempDir::read(file());
  // Half of a JSON document lacks its closing brackets, so it cannot parse. The cut text is kept
  // for comparison with the file moved aside.
  text.resize(text.size() / 2);
  dir.write("world/offline.save.json", text);
  wy::World b;
  b.get<wy::Network>().set_offline_mode(true);
  enter_world(b, dir.path());
  EXPECT_EQ(std::get<bool>(get(b, kCar, "PVCARTAG", "engineComplite")), false);
  // 160 is the scene's value and 185 the saved one, so nothing of the damaged file may have been
  // applied.
  EXPECT_EQ(std::get<float>(get(b, kCar, "VehicleController", "max_speed")), 160.0f);
  EXPECT_TRUE(component(b, kWheel, "WheelCollider").enabled());
  EXPECT_TRUE(b.log().contains("save file offline.save.json ignored", wy::LogLevel::warning));
  EXPECT_FALSE(std::filesystem::exists(file()));
  // The damaged bytes must survive unchanged under the new name, while the old name is free for
  // the next save.
  EXPECT_EQ(wy::test::TempDir::read(dir / "world/offline.save.json.bad-1"), text);
}

}  // namespace
}  // namespace game
