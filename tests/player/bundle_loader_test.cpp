// The bundle loader on a local bundle store: the good bundle, then every refused address and
// bad bundle, each leaving no clone, the indicator shown and one error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/render/register.h"
#include "platform/scene/bundle_store.h"
#include "player/ambient_bundle.h"
#include "tests/platform/scene/temp_dir.h"
#include "walker.h"

namespace game::test {
namespace {

// Holds a template reference, which no bundle may carry.
class TemplateHolder : public wy::Component {
  WY_COMPONENT(TemplateHolder)
 public:
  // Registers the field under the name that the "template reference" row uses in its JSON, so the
  // loader meets a known field that holds a template.
  static void describe(wy::TypeBuilder<TemplateHolder>& t) { t.field("prefab", &TemplateHolder::prefab); }
  wy::TemplateRef prefab;
};

// Builds the text of a bundle with one asset, whose name serves as both its key and its object
// name. The arguments are pasted in unescaped, so `components` and `children` must already be
// valid JSON arrays. The root takes id 1, so children must start at 2. The first test checks the
// fixed pose.
std::string bundle_with(const std::string& asset_name, const std::string& components,
                        const std::string& children = "[]") {
  return R"({"format": "wrenchyard-bundle", "version": 1, "assets": {")" + asset_name +
         R"(": {"id": 1, "name": ")" + asset_name + R"(", "position": [4, 1, -2], "rotation": [0, 90, 0],
         "components": )" + components + R"(, "children": )" + children + "}}}";
}

const std::string kCube = R"([{"type": "Renderer"}, {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}])";

// One world with its own bundle folder. `dir` is declared before `w`, so it is destroyed after the
// world that reads from it.
struct Loader {
  wy::test::TempDir dir;
  wy::World w{wy::WorldSettings{.name = "bundles", .seed = 1, .clock = {.frame_time = 0.02}}};
  BundleWebLoader* loader = nullptr;
  wy::SceneObject* indicator = nullptr;
  Loader() {
    register_all();
    wy::register_render_types();
    // Runs again for each Loader on the one shared registry, so adding the same type repeatedly
    // has to be harmless.
    wy::TypeRegistry::instance().add<TemplateHolder>();
    std::filesystem::create_directories(dir / "bundles");
    // An address maps to a path below the root plus ".bundle.json": "/assetbundles/testbundle" is
    // this file.
    dir.write("bundles/assetbundles/testbundle.bundle.json", bundle_with("BundledObject", kCube));
    w.get<wy::BundleStore>().set_root(dir / "bundles");
  }
  // Fills in the loader's fields inside one batch, so its first tick sees them all. A second call
  // adds another pair to the same world and moves `loader` and `indicator` to the newest.
  void start(const std::string& address, const std::string& asset = "BundledObject") {
    w.begin_batch();
    wy::SceneObject& o = w.create_object("Loader");
    loader = &o.add_component<BundleWebLoader>();
    indicator = &w.create_object("Loading");
    loader->loadBundle = indicator;
    loader->bundleUrl = address;
    loader->assetName = asset;
    w.end_batch();
  }
  // Looks at root objects only, so a clone placed under a parent would not count.
  int clones() {
    int n = 0;
    for (wy::SceneObject* o : w.roots()) n += o->name() == "BundledObject(Clone)";
    return n;
  }
  // Counts over the world's whole log, so errors from several starts add up.
  int errors() {
    int n = 0;
    for (const auto& l : w.log().lines()) n += l.level >= wy::LogLevel::error;
    return n;
  }
};

TEST(BundleLoader, ClonesTheAssetAtItsPoseAndHidesTheIndicator) {
  Loader s;
  s.w.get<wy::BundleStore>().set_latency_frames(3);
  s.start("/assetbundles/testbundle");
  s.w.step();  // first tick: hidden, then shown by the routine
  EXPECT_TRUE(s.indicator->active_self());
  s.w.run_frames(2);
  EXPECT_TRUE(s.indicator->active_self());
  EXPECT_EQ(s.clones(), 0);
  // With a latency of 3, nothing is cloned after 1 + 2 = 3 frames; the clone must be there by
  // frame 5.
  s.w.run_frames(2);
  ASSERT_EQ(s.clones(), 1);
  EXPECT_FALSE(s.indicator->active_self());
  wy::SceneObject* c = s.w.find("BundledObject(Clone)");
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_TRUE(wy::approx(c->position(), {4, 1, -2}));
  EXPECT_TRUE(wy::approx(c->rotation(), wy::euler(0, 90, 0)));
  EXPECT_NE(c->get_component<wy::BoxCollider>(), nullptr);
  // Further ticks must not clone again.
  s.w.run_frames(5);
  EXPECT_EQ(s.clones(), 1);
  EXPECT_EQ(s.errors(), 0);
}

