/*
 * Tests Preferences, which keeps typed values under string keys. A parameterised suite holds the
 * memory and SQLite backends to the same behaviour. The tests after it use files only: values must
 * outlive the world that wrote them and a killed process, and damaged files or rows must not stop
 * the store from working. Most of them write through one world or connection, let it close, and
 * then look at the file through another.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdio>

#include "platform/app/storage.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/detail/sqlite_backend.h"
#include "tests/platform/scene/temp_dir.h"

namespace wy {
namespace {

// The same reads and writes must hold on both backends.
enum class Backend { memory, sqlite };

// Members are destroyed in reverse order, so the world, and the store it holds open, goes before
// the directory. A failed open in SetUp keeps the test body from running.
class PreferencesContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::memory) prefs().use_memory();
    else ASSERT_TRUE(prefs().open_file(dir / "prefs.sqlite3"));
  }
  Preferences& prefs() { return world.get<Preferences>(); }
  test::TempDir dir;
  World world;
};

TEST_P(PreferencesContract, MissingAndMismatchedKeysReadAsTheDefault) {
  Preferences& p = prefs();
  EXPECT_FALSE(p.has_key("coinsCount"));
  EXPECT_EQ(p.get_int("coinsCount"), 0);
  EXPECT_EQ(p.get_float("health"), 0.0f);
  EXPECT_EQ(p.get_string("Language"), "");
  EXPECT_EQ(p.get_int("coinsCount", 5), 5);
  EXPECT_EQ(p.get_float("MVolume", 1.0f), 1.0f);
  EXPECT_EQ(p.get_string("REGION", "eu"), "eu");

  p.set_int("QualityS", 2);
  p.set_float("Sens", 0.25f);
  p.set_string("Language", "Eng");
  EXPECT_TRUE(p.has_key("QualityS"));
  EXPECT_EQ(p.get_int("QualityS"), 2);
  EXPECT_EQ(p.get_float("Sens"), 0.25f);
  EXPECT_EQ(p.get_string("Language"), "Eng");
  // A value of another type reads as the default of the type asked for.
  EXPECT_EQ(p.get_float("QualityS"), 0.0f);
  // The caller's default comes back, not the stored 2 converted to a float.
  EXPECT_EQ(p.get_float("QualityS", 7.0f), 7.0f);
  EXPECT_EQ(p.get_int("Sens"), 0);
  EXPECT_EQ(p.get_string("QualityS", "x"), "x");
  EXPECT_EQ(p.get_int("Language", -1), -1);

  // A write of another type replaces the value and its type.
  p.set_float("QualityS", 1.5f);
  // The key holds one value, so the earlier int 2 is gone rather than kept beside the float.
  EXPECT_EQ(p.get_int("QualityS"), 0);
  EXPECT_EQ(p.get_float("QualityS"), 1.5f);

  p.delete_key("Language");
  EXPECT_FALSE(p.has_key("Language"));
  EXPECT_EQ(p.get_string("Language", "Ru"), "Ru");
  p.delete_key("Language");  // deleting a missing key is harmless
}

TEST_P(PreferencesContract, KeysAndValuesAreTakenLiterally) {
  Preferences& p = prefs();
  // Quotes and a semicolon would change the meaning of an SQL statement pasted together from
  // strings, so the key has to travel as data.
  const std::string nasty = "it's \"quoted\"; DROP TABLE prefs; --";
  p.set_string(nasty, "value with 'quotes' and \"more\"");
  p.set_int("Player 1", 1);
  p.set_string("", "empty key");
  p.set_string("Язык", "Ru");
  EXPECT_EQ(p.get_string(nasty), "value with 'quotes' and \"more\"");
  EXPECT_EQ(p.get_int("Player 1"), 1);
  EXPECT_EQ(p.get_string(""), "empty key");
  EXPECT_EQ(p.get_string("Язык"), "Ru");
  p.delete_key(nasty);
  EXPECT_FALSE(p.has_key(nasty));
  EXPECT_TRUE(p.has_key("Player 1"));
}

TEST_P(PreferencesContract, WritingTheStoredValueAgainTouchesNothing) {
  Preferences& p = prefs();
  // This first round stores the values; the count taken after it is the baseline, and the 600
  // repeated calls below must not raise it.
  for (const char* k : {"red", "green", "blue", "red2", "green2", "blue2"}) p.set_float(k, 0.5f);
  size_t writes = p.backend().writes();
  for (int frame = 0; frame < 100; ++frame)
    for (const char* k : {"red", "green", "blue", "red2", "green2", "blue2"}) p.set_float(k, 0.5f);
  EXPECT_EQ(p.backend().writes(), writes);
  // Two writes are due: "red" goes from 0.5 to 0.75, and "red2" from a float to an int.
  p.set_float("red", 0.75f);
  p.set_int("red2", 0);  // same number, other type: a change
  EXPECT_EQ(p.backend().writes(), writes + 2);
  p.delete_key("absent");
  EXPECT_EQ(p.backend().writes(), writes + 2);
}

// The generator gives the two runs readable names in the test output in place of index numbers.
INSTANTIATE_TEST_SUITE_P(Backends, PreferencesContract, ::testing::Values(Backend::memory, Backend::sqlite),
                         [](const auto& info) { return info.param == Backend::memory ? "Memory" : "Sqlite"; });

TEST(PreferencesFile, ValuesSurviveARestart) {
  test::TempDir dir;
  {
    // The inner scope destroys this world before the second one opens the same file. The space in
    // its name becomes an underscore in the folder name.
    World w({.name = "client one"});
    w.get<Storage>().use_disk(dir.path());
    auto& p = w.get<Preferences>();
    p.set_int("coinsCount", 1250);
    p.set_float("health", 73.25f);
    p.set_string("username", "Player 0042");
    p.set_int("offlineMode", 1);
    p.delete_key("offlineMode");
  }
  // Per-world file in the world's folder under the data directory.
  EXPECT_TRUE(std::filesystem::exists(dir / "client_one/prefs.sqlite3"));
  World again({.name = "client one"});
  again.get<Storage>().use_disk(dir.path());
  auto& p = again.get<Preferences>();
  EXPECT_EQ(p.get_int("coinsCount"), 1250);
  EXPECT_EQ(p.get_float("health"), 73.25f);
  EXPECT_EQ(p.get_string("username"), "Player 0042");
  EXPECT_FALSE(p.has_key("offlineMode"));
  // Another world keeps its own file.
  World other({.name = "client two"});
  other.get<Storage>().use_disk(dir.path());
  EXPECT_FALSE(other.get<Preferences>().has_key("coinsCount"));
}

TEST(PreferencesFile, NothingReportedWrittenIsLostWhenTheWriterIsKilled) {
  test::TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  int pipe_fd[2];
  ASSERT_EQ(::pipe(pipe_fd), 0);
  // The fork comes before either process opens the database, since an SQLite connection must not
  // be carried across one.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child never returns into the test runner: it leaves through _exit or is killed inside the
  // endless loop.
  if (child == 0) {
    ::close(pipe_fd[0]);
    World w;
    auto& p = w.get<Preferences>();
    if (!p.open_file(file)) ::_exit(2);
    for (int i = 0;; ++i) {
      p.set_int("k" + std::to_string(i), i);
      p.set_float("last", static_cast<float>(i));
      // Reported only once the store has returned.
      if (::write(pipe_fd[1], &i, sizeof i) != sizeof i) ::_exit(3);
    }
  }
  ::close(pipe_fd[1]);
  // With the parent's own write end closed, read reports end of file once the child is dead
  // instead of blocking for good.
  int last = -1, got;
  while (last < 300 && ::read(pipe_fd[0], &got, sizeof got) == sizeof got) last = got;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Reports still in the pipe count as written too.
  while (::read(pipe_fd[0], &got, sizeof got) == sizeof got) last = got;
  ::close(pipe_fd[0]);
  // Tells a child killed by the signal from one that gave up by itself with exit code 2 or 3.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 300);

  World w;
  auto& p = w.get<Preferences>();
  ASSERT_TRUE(p.open_file(file));
  // The default of -1 is never a stored value, so a lost key cannot pass for a written one.
  for (int i = 0; i <= last; ++i) ASSERT_EQ(p.get_int("k" + std::to_string(i), -1), i) << "key " << i;
  // The child may have stored a further value before dying without reporting it, so "last" can be
  // ahead of the last report.
  EXPECT_GE(p.get_float("last"), static_cast<float>(last));
}

TEST(PreferencesFile, AFileThatIsNotADatabaseIsReportedAndTheRunGoesOnInMemory) {
  test::TempDir dir;
  dir.write("prefs.sqlite3", "this is not a database, but it is someone's file");
  World w;
  auto& p = w.get<Preferences>();
  // Opening an explicit path reports failure and leaves the file in place, whereas the store found
  // through Storage is moved aside and replaced.
  EXPECT_FALSE(p.open_file(dir / "prefs.sqlite3"));
  EXPECT_TRUE(w.log().contains("preferences:", LogLevel::error));
  p.set_int("a", 1);
  EXPECT_EQ(p.get_int("a"), 1);
  auto text = std::filesystem::file_size(dir / "prefs.sqlite3");
  EXPECT_EQ(text, std::string("this is not a database, but it is someone's file").size());
}

// Bytes of a preferences file damaged in the ways a store meets: not a database at all, a
// database of someone else's shape, a real store with garbage over its pages.
std::string damaged_store(const std::string& how, const std::filesystem::path& scratch) {
  if (how == "not a database") return "this is not a database, but it is someone's file";
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
  if (how == "foreign table") {
    // The table has the expected name but other columns, so the file is a valid database that
    // cannot serve as a store.
    sqlite3_exec(db, "CREATE TABLE prefs (a, b)", nullptr, nullptr, nullptr);
  } else {
    // 400 rows of 200 characters come to some 80,000 bytes, enough to spread over the pages
    // overwritten below.
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                     "INSERT INTO prefs SELECT 'k' || i, 2, printf('%.200c', 'x') FROM n",
                 nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  auto bytes = *test::TempDir::read(scratch);
  // The first 8192 bytes stay intact, so the header and schema at the start of the file still look
  // right and the damage lies further in.
  if (how == "garbled pages")
    for (size_t i = 2 * 4096; i < bytes.size() && i < 12 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  return bytes;
}

TEST(PreferencesFile, AnUnreadableStoreIsMovedAsideWithOneWarningAndAFreshOneKeepsWhatFollows) {
  for (const char* how : {"not a database", "foreign table", "garbled pages"}) {
    test::TempDir dir;
    // The scratch database sits outside "world", the folder of a world with the default name, so
    // it is not taken for the store.
    const std::string bad = damaged_store(how, dir / "scratch.sqlite3");
    dir.write("world/prefs.sqlite3", bad);
    dir.write("world/prefs.sqlite3-wal", "a stale journal");
    {
      World w;
      w.get<Storage>().use_disk(dir.path());
      auto& p = w.get<Preferences>();
      // "k1" was a row of the garbled store, so its absence shows that the fresh store starts
      // empty.
      EXPECT_FALSE(p.has_key("k1")) << how;
      p.set_int("coinsCount", 40);
      size_t warnings = 0;
      for (const auto& l : w.log().lines()) {
        // Less severe lines are passed over; the single remaining one must name both the moved
        // file and the fresh one.
        if (l.level < LogLevel::warning) continue;
        ++warnings;
        EXPECT_NE(l.text.find((dir / "world/prefs.sqlite3.bad-1").string()), std::string::npos) << how << ": " << l.text;
        EXPECT_NE(l.text.find("started afresh in " + (dir / "world/prefs.sqlite3").string()), std::string::npos) << l.text;
      }
      EXPECT_EQ(warnings, 1u) << how;
    }
    // The damaged file is kept byte for byte under its new name.
    EXPECT_EQ(test::TempDir::read(dir / "world/prefs.sqlite3.bad-1"), bad) << how;
    // SQLite finds a journal by the database's file name, so an old one left here would be paired
    // with the new store.
    EXPECT_NE(test::TempDir::read(dir / "world/prefs.sqlite3-wal"), "a stale journal") << how;  // not beside the fresh one
    // What was set after the move survives a restart.
    World again;
    again.get<Storage>().use_disk(dir.path());
    EXPECT_EQ(again.get<Preferences>().get_int("coinsCount"), 40) << how;
    // The second start finds a sound store and must not repeat the warning.
    EXPECT_FALSE(again.log().contains("preferences:", LogLevel::warning)) << how;
  }
}

TEST(PreferencesFile, RowsOfAnUnknownShapeAreSkippedWithAWarning) {
  test::TempDir dir;
  const auto file = dir / "p.sqlite3";
  std::string error;
  {
    // Opening through the backend creates the table, and the scope closes it before the raw
    // connection adds its rows.
    auto b = SqlitePrefsBackend::open(file, error);
    ASSERT_TRUE(b) << error;
    b->put("good", 5);
  }
  // Rows written by something else: an unknown kind, a kind that does not match the value,
  // and a float no float can hold.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The rows fail in different ways: kind 9 is unknown, kind 0 does not go with text, and 1e300 is
  // far above the largest float, about 3.4e38.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('odd', 9, 'x'), ('lying', 0, 'text'), ('huge', 1, 1e300)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  World w;
  auto& p = w.get<Preferences>();
  // Bad rows do not fail the open; the good row loads, and one warning counts the three that were
  // skipped.
  ASSERT_TRUE(p.open_file(file));
  EXPECT_EQ(p.get_int("good"), 5);
  EXPECT_FALSE(p.has_key("odd"));
  EXPECT_FALSE(p.has_key("lying"));
  EXPECT_FALSE(p.has_key("huge"));
  EXPECT_TRUE(w.log().contains("3 unreadable entries", LogLevel::warning));
}

}  // namespace
}  // namespace wy
