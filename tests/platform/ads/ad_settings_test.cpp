/*
 * Checks how the app key gets from settings/ads.json under a given folder into a world's ad
 * service. Reading parses and validates the file, and applying it to a world passes the key on
 * only when that succeeds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ads/ad_service.h"
#include "platform/ads/ad_settings.h"
#include "platform/core/world.h"

namespace wy {
namespace {

// WY_SOURCE_DIR must be set in the environment, because a path cannot be built from the null that
// getenv returns otherwise.
std::filesystem::path source_dir() { return std::getenv("WY_SOURCE_DIR"); }

TEST(AdSettings, TheShippedFileHoldsAWorkingKey) {
  AdSettings s;
  std::string error;
  ASSERT_TRUE(read_ad_settings(source_dir() / "settings" / "ads.json", s, error)) << error;
  EXPECT_TRUE(is_valid_app_key(s.app_key));
  World w;
  ASSERT_TRUE(use_ad_settings(w, source_dir(), error)) << error;
  EXPECT_EQ(w.get<AdService>().app_key(), s.app_key);
}

TEST(AdSettings, BadFilesAreNamedAndChangeNothing) {
  const struct { const char* text; const char* why; } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not an object"},
      {"{}", "\"app_key\" is missing"},
      {R"({"app_key": 5})", "not a string"},
      {R"({"app_key": "abc"})", "48 lowercase"},
      {R"({"app_key": "0123456789ABCDEF0123456789abcdef0123456789abcdef"})", "48 lowercase"},
      {R"({"app_key": "0123456789abcdef0123456789abcdef0123456789abcdef", "extra": 1})", "unknown key \"extra\""},
  };
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("wy_ads_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "settings");
  for (const auto& c : cases) {
    std::ofstream(dir / "settings" / "ads.json") << c.text;
    // The preset value shows that a failed read leaves the caller's settings as they were.
    AdSettings s{"kept"};
    std::string error;
    EXPECT_FALSE(read_ad_settings(dir / "settings" / "ads.json", s, error)) << c.text;
    EXPECT_NE(error.find("ads.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(s.app_key, "kept");
    World w;
    EXPECT_FALSE(use_ad_settings(w, dir, error));
    EXPECT_TRUE(w.get<AdService>().app_key().empty());
  }
  std::filesystem::remove_all(dir);
  World w;
  std::string error;
  // The folder was just removed, so this is the case of an absent file, unlike the malformed ones
  // above.
  EXPECT_TRUE(use_ad_settings(w, dir, error));  // no file: no key, not an error
  EXPECT_TRUE(w.get<AdService>().app_key().empty());
}

}  // namespace
}  // namespace wy