TEST(BundleLoader, RefusedAddressesAndBadBundlesCloneNothing) {
  struct Row {
    std::string what, address, file_text, reason;  // file_text: written as bundles/bad.bundle.json
    std::string asset = "BundledObject";
  };
  // One byte over the cap, so the size alone is enough to refuse it.
  const std::string big(wy::BundleLimits::max_file_bytes + 1, ' ');
  std::string many = "[";
  // Ids run from 2 to 257; these 256 children and the root make the 257 objects named in the
  // expected error.
  for (int i = 0; i < 256; ++i) many += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i + 2) + R"(, "name": "c"})";
  many += "]";
  const std::vector<Row> rows = {
      {"scheme", "http://localhost/assetbundles/testbundle", "", "scheme"},
      {"https", "https:assetbundles/testbundle", "", "scheme"},
      {"file", "file:/etc/passwd", "", "scheme"},
      {"host", "//localhost/assetbundles/testbundle", "", "host"},
      {"dot-dot", "/assetbundles/../assetbundles/testbundle", "", "\"..\""},
      {"dot", "/./assetbundles/testbundle", "", "\"..\""},
      {"backslash", "assetbundles\\testbundle", "", "backslash"},
      {"drive", "C:/bundles/testbundle", "", "drive"},
      {"empty segment", "/assetbundles//testbundle", "", "empty segment"},
      {"odd character", "/asset bundles/testbundle", "", "letters, digits"},
      {"too long", "/" + std::string(257, 'a'), "", "longer than 256"},
      {"missing file", "/assetbundles/nothere", "", "no such bundle"},
      {"malformed", "/bad", "{\"format\": ", "malformed JSON"},
      {"wrong format", "/bad", R"({"format": "other", "version": 1, "assets": {}})", "\"format\""},
      {"over the size cap", "/bad", big, "1 MiB"},
      {"over the object cap", "/bad", bundle_with("BundledObject", kCube, many), "257 objects"},
      {"network view", "/bad", bundle_with("BundledObject", R"([{"type": "NetworkView"}])"), "\"NetworkView\" is not allowed"},
      {"rigid body", "/bad", bundle_with("BundledObject", R"([{"type": "RigidBody"}])"), "\"RigidBody\" is not allowed"},
      {"game component", "/bad", bundle_with("BundledObject", R"([{"type": "funpashalka"}])"), "\"funpashalka\" is not allowed"},
      {"template reference", "/bad",
       bundle_with("BundledObject", R"([{"type": "TemplateHolder", "fields": {"prefab": "NetTemplates/Walker"}}])"),
       "no template"},
      {"missing asset", "/assetbundles/testbundle", "", "no asset of that name", "Other"},
  };
  for (const Row& r : rows) {
    // A fresh world and folder for each row, so neither an error line nor bad.bundle.json carries
    // over to the next.
    Loader s;
    if (!r.file_text.empty()) s.dir.write("bundles/bad.bundle.json", r.file_text);
    s.start(r.address, r.asset);
    s.w.run_frames(4);
    EXPECT_EQ(s.clones(), 0) << r.what;
    EXPECT_TRUE(s.indicator->active_self()) << r.what;
    // Stops the test on a mismatch, because the next line takes the last log line and needs one to
    // exist. That line must be the error itself.
    ASSERT_EQ(s.errors(), 1) << r.what;
    const std::string& line = s.w.log().lines().back().text;
    EXPECT_NE(line.find(r.reason), std::string::npos) << r.what << ": " << line;
    // Compares only the first 40 characters, so the row with a 258-character address does not need
    // to be logged whole.
    EXPECT_NE(line.find(r.address.substr(0, 40)), std::string::npos) << r.what << ": " << line;
  }
}

TEST(BundleLoader, NeverReadsAFileAboveTheBundleFolder) {
  Loader s;
  // A valid bundle one level above the store's root: if any address reached it, a clone would
  // appear.
  s.dir.write("secret.bundle.json", bundle_with("BundledObject", kCube));
  // The address "/link" has no ".." in it, so only following the link shows that the file lies
  // outside.
  std::filesystem::create_symlink(s.dir / "secret.bundle.json", s.dir / "bundles/link.bundle.json");
  for (const char* address : {"/../secret", "../secret", "/link"}) {
    s.start(address);
    s.w.run_frames(4);
  }
  EXPECT_EQ(s.clones(), 0);
  EXPECT_EQ(s.errors(), 3);
  EXPECT_TRUE(s.w.log().contains("outside the bundle folder", wy::LogLevel::error));
}

}  // namespace
}  // namespace game::test
