/*
 * Checks how the interface follows the stored language code: label texts and font sizes,
 * language-dependent drop-downs, and the window that asks for a language on a fresh install. One
 * table maps stored codes to a column, and that column indexes texts, sizes and drop-downs alike.
 * The table-driven tests build a new world for each case, store the code before the first step and
 * compare the widgets after it. Label types are looked up by registered name, so they are
 * registered once before the suite runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/language.h"
#include "frontend/localised_labels.h"
#include "frontend/settings_register.h"
#include "frontend/settings_screens.h"
#include "frontend/stored_prefs.h"
#include "platform/animation/animator.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/label.h"

namespace game {
namespace {

class Language : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { register_frontend_settings_types(); }
  Language() { w.get<wy::Preferences>().use_memory(); }
  void set_language(std::string_view code) { write_pref(w, prefkey::Language, code); }
  wy::World w;
};

// The scene's own text and size, which an unknown code must leave alone.
constexpr const char* kSceneText = "scene";
constexpr int kSceneSize = 11;

struct LanguageCase {
  const char* stored;  // nullptr: nothing stored
  int column;          // -1: scene data stays
};
// A missing or empty code falls back to column 0. The lowercase "ru" is listed as unknown because
// codes are matched with their case.
constexpr LanguageCase kLanguageCases[] = {
    {nullptr, 0}, {"", 0}, {"Ru", 0}, {"Eng", 1}, {"Por", 2}, {"Ukr", 3}, {"De", -1}, {"ru", -1},
};

// Every label of the family, by its registered name, against every language: the text of the
// column and the row's size, with the widget kind of the row.
TEST_F(Language, EveryLabelShowsItsTextAndSizeForEachLanguageAndAnUnknownCodeChangesNothing) {
  for (const auto& row : kLocalisedLabels) {
    for (const auto& c : kLanguageCases) {
      SCOPED_TRACE(std::string(row.name) + " with " + (c.stored ? c.stored : "(none)"));
      // A new world per pair keeps a code or label of the previous case from leaking into this
      // one.
      wy::World lw;
      lw.get<wy::Preferences>().use_memory();
      if (c.stored) write_pref(lw, prefkey::Language, std::string_view(c.stored));
      const wy::TypeInfo* type = wy::TypeRegistry::instance().find(row.name);
      ASSERT_NE(type, nullptr);
      auto& o = lw.create_object("Label");
      // text points into the widget and therefore sees later changes. The size has a different
      // type in each widget kind, so it is copied into size only after the step.
      std::string* text = nullptr;
      float size = 0;
      wy::Label* plain = nullptr;
      wy::RichLabel* rich = nullptr;
      if (row.rich) {
        rich = &o.add_component<wy::RichLabel>();
        // The scene values are set before the label component exists, so a case that changes
        // nothing can be told from one that writes.
        rich->text = kSceneText;
        rich->fontSize = kSceneSize;
        text = &rich->text;
      } else {
        plain = &o.add_component<wy::Label>();
        plain->text = kSceneText;
        plain->fontSize = kSceneSize;
        text = &plain->text;
      }
      // Adding by type information does not give the concrete class. The cast requires that each
      // type named in kLocalisedLabels derives from LocalisedLabelBase.
      auto& label = static_cast<LocalisedLabelBase&>(o.add_component(*type));
      const std::string texts[] = {"ru text", "eng text", "por text", "ukr text"};
      for (int k = 0; k < kLanguageCount; ++k) label.texts[k] = texts[k];
      lw.step();
      size = rich ? rich->fontSize : static_cast<float>(plain->fontSize);
      // The label remembers the raw stored code even when it is unknown, so with "De" it holds
      // "De" while text and size stay untouched.
      EXPECT_EQ(label.language, c.stored ? c.stored : "");
      if (c.column < 0) {
        EXPECT_EQ(*text, kSceneText);
        EXPECT_EQ(size, kSceneSize);
      } else {
        EXPECT_EQ(*text, texts[c.column]);
        // With "Por" the column is 2, so the label shows "por text" in the size font_size[2] of
        // its row.
        EXPECT_EQ(size, row.font_size[static_cast<std::size_t>(c.column)]);
      }
    }
  }
}

TEST_F(Language, ALabelFollowsAChangeWithinOneFrame) {
  auto& o = w.create_object("Label");
  auto& widget = o.add_component<wy::RichLabel>();
  auto& label = static_cast<LocalisedLabelBase&>(o.add_component(*wy::TypeRegistry::instance().find("TextLanguage2")));
  label.texts[0] = "Привет";
  label.texts[2] = "Olá";
  w.step();
  // Nothing is stored yet, so column 0 applies.
  EXPECT_EQ(widget.text, "Привет");
  EXPECT_EQ(widget.fontSize, 55);
  auto& buttons = w.create_object("Buttons").add_component<localization>();
  // Called by its registered name rather than directly, so the check also covers that the method
  // can be found by that name.
  EXPECT_TRUE(buttons.call_method("Por"));
  // The test makes no call on the label: one step after the write is enough for it to change.
  w.step();
  EXPECT_EQ(read_pref(w, prefkey::Language), "Por");
  EXPECT_EQ(widget.text, "Olá");
  EXPECT_EQ(widget.fontSize, 48);
}

// The language and the quality drop-downs share one rule.
TEST_F(Language, DropDownsShowOnlyTheStoredLanguagesAndAnUnknownCodeKeepsTheirState) {
  for (const auto& c : kLanguageCases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    wy::World lw;
    lw.get<wy::Preferences>().use_memory();
    if (c.stored) write_pref(lw, prefkey::Language, std::string_view(c.stored));
    auto& filter = lw.create_object("Filter").add_component<Filtringbutton>();
    auto& quality = lw.create_object("Quality").add_component<setquality>();
    // The first row belongs to the language filter and the second to the quality setting. Both get
    // the same expectations.
    wy::SceneObject* drops[2][kLanguageCount];
    for (int k = 0; k < kLanguageCount; ++k) {
      drops[0][k] = &lw.create_object("drop");
      drops[1][k] = &lw.create_object("qdrop");
      drops[0][k]->set_active(k % 2 == 0);  // a scene state no language gives
      drops[1][k]->set_active(k % 2 == 0);
      filter.drops[k] = wy::ObjectRef(drops[0][k]);
      quality.drops[k] = wy::ObjectRef(drops[1][k]);
    }
    lw.step();
    // With "Eng" only drop-down 1 is active. With "De" drop-downs 0 and 2 keep the state given
    // above, which no single column could produce.
    for (auto& set : drops)
      for (int k = 0; k < kLanguageCount; ++k)
        EXPECT_EQ(set[k]->active_self(), c.column < 0 ? k % 2 == 0 : k == c.column) << k;
  }
}

TEST_F(Language, TheWindowOpensOneSecondIntoAFreshInstallAndNeverOnceClosed) {
  auto& window = w.create_object("ChooseLanguage");
  auto& anim = window.add_component<wy::Animator>();
  auto& brush = w.create_object("Brush").add_component<wy::Animator>();
  auto& choose = window.add_component<chooselanguage>();
  choose.brushAnimator = wy::Ref<wy::Animator>(&brush);
  while (w.time() < 0.9) w.step();
  EXPECT_TRUE(anim.played_states().empty());
  while (w.time() < 1.02) w.step();
  // The two limits, 0.9 and 1.02, bracket the opening at one second and leave room for the frame
  // in which it falls.
  EXPECT_EQ(anim.last_state(), "Modal Window In");
  // Window and brush run in opposite directions: the brush goes out as the window comes in, and
  // comes in as the window goes out.
  EXPECT_EQ(brush.last_state(), "Transition Out");
  choose.ModalWindowOut();
  EXPECT_EQ(anim.last_state(), "Modal Window Out");
  EXPECT_EQ(brush.last_state(), "Transition In");
  // Closing the window is what writes this key, and the key keeps the window shut on later runs.
  EXPECT_EQ(read_pref(w, prefkey::ChooseLanguage), 1);

  wy::World again;  // the next run, same store
  again.get<wy::Preferences>().use_memory();
  // Written by hand to reproduce what ModalWindowOut() stored above.
  write_pref(again, prefkey::ChooseLanguage, 1);
  auto& anim2 = again.create_object("ChooseLanguage").add_component<wy::Animator>();
  anim2.object().add_component<chooselanguage>();
  while (again.time() < 2) again.step();
  // Two seconds is well past the moment at which a fresh install would have opened the window.
  EXPECT_TRUE(anim2.played_states().empty());
}

TEST_F(Language, WithoutTheSplashTheBrushStaysStill) {
  auto& window = w.create_object("ChooseLanguage");
  auto& anim = window.add_component<wy::Animator>();
  auto& brush = w.create_object("Brush").add_component<wy::Animator>();
  auto& choose = window.add_component<chooselanguage>();
  choose.brushAnimator = wy::Ref<wy::Animator>(&brush);
  choose.enableSplash = false;
  // One step is far short of the one-second opening, so the two states counted below come only
  // from the two calls that follow.
  w.step();
  choose.ModalWindowIn();
  choose.ModalWindowOut();
  EXPECT_EQ(anim.played_states().size(), 2u);
  EXPECT_TRUE(brush.played_states().empty());
}

}  // namespace
}  // namespace game
