/*
 * Checks the typed preference layer against both storage backends: round trips, defaults, type
 * clashes and refused floats. Each StoredPrefs test writes through one world, calls reopen() to
 * get a new one holding the same values, and reads there, so values must survive what a restart
 * does to them. Since every world has its own log, warning counts start again at zero after each
 * reopen. Which types may be written is checked at compile time, before any test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "tests/platform/scene/temp_dir.h"

namespace game {
namespace {

// A write in another type than the key's row does not compile.
template <class K, class V>
concept Writable = requires(wy::World& w, K k, V v) { write_pref(w, k, v); };
static_assert(Writable<IntPref, int> && Writable<FloatPref, float> && Writable<StringPref, const char*> &&
              Writable<StringPref, std::string>);
// C++ would convert the numeric ones silently, for example a double to a float or a bool to an
// int, so each rejection shows that write_pref demands the exact type.
static_assert(!Writable<IntPref, float> && !Writable<IntPref, bool> && !Writable<IntPref, long> &&
              !Writable<FloatPref, double> && !Writable<FloatPref, int> && !Writable<StringPref, int> &&
              !Writable<StringPref, char>);

// Counts lines, not occurrences, and only in the log of the world passed in.
size_t count(wy::World& w, std::string_view text) {
  const auto& lines = w.log().lines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const wy::LogLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

enum class Backend { memory, sqlite };

// A world whose preferences live in memory or in a SQLite file that reopen() opens afresh,
// as the next run would.
class StoredPrefs : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { reopen(); }
  void reopen() {
    // The file must be closed before it is opened again. The memory backend needs the opposite
    // order: the old world has to live until its values are copied. On the first call there is no
    // world yet and nothing is carried over.
    if (GetParam() == Backend::sqlite) world.reset();  // the last run has closed the file
    auto next = std::make_unique<wy::World>();
    if (GetParam() == Backend::memory) {
      // The memory backend outlives a world only by hand: carry the values over.
      next->get<wy::Preferences>().use_memory();
      if (world)
        for (const PrefKey& row : kPrefKeys)
          if (const wy::PrefValue* v = prefs().stored(row.key))
            std::visit([&](const auto& x) { put(next->get<wy::Preferences>(), row.key, x); }, *v);
    } else {
      ASSERT_TRUE(next->get<wy::Preferences>().open_file(dir / "prefs.sqlite3"));
    }
    world = std::move(next);
  }
  static void put(wy::Preferences& p, std::string_view k, int v) { p.set_int(k, v); }
  static void put(wy::Preferences& p, std::string_view k, float v) { p.set_float(k, v); }
  static void put(wy::Preferences& p, std::string_view k, const std::string& v) { p.set_string(k, v); }
  wy::Preferences& prefs() { return world->get<wy::Preferences>(); }
  wy::World& w() { return *world; }

  // Declared before the world and so destroyed after it: the database is closed while its folder
  // still exists.
  wy::test::TempDir dir;
  std::unique_ptr<wy::World> world;
};

TEST_P(StoredPrefs, EachTypeRoundTripsAndMissingKeysReadTheirDefaults) {
  EXPECT_EQ(read_pref(w(), prefkey::coinsCount), 0);
  EXPECT_EQ(read_pref(w(), prefkey::MVolume), 1.0f);       // the slider's default
  // The same missing key yields 1 or 0 depending on the caller, because a default passed to the
  // call overrides the row's own.
  EXPECT_EQ(read_pref(w(), prefkey::MVolume, 0.0f), 0.0f);  // the mixer's
  EXPECT_EQ(read_pref(w(), prefkey::Language), "");
  EXPECT_FALSE(pref_present(w(), prefkey::Sens));
  EXPECT_FALSE(pref_present(w(), prefkey::offlineMode));

  write_pref(w(), prefkey::coinsCount, 250);
  write_pref(w(), prefkey::Sens, 0.0f);
  write_pref(w(), prefkey::Language, "Ukr");
  write_pref(w(), prefkey::offlineMode, 1);
  reopen();
  EXPECT_EQ(read_pref(w(), prefkey::coinsCount), 250);
  EXPECT_TRUE(pref_present(w(), prefkey::Sens));  // a stored 0 is present
  EXPECT_EQ(read_pref(w(), prefkey::Sens), 0.0f);
  EXPECT_EQ(read_pref(w(), prefkey::Language), "Ukr");
  EXPECT_TRUE(pref_present(w(), prefkey::offlineMode));

  delete_pref(w(), prefkey::offlineMode);
  reopen();
  EXPECT_FALSE(pref_present(w(), prefkey::offlineMode));
  // Covers only the log since the last reopen, and shows that asking for a deleted key is no cause
  // for a warning.
  EXPECT_EQ(count(w(), "preferences:"), 0u);
}

// One value stored in the wrong type: seed plants it, check states how readers must treat it, and
// warning is text that must appear on exactly one log line.
struct Clash {
  const char* what;
  const PrefKey* row;
  void (*seed)(wy::Preferences&);
  void (*check)(wy::World&);
  const char* warning;
};

// Three kinds of reader are covered. A value reader falls back to its default, so the int 0 in
// Volumee reads as 1.0 and is not converted. A key whose presence is asked first counts as absent.
// A key used only for its presence counts as present whatever its type.
const Clash kClashes[] = {
    {"value reader: a string coinsCount reads 0", prefkey::coinsCount.row,
     [](wy::Preferences& p) { p.set_string("coinsCount", "500"); },
     [](wy::World& w) {
       // The value is read first, so the warning speaks of the default; the presence question that
       // follows must not add a second one.
       EXPECT_EQ(read_pref(w, prefkey::coinsCount), 0);
       EXPECT_FALSE(pref_present(w, prefkey::coinsCount));
     },
     "\"coinsCount\" is stored as a string, not an int; it reads as its default"},
    {"value reader with its own default: an int volume reads the slider's 1", prefkey::Volumee.row,
     [](wy::Preferences& p) { p.set_int("Volumee", 0); },
     [](wy::World& w) { EXPECT_EQ(read_pref(w, prefkey::Volumee), 1.0f); },
     "\"Volumee\" is stored as an int, not a float"},
    {"presence first: a string Sens counts as absent", prefkey::Sens.row,
     [](wy::Preferences& p) { p.set_string("Sens", "fast"); },
     [](wy::World& w) { EXPECT_FALSE(pref_present(w, prefkey::Sens)); },
     "\"Sens\" is stored as a string, not a float; it counts as absent"},
    {"presence first: an int username counts as absent", prefkey::username.row,
     [](wy::Preferences& p) { p.set_int("username", 7); },
     [](wy::World& w) {
       // Here presence is asked first, so the warning says the key counts as absent, and the read
       // after it stays silent.
       EXPECT_FALSE(pref_present(w, prefkey::username));
       EXPECT_EQ(read_pref(w, prefkey::username), "");
     },
     "\"username\" is stored as an int, not a string; it counts as absent"},
    {"presence only: a float offlineMode counts as present", prefkey::offlineMode.row,
     [](wy::Preferences& p) { p.set_float("offlineMode", 1.0f); },
     [](wy::World& w) { EXPECT_TRUE(pref_present(w, prefkey::offlineMode)); },
     "\"offlineMode\" is stored as a float, not an int; it counts as present"},
    {"presence only: a string ads counts as present", prefkey::ads.row,
     [](wy::Preferences& p) { p.set_string("ads", "off"); },
     [](wy::World& w) { EXPECT_TRUE(pref_present(w, prefkey::ads)); },
     "\"ads\" is stored as a string, not an int; it counts as present"},
};

TEST_P(StoredPrefs, AValueStoredInAnotherTypeReadsByItsReaderKindWarnsOnceAndTheNextWriteReplacesIt) {
  for (const Clash& c : kClashes) {
    SCOPED_TRACE(c.what);
    // Planted through the raw store, since write_pref would not compile with a wrong type. The
    // reopen then makes it look like a leftover from an earlier run.
    c.seed(prefs());
    reopen();
    c.check(w());
    c.check(w());  // read every frame: still one warning
    EXPECT_EQ(count(w(), c.warning), 1u);
    // Also catches a second warning for the same key with a different ending, which the count
    // above would miss.
    EXPECT_EQ(count(w(), std::string("\"") + std::string(c.row->key) + "\" is stored as"), 1u);
  }
  // A write in the row's type takes the key's place and its type.
  write_pref(w(), prefkey::coinsCount, 3);
  write_pref(w(), prefkey::Sens, 2.5f);
  write_pref(w(), prefkey::username, "Player 0042");
  reopen();
  EXPECT_EQ(read_pref(w(), prefkey::coinsCount), 3);
  EXPECT_TRUE(pref_present(w(), prefkey::Sens));
  EXPECT_EQ(read_pref(w(), prefkey::Sens), 2.5f);
  EXPECT_EQ(read_pref(w(), prefkey::username), "Player 0042");
  // Volumee, offlineMode and ads still hold the wrong type, but nothing has read them in this
  // world. Warnings come from reading a key, not from opening the store.
  EXPECT_EQ(count(w(), "is stored as"), 0u);
}

TEST_P(StoredPrefs, ANonFiniteFloatIsRefusedAndTheStoredValueStays) {
  write_pref(w(), prefkey::PlayerY, 1.5f);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
    write_pref(w(), prefkey::PlayerY, bad);
  write_pref(w(), prefkey::PlayerX, std::numeric_limits<float>::quiet_NaN());  // never stored: stays absent
  // Three refused writes to one key leave a single line, so a value that goes bad every frame does
  // not flood the log.
  EXPECT_EQ(count(w(), "\"PlayerY\" = "), 1u);
  EXPECT_TRUE(w().log().contains("\"PlayerX\" = nan is not a finite number; not stored", wy::LogLevel::warning));
  reopen();
  EXPECT_EQ(read_pref(w(), prefkey::PlayerY), 1.5f);
  // Asks the raw store, which would reveal a value of any type, and so proves that nothing at all
  // was written.
  EXPECT_EQ(prefs().stored("PlayerX"), nullptr);
}

// Every key of the format with a value of its own type, as an offline save and the settings
// leave them, comes back exactly in the next run.
TEST_P(StoredPrefs, EveryKeyOfASeededOfflineSaveReadsBackExactlyInTheNextRun) {
  int n = 0;
  // Used for both writing and checking, so the rounding is identical and floats can be compared
  // exactly.
  auto value_of = [](int k) { return 0.1f * static_cast<float>(k) - 1.7f; };
  for (const PrefKey& row : kPrefKeys) {
    ++n;
    switch (row.type) {
      // Gives each row its own number, negative for early rows and positive later: row 10 gets -30
      // and row 11 gets 7.
      case PrefType::int_: prefs().set_int(row.key, n * 37 - 400); break;
      case PrefType::float_: prefs().set_float(row.key, value_of(n)); break;
      case PrefType::string: prefs().set_string(row.key, "Игрок " + std::to_string(n)); break;
    }
  }
  // These replace the values from the loop with harder ones: many digits, and a number so small
  // that text with six decimals would turn it into zero. The checking loop therefore treats both
  // keys separately.
  write_pref(w(), prefkey::PlayerX, 12.345678f);
  write_pref(w(), prefkey::PlayerZ, -1e-7f);
  reopen();
  n = 0;
  for (const PrefKey& row : kPrefKeys) {
    ++n;
    SCOPED_TRACE(std::string(row.key));
    ASSERT_TRUE(pref_present(w(), row));
    const wy::PrefValue* v = prefs().stored(row.key);
    ASSERT_NE(v, nullptr);
    if (row.key == pref::PlayerX) EXPECT_EQ(std::get<float>(*v), 12.345678f);
    else if (row.key == pref::PlayerZ) EXPECT_EQ(std::get<float>(*v), -1e-7f);
    else if (row.type == PrefType::int_) EXPECT_EQ(std::get<int>(*v), n * 37 - 400);
    else if (row.type == PrefType::float_) EXPECT_EQ(std::get<float>(*v), value_of(n));
    else EXPECT_EQ(std::get<std::string>(*v), "Игрок " + std::to_string(n));
  }
  // Tied to the table's order: health must be row 9, giving about -0.8, and coinsCount row 11,
  // giving 7. Adding or moving a row ahead of them means changing these numbers.
  EXPECT_EQ(read_pref(w(), prefkey::health), value_of(9));
  EXPECT_EQ(read_pref(w(), prefkey::coinsCount), 11 * 37 - 400);
  EXPECT_EQ(count(w(), "preferences:"), 0u);
}

// Every test above runs once per backend, and the name function makes the suffix memory or sqlite
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, StoredPrefs, ::testing::Values(Backend::memory, Backend::sqlite),
                         [](const auto& info) { return info.param == Backend::memory ? "memory" : "sqlite"; });

}  // namespace
}  // namespace game
