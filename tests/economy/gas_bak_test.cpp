// The fuel canister's litre label and its litres as scene data or the save file give them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/gas_bak.h"
#include "economy/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/register.h"
#include "platform/ui/register.h"

namespace game {
namespace {

// Ties go to the even neighbour: 12.5 gives 12 and 13.5 gives 14, so a change to rounding halves
// up would fail on the 12.5 row. Litres that are not finite, or a language that is neither Russian
// nor English, give no label, which is a different result from an empty one.
TEST(GasBak, LitreLabelIsTheNearestWholeNumberAndTheUnitOfTheLanguage) {
  struct Case {
    float litres;
    Lang lang;
    const char* label;  // null: the label stays as it is
  };
  const Case cases[] = {
      {20, Lang::ru, "20Л"},   {12.4f, Lang::ru, "12Л"}, {12.6f, Lang::en, "13L"},
      {12.5f, Lang::ru, "12Л"}, {13.5f, Lang::en, "14L"}, {0.4f, Lang::en, "0L"},
      {0, Lang::other, nullptr}, {std::nanf(""), Lang::ru, nullptr},
      {std::numeric_limits<float>::infinity(), Lang::en, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.litres);
    const auto label = GasBak::litre_label(c.litres, c.lang);
    if (c.label) {
      ASSERT_TRUE(label.has_value());
      EXPECT_EQ(*label, c.label);
    } else {
      EXPECT_FALSE(label.has_value());
    }
  }
}

struct Canister {
  wy::World w;
  GasBak* gas = nullptr;
  wy::RichLabel* label = nullptr;

  explicit Canister(const char* language, float litres) {
    wy::register_prefs_types();
    wy::register_ui_types();
    register_economy_types();
    auto& prefs = w.get<wy::Preferences>();
    prefs.use_memory();
    // A null language leaves the key unset, and the canister then labels in Russian.
    if (language) prefs.set_string("Language", language);
    label = &w.create_object("Label").add_component<wy::RichLabel>();
    label->text = "old";
    // Litres and label are assigned inside the batch, so the canister already has both when the
    // step below runs its first frame.
    w.begin_batch();
    wy::SceneObject& o = w.create_object("Benz");
    gas = &o.add_component<GasBak>();
    gas->FloatGas = litres;
    gas->textGas = label;
    w.end_batch();
    w.step();
  }
};

TEST(GasBak, LabelFollowsTheLitresInTheLanguageReadAtStart) {
  Canister ru(nullptr, 7.6f);
  EXPECT_EQ(ru.label->text, "8Л");
  ru.gas->FloatGas = 19.2f;
  ru.w.step();
  EXPECT_EQ(ru.label->text, "19Л");

  Canister en("Eng", 3);
  EXPECT_EQ(en.label->text, "3L");
  // The store now says Russian, yet the label must stay "3L": a later change of the setting does
  // not reach a canister that has already started.
  en.w.get<wy::Preferences>().set_string("Language", "Ru");
  en.w.step();
  EXPECT_EQ(en.label->text, "3L") << "the language is read once";

  Canister por("Por", 3);
  EXPECT_EQ(por.label->text, "old");
}

// The bad value is replaced in the field itself, so the label shows 0. The warning has to name
// both the field and the object's path, so that the faulty scene object can be found.
TEST(GasBak, LitresThatAreNotANumberStartEmptyWithAWarning) {
  Canister c("Eng", std::nanf(""));
  EXPECT_EQ(c.gas->FloatGas, 0.0f);
  EXPECT_EQ(c.label->text, "0L");
  EXPECT_TRUE(c.w.log().contains("FloatGas", wy::LogLevel::warning));
  EXPECT_TRUE(c.w.log().contains("/Benz", wy::LogLevel::warning));
}

}  // namespace
}  // namespace game
