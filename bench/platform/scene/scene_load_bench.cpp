// Load time of a 2,000-object scene: reading and checking the data, destroying the old
// scene, building the new one with its hooks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_reader.h"

namespace {

// Five fields of different kinds (integer, float, string, vector and object reference), so a load
// has to convert each of them. The names given in describe must match the keys written by
// scene_text.
class Part : public wy::Component {
  WY_COMPONENT(Part)
 public:
  int stage = 0;
  float litres = 0;
  std::string label;
  wy::Vec3 offset{};
  wy::ObjectRef anchor;
  static void describe(wy::TypeBuilder<Part>& t) {
    t.field("stage", &Part::stage);
    t.field("litres", &Part::litres);
    t.field("label", &Part::label);
    t.field("offset", &Part::offset);
    t.field("anchor", &Part::anchor);
  }
};

// 100 groups of one parent with 19 children, each object with a component of five fields,
// one of them a reference to its group's parent.
std::string scene_text() {
  // The id counter runs on across groups, so ids stay unique: group 0 takes 0 to 19, group 1
  // starts at 20, and the last child gets 1999.
  std::string s = "{\"objects\": [";
  int id = 0;
  for (int g = 0; g < 100; ++g) {
    std::string group = "Group" + std::to_string(g);
    s += (g ? "," : "") + std::string("{\"id\": ") + std::to_string(id++) + ", \"name\": \"" + group +
         "\", \"position\": [1, 0, 2], \"components\": [{\"type\": \"Part\"}], \"children\": [";
    for (int c = 0; c < 19; ++c) {
      // The anchor is a path from the scene root, such as "/Group7", so it relies on group names
      // being unique. Child names repeat from group to group.
      s += (c ? "," : "") + std::string("{\"id\": ") + std::to_string(id++) + ", \"name\": \"Part" + std::to_string(c) +
           "\", \"tag\": \"CanGrab\", \"position\": [0.5, 1, -2], \"rotation\": [0, 90, 0], "
           "\"components\": [{\"type\": \"Part\", \"fields\": {\"stage\": 3, \"litres\": 12.5, \"label\": \"Коленвал\", "
           "\"offset\": [0, 1, 0], \"anchor\": \"/" + group + "\"}}]}";
    }
    s += "]}";
  }
  return s + "]}";
}

// Writes a throwaway project to disk for as long as the object lives. The process id in the
// directory name keeps benchmark processes running at the same time out of each other's files.
struct Project {
  std::filesystem::path root;
  Project() {
    root = std::filesystem::temp_directory_path() / ("wy-bench-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // Both entries name the same file, so switching between index 0 and 1 loads equal content.
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the constructor returns.
    std::ofstream(root / "scenes/build-list.json")
        << R"({"scenes": [{"index": 0, "name": "Big", "file": "big.json"}, {"index": 1, "name": "Big2", "file": "big.json"}]})";
    std::ofstream(root / "scenes/big.json") << scene_text();
  }
  ~Project() {
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

void BM_LoadScene2000(benchmark::State& state) {
  // Part is registered before any load because the scene data refers to it by that name.
  wy::TypeRegistry::instance().add<Part>();
  Project project;
  wy::World world;
  auto& scenes = world.get<wy::SceneManager>();
  if (!scenes.open_project(project.root)) {
    state.SkipWithError(scenes.last_error().c_str());
    return;
  }
  int index = 0;
  for (auto _ : state) {
    if (!scenes.load_now(index)) state.SkipWithError("load failed");
    index = 1 - index;  // each load replaces a full scene
  }
  state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

void BM_ReadAndCheck2000(benchmark::State& state) {
  wy::TypeRegistry::instance().add<Part>();
  const std::string text = scene_text();
  for (auto _ : state) {
    // Only the text is read here and no World exists, so the difference from BM_LoadScene2000 is
    // roughly the cost of file access, building and destroying.
    auto plan = wy::SceneReader::read("big.json", text, {});
    benchmark::DoNotOptimize(plan);
  }
}
BENCHMARK(BM_ReadAndCheck2000)->Unit(benchmark::kMillisecond);

}  // namespace
