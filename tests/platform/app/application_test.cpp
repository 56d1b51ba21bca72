/*
 * Checks the application service, which handles quitting, opening links and logging, and the
 * storage service, which keeps each world's files under its own folder. Both are fetched from a
 * World. Links go to a replaceable opener, so no browser is started, and the storage tests touch
 * names, paths and in-memory files.
 */
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/app/storage.h"
#include "platform/core/world.h"

namespace wy {
namespace {

TEST(Application, QuitStopsTheWorldAfterTheFrameAndReturns) {
  World w;
  w.get<Application>().quit();
  EXPECT_TRUE(w.get<Application>().quit_requested());
  EXPECT_TRUE(w.quit_requested());
}

// A link needs an http or https scheme in either case, a host, and no spaces or line breaks. A
// leading dash is refused too, since the opener program could take it for an option.
TEST(Application, OpensOnlyWebLinksAndPassesThemAsOneArgument) {
  struct Case { const char* url; bool opened; };
  const Case cases[] = {
      {"https://news.example.org/channel", true},
      {"HTTP://example.org", true},
      {"http://example.org/a?b=c&d=$(rm%20-rf%20~);`id`", true},  // harmless: no shell ever sees it
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.org", false},
      {"https://example.org\n--help", false},
      {"-https://example.org", false},
      {"", false},
  };
  World w;
  auto& app = w.get<Application>();
  std::vector<std::vector<std::string>> calls;
  // Captures the argument list in place of starting a program; returning true reports that the
  // link was opened.
  app.set_opener([&](const std::vector<std::string>& argv) {
    calls.push_back(argv);
    return true;
  });
  for (const auto& c : cases) EXPECT_EQ(app.open_url(c.url), c.opened) << c.url;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2], (std::vector<std::string>{"xdg-open", "http://example.org/a?b=c&d=$(rm%20-rf%20~);`id`"}));
  EXPECT_TRUE(w.log().contains("refused to open \"javascript:alert(1)\"", LogLevel::warning));
}

// No opener is set here, so the link is recorded and logged, and the call still counts as a
// success.
TEST(Application, HeadlessRecordsAndLogsTheLink) {
  World w;
  auto& app = w.get<Application>();
  EXPECT_TRUE(app.open_url("https://example.org/news"));
  EXPECT_EQ(app.opened_urls(), std::vector<std::string>{"https://example.org/news"});
  EXPECT_TRUE(w.log().contains("open link https://example.org/news (headless"));
  app.log_warning("Gearbox not found. Gear ratios are set to default values.");
  app.log_error("Error sound of car construction core is not assigned!");
  EXPECT_TRUE(w.log().contains("Gearbox not found", LogLevel::warning));
  EXPECT_TRUE(w.log().contains("is not assigned!", LogLevel::error));
}

// Separators, control characters and the bare dot names are refused, but a name that merely begins
// with dots is fine. World names are cleaned instead of refused: each slash becomes an underscore,
// so ../../etc turns into the single folder .._.._etc.
TEST(Storage, FileNamesCannotLeaveTheWorldsFolder) {
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "nul\x01"}) EXPECT_FALSE(Storage::valid_name(bad)) << bad;
  for (const char* good : {"save.json", "prefs.sqlite3", "slot 1.json", "..hidden"}) EXPECT_TRUE(Storage::valid_name(good)) << good;
  World w({.name = "../../etc"});
  w.get<Storage>().use_disk("/tmp/root");
  EXPECT_EQ(w.get<Storage>().world_dir(), std::filesystem::path("/tmp/root/.._.._etc"));
}

TEST(Storage, MoveAsideTakesTheNextFreeNumberWithoutACap) {
  World w;
  Storage& s = w.get<Storage>();  // in memory: the numbering is the same on disk
  // Occupies numbers 1 to 1200, so the next free one is 1201 and a search that gave up earlier
  // would fail.
  for (int n = 1; n <= 1200; ++n) ASSERT_TRUE(s.write_atomic("prefs.sqlite3.bad-" + std::to_string(n), "old"));
  s.write_atomic("prefs.sqlite3", "bad");
  EXPECT_EQ(s.move_aside("prefs.sqlite3"), "prefs.sqlite3.bad-1201");
  EXPECT_EQ(s.read("prefs.sqlite3.bad-1201"), "bad");
  EXPECT_EQ(s.read("prefs.sqlite3.bad-1"), "old");
  EXPECT_FALSE(s.exists("prefs.sqlite3"));
  // With no file under that name the result is empty, not an error or a new number.
  EXPECT_EQ(s.move_aside("prefs.sqlite3"), std::nullopt);  // nothing left to move
}

// An absolute XDG_DATA_HOME is used as the base, while a relative one is ignored in favour of
// .local/share under HOME, which must be set.
TEST(Storage, DataDirectoryFollowsXdgRules) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, because the pointer from getenv may not stay valid after the
  // variable changes.
  std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(Storage::default_root(), std::filesystem::path("/data/home/wrenchyard"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Storage::default_root(), std::filesystem::path(std::getenv("HOME")) / ".local/share/wrenchyard");
  // Puts the environment back for later tests in this process, including the case where the
  // variable was not set at all.
  if (old_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace wy
