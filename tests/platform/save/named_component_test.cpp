/*
 * Follows one component with a registered name of its own through the registry, a scene file, a
 * save file and back. The scene and the save entry both use that name, while C++ code still asks
 * for the component by its type. Types are registered before the scene is loaded, because the
 * scene's type strings are looked up in the registry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/storage.h"
#include "platform/save/register.h"
#include "platform/save/save_store.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/temp_dir.h"

namespace wy {
namespace {

// Registered under a name unlike its C++ one, as stored files and peers know it.
class OdometerReading : public Component {
  WY_COMPONENT_NAMED(OdometerReading, "ODOMETR")
 public:
  int km = 0;
  // saved() is what puts km into the save file; a plain field is only read from the scene.
  static void describe(TypeBuilder<OdometerReading>& t) { t.field("km", &OdometerReading::km).saved(); }
};

TEST(NamedComponent, IsFoundBuiltAndSavedUnderItsRegisteredNameOnly) {
  TypeRegistry::instance().add<OdometerReading>();
  register_save_types();
  EXPECT_EQ(TypeRegistry::instance().find("ODOMETR"), &type_info<OdometerReading>());
  EXPECT_EQ(TypeRegistry::instance().find("OdometerReading"), nullptr);

  test::TempDir dir;
  dir.write("scenes/build-list.json", R"({"scenes": [{"index": 2, "name": "World", "file": "world.json"}]})");
  dir.write("scenes/world.json", R"({"objects": [
    {"id": 1, "name": "SaveHolder", "tag": "SaveManagerr", "components": [{"type": "AutoSave"}]},
    {"id": 2, "name": "Car", "components": [{"type": "ODOMETR", "fields": {"km": 12}}, {"type": "SaveMark"}]}]})");
  World world;
  world.get<Storage>().use_disk(dir.path());
  auto& scenes = world.get<SceneManager>();
  ASSERT_TRUE(scenes.open_project(dir.path()));
  ASSERT_TRUE(scenes.load_now("World"));
  auto* reading = world.find("Car")->get_component<OdometerReading>();
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->km, 12);
  // Messages that locate a component use the registered name too.
  EXPECT_EQ(reading->describe_location(), "ODOMETR at /Car");

  reading->km = 40;
  ASSERT_TRUE(world.get<SaveStore>().auto_save());
  auto doc = nlohmann::json::parse(*test::TempDir::read(dir / "world/save.json"));
  ASSERT_EQ(doc["entries"].size(), 1u);
  EXPECT_EQ(doc["entries"][0]["type"], "ODOMETR");

  // load() only requests the scene and the step carries it out, unlike load_now() above.
  scenes.load(2);
  world.step();
  // The scene file still says 12, so 40 can only have come from the save. The component is looked
  // up again because the reload replaced the old one.
  EXPECT_EQ(world.find("Car")->get_component<OdometerReading>()->km, 40);
}

}  // namespace
}  // namespace wy
