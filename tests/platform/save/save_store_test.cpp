/*
 * Runs the save store against scenes and save files written to a temporary directory. A save
 * collects the saved members of components on objects with a SaveMark; when a scene with an
 * AutoSave starts, the file is read back and applied over the scene's values. Most tests change a
 * live component, save or plant a file, reload the scene and see which value won. The scene gives
 * the car progress 3, so 3 after a reload means that nothing was restored. Files that cannot be
 * used are moved aside and logged.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/app/storage.h"
#include "platform/save/register.h"
#include "platform/save/save_components.h"
#include "platform/save/save_store.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/probe.h"
#include "tests/platform/scene/temp_dir.h"

namespace wy {
namespace {

using test::Probe;

// A type whose only save member is its own enabled flag.
class Lamp : public Component {
  WY_COMPONENT(Lamp)
 public:
  float brightness = 1;
  static void describe(TypeBuilder<Lamp>& t) {
    t.save_enabled();
    // Without saved() the scene can set brightness, but a save leaves it out.
    t.field("brightness", &Lamp::brightness);
  }
};

// Starts each test in the World scene with no save file. The order in SetUp matters: types are
// registered before a scene names them, and storage and scene files are in place before the
// project is opened.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_probe_types();
    register_save_types();
    TypeRegistry::instance().add<Lamp>();
    // World and Lamps have a holder with AutoSave, Lamps with a file name of its own; Plain has
    // none, so it does not load a save when it starts.
    dir.write("scenes/build-list.json", R"({"scenes": [{"index": 2, "name": "World", "file": "world.json"},
                                                       {"index": 3, "name": "Plain", "file": "plain.json"},
                                                       {"index": 4, "name": "Lamps", "file": "lamps.json"}]})");
    dir.write("scenes/lamps.json", R"({"objects": [
      {"id": 1, "name": "SaveHolder", "components": [{"type": "AutoSave", "fields": {"file_name": "lamps.json"}}]},
      {"id": 2, "name": "Lamp", "components": [{"type": "Lamp", "fields": {"brightness": 2}}, {"type": "SaveMark"}]}]})");
    dir.write("scenes/world.json", R"({"objects": [
      {"id": 1, "name": "SaveHolder", "tag": "SaveManagerr", "components": [{"type": "AutoSave"}]},
      {"id": 2, "name": "Car", "components": [{"type": "Probe", "fields": {"progress": 3}}, {"type": "SaveMark"}]},
      {"id": 3, "name": "Stand", "components": [{"type": "Probe"}]}]})");
    dir.write("scenes/plain.json", R"({"objects": [
      {"id": 2, "name": "Car", "components": [{"type": "Probe", "fields": {"progress": 3}}, {"type": "SaveMark"}]}]})");
    world.get<Storage>().use_disk(dir.path());
    ASSERT_TRUE(world.get<SceneManager>().open_project(dir.path()));
    ASSERT_TRUE(world.get<SceneManager>().load_now("World"));
  }
  // Looked up afresh on each call, so it stays usable after a reload, when pointers into the old
  // scene do not.
  Probe* car() { return world.find("Car")->get_component<Probe>(); }
  Probe* stand() { return world.find("Stand")->get_component<Probe>(); }
  SaveStore& store() { return world.get<SaveStore>(); }
  std::filesystem::path file() { return dir / "world/save.json"; }
  // The load is only requested here; the step performs it, including the restore at scene start.
  void reload() {
    world.get<SceneManager>().load(2);
    world.step();
  }

  // Declared before the world, so it is destroyed after it and the directory outlives whatever
  // still uses it.
  test::TempDir dir;
  World world;
};

TEST_F(SaveFile, AutoSaveStoresMarkedMembersAndSceneStartRestoresThemBeforeFirstTicks) {
  EXPECT_EQ(car()->progress, 3);  // no file yet: the scene's value
  car()->progress = 7;
  car()->unlocked = true;
  car()->anchor = world.find("Stand");
  car()->count = 99;       // not a save member
  stand()->progress = 5;   // not marked
  // Goes through the method's name as a string, so the name is covered as well as the saving.
  world.find("SaveHolder")->get_component<AutoSave>()->call_method("auto_save");
  ASSERT_TRUE(std::filesystem::exists(file()));

  auto doc = nlohmann::json::parse(*test::TempDir::read(file()));
  // Only the car's probe has an entry, as Stand carries no SaveMark.
  ASSERT_EQ(doc["entries"].size(), 1u);
  EXPECT_EQ(doc["entries"][0]["object"], "/Car");
  EXPECT_EQ(doc["entries"][0]["fields"]["anchor"], "/Stand");  // references by object path
  EXPECT_FALSE(doc["entries"][0]["fields"].contains("count"));

  reload();
  EXPECT_EQ(car()->progress, 7);
  EXPECT_TRUE(car()->unlocked);
  EXPECT_EQ(car()->anchor.get(), world.find("Stand"));  // the new scene's Stand
  // The 99 was never written, so the count is back at what a fresh probe holds.
  EXPECT_EQ(car()->count, 3);
  EXPECT_EQ(stand()->progress, 0);
  world.step();
  // The probe notes the progress it sees on its first tick; 3 here would mean that the restore
  // came after it.
  EXPECT_EQ(car()->seen_at_first_tick, 7);
}

TEST_F(SaveFile, ANonFiniteMemberIsLeftOutAndTheRestStillLoads) {
  car()->progress = 6;
  // JSON has no way to write NaN, so the member is dropped with a log line instead of spoiling the
  // file.
  car()->litres = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(store().auto_save());
  EXPECT_TRUE(world.log().contains("field \"litres\" is not a finite number"));
  reload();
  EXPECT_EQ(car()->progress, 6);
  EXPECT_EQ(car()->litres, 0);
}

TEST_F(SaveFile, OnlyScenesThatAskLoadTheFile) {
  car()->progress = 8;
  ASSERT_TRUE(store().auto_save());
  world.get<SceneManager>().load("Plain");  // no AutoSave with load_on_start
  world.step();
  EXPECT_EQ(car()->progress, 3);
  // An asked load needs no AutoSave. Plain has a marked object at the same path, /Car, so the
  // stored entry fits it.
  EXPECT_TRUE(store().load());
  EXPECT_EQ(car()->progress, 8);
}

TEST_F(SaveFile, DeleteRemovesTheFileAndTheSceneKeepsItsValues) {
  car()->progress = 7;
  ASSERT_TRUE(store().auto_save());
  world.find("SaveHolder")->get_component<AutoSave>()->call_method("delete_save");
  EXPECT_FALSE(std::filesystem::exists(file()));
  reload();
  EXPECT_EQ(car()->progress, 3);
  // The reload looks for the file, finds none and goes on with the scene's values.
  EXPECT_TRUE(world.log().contains("no save file save.json"));
}

TEST_F(SaveFile, AWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  car()->progress = 1;
  ASSERT_TRUE(store().auto_save());
  // A reader holding the old file keeps seeing it whole: the new one comes in by rename.
  std::filesystem::create_hard_link(file(), dir / "held.json");
  // A stale temporary must neither stop the next write nor survive it.
  dir.write("world/save.json.tmp", "left over from a crash");
  car()->progress = 2;
  ASSERT_TRUE(store().auto_save());
  auto held = nlohmann::json::parse(*test::TempDir::read(dir / "held.json"));
  // The hard link still names the first file's data. Had the save been written in place, this
  // would read 2.
  EXPECT_EQ(held["entries"][0]["fields"]["progress"], 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "world/save.json.tmp"));
  reload();
  EXPECT_EQ(car()->progress, 2);
}

// One row of the table below: a label for failure messages, the file's contents and a part of the
// warning it must cause.
struct BadFile {
  const char* what;
  const char* text;
  const char* logged;
};

class SaveFileRejects : public SaveFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SaveFileRejects, CountsAsMissingAndIsKeptAside) {
  const BadFile& c = GetParam();
  car()->progress = 6;
  // Planted while the scene is running, so it takes effect only at the reload.
  dir.write("world/save.json", c.text);
  reload();
  EXPECT_EQ(car()->progress, 3) << c.what;  // nothing of the file applied
  // Two of the rows put a valid "unlocked": true before the bad member. If members were applied as
  // they were read, the flag would be set here.
  EXPECT_FALSE(car()->unlocked);
  EXPECT_TRUE(world.log().contains(c.logged, LogLevel::warning)) << c.what;
  EXPECT_FALSE(std::filesystem::exists(file()));
  // The file is moved with its contents untouched, so a player's data can still be recovered by
  // hand.
  EXPECT_EQ(test::TempDir::read(dir / "world/save.json.bad-1"), std::string(c.text));
  // The next bad file does not overwrite the first one kept aside.
  dir.write("world/save.json", c.text);
  reload();
  EXPECT_TRUE(std::filesystem::exists(dir / "world/save.json.bad-2"));
}

// Wraps the given fields in a complete save file with a single entry for the car's probe. The
// argument must be a string literal, since the pieces are joined as adjacent literals.
#define ENTRY(fields) \
  "{\"format\": \"wrenchyard-save\", \"version\": 1, \"entries\": [{\"object\": \"/Car\", \"type\": \"Probe\", \"n\": 0, \"fields\": " fields "}]}"
// The rows go from text that does not parse, through a wrong format or version, to well-formed
// files with one bad member or entry. One bad member is enough to reject the whole file.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFileRejects,
    ::testing::Values(BadFile{"truncated", "{\"format\": \"wrenchyard-save\", \"ver", "malformed JSON"},
                      BadFile{"empty", "", "malformed JSON"},
                      BadFile{"foreign", "{\"hello\": 1}", "not a save file"},
                      BadFile{"newer version", "{\"format\": \"wrenchyard-save\", \"version\": 9, \"entries\": []}", "unsupported version"},
                      BadFile{"ill-typed", ENTRY("{\"unlocked\": true, \"progress\": \"7\"}"), "field \"progress\": expected int"},
                      BadFile{"not a save member", ENTRY("{\"unlocked\": true, \"count\": 1}"), "\"count\" is not a save member"},
                      BadFile{"enabled of a type that does not ask", ENTRY("{\"enabled\": false}"),
                              "\"enabled\" is not a save member"},
                      BadFile{"bad entry", "{\"format\": \"wrenchyard-save\", \"version\": 1, \"entries\": [5]}", "entry 0"}));
#undef ENTRY

TEST_F(SaveFile, TooDeepOrTooLargeFilesAreRefusedBeforeTheyAreReadAndKeptAside) {
  // Deeper than the limit: refused as the parser meets the level too many.
  std::string deep = "{\"format\": \"wrenchyard-save\", \"x\": " + std::string(200, '[') + std::string(200, ']') + "}";
  // The outer object and 200 arrays make 201 levels against a limit of 128.
  dir.write("world/save.json", deep);
  reload();
  EXPECT_EQ(car()->progress, 3);
  EXPECT_TRUE(world.log().contains("save file save.json ignored: nested deeper than 128 levels", LogLevel::warning));
  EXPECT_EQ(test::TempDir::read(dir / "world/save.json.bad-1"), deep);

  // Over the size limit: a sparse file, so reading it would show as time and memory.
  dir.write("world/save.json", "");
  // 64 << 20 is 67,108,864 bytes, so this is one byte over the limit.
  std::filesystem::resize_file(file(), (std::uintmax_t{64} << 20) + 1);
  reload();
  EXPECT_EQ(car()->progress, 3);
  EXPECT_TRUE(world.log().contains("save file save.json ignored: is larger than 64 MiB", LogLevel::warning));
  // The deep file already took bad-1, so this one gets the next number.
  EXPECT_EQ(std::filesystem::file_size(dir / "world/save.json.bad-2"), (std::uintmax_t{64} << 20) + 1);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SaveFile, EntriesForObjectsTheSceneNoLongerHasAreSkipped) {
  dir.write("world/save.json", R"({"format": "wrenchyard-save", "version": 1, "entries": [
    {"object": "/Gone", "type": "Probe", "n": 0, "fields": {"progress": 1}},
    {"object": "/Stand", "type": "Probe", "n": 0, "fields": {"progress": 1}},
    {"object": "/Car", "type": "Probe", "n": 0, "fields": {"progress": 4}}]})");
  reload();
  EXPECT_EQ(car()->progress, 4);
  EXPECT_EQ(stand()->progress, 0);  // unmarked: the file cannot reach it
  // Entries that match nothing are passed over without making the file bad, so it stays in place.
  EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(SaveFile, ATypeThatAsksSavesItsEnabledFlagAndNothingElseOfIt) {
  ASSERT_TRUE(world.get<SceneManager>().load_now("Lamps"));
  EXPECT_EQ(store().file_name(), "lamps.json");  // the holder's setting
  Lamp* lamp = world.find("Lamp")->get_component<Lamp>();
  lamp->set_enabled(false);
  lamp->brightness = 5;  // tuning: scene data, not saved
  ASSERT_TRUE(store().auto_save());
  auto doc = nlohmann::json::parse(*test::TempDir::read(dir / "world/lamps.json"));
  ASSERT_EQ(doc["entries"].size(), 1u);
  // Compares the whole object, so a stored brightness would fail here too.
  EXPECT_EQ(doc["entries"][0]["fields"], nlohmann::json({{"enabled", false}}));

  world.get<SceneManager>().load("Lamps");
  world.step();
  // The old pointer belonged to the scene that was just replaced.
  lamp = world.find("Lamp")->get_component<Lamp>();
  EXPECT_FALSE(lamp->enabled());
  EXPECT_EQ(lamp->brightness, 2);

  // The number 0 is not accepted as false: the entry is refused and the lamp stays enabled as the
  // scene made it.
  dir.write("world/lamps.json", R"({"format": "wrenchyard-save", "version": 1, "entries": [
    {"object": "/Lamp", "type": "Lamp", "n": 0, "fields": {"enabled": 0}}]})");
  world.get<SceneManager>().load("Lamps");
  world.step();
  EXPECT_TRUE(world.find("Lamp")->get_component<Lamp>()->enabled());
  EXPECT_TRUE(world.log().contains("\"enabled\" is not a bool", LogLevel::warning));
}

TEST_F(SaveFile, TheLoadConditionCanSkipTheLoadOnStartButNotAnAskedLoad) {
  car()->progress = 7;
  ASSERT_TRUE(store().auto_save());
  std::string answer = "not now";
  // The condition answers with a reason for skipping, and an empty answer lets the load go on. It
  // captures the string by reference, so later assignments change the outcome without setting it
  // again.
  store().set_load_condition([&] { return answer; });
  reload();
  EXPECT_EQ(car()->progress, 3);
  EXPECT_TRUE(world.log().contains("save file save.json not loaded on start: not now"));
  EXPECT_TRUE(std::filesystem::exists(file()));  // skipped, not rejected
  answer.clear();
  reload();
  EXPECT_EQ(car()->progress, 7);
  answer = "not now";
  car()->progress = 1;
  // The condition still says no, but it is consulted only for the load at scene start.
  EXPECT_TRUE(store().load());
  EXPECT_EQ(car()->progress, 7);
}

TEST(SaveFileName, IsASettingAndStaysInsideTheWorldsFolder) {
  World w;
  auto& s = w.get<SaveStore>();
  s.set_file_name("../../escape.json");
  // The refused name leaves the default in force.
  EXPECT_EQ(s.file_name(), "save.json");
  EXPECT_TRUE(w.log().contains("is not a file name", LogLevel::error));
  s.set_file_name("slot1.json");
  EXPECT_EQ(s.file_name(), "slot1.json");
  // In memory (the default for worlds) the file comes and goes the same way.
  EXPECT_TRUE(s.auto_save());
  // No scene is loaded, so a save with nothing to store still creates a file.
  EXPECT_TRUE(s.exists());
  EXPECT_TRUE(s.delete_file());
  EXPECT_FALSE(s.exists());
}

}  // namespace
}  // namespace wy
