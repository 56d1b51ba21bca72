/*
 * Drives two kinds of screen component through a stepped world: a character picker that walks
 * through models and stores the chosen index, and a scrolling list that settles on its nearest
 * button. Each fixture builds the scene objects by hand and wires their references, and the tests
 * then read active flags, positions and stored values back. In the picker tests screen() comes
 * first, because it writes the stored index before the step in which the component starts. In the
 * list tests the panel is placed first and moves only as frames are stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/character_screen.h"
#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/canvas.h"

namespace game {
namespace {

// Three models (only the first shown), the arrows (left hidden), the button and the label.
class CharacterScreen : public ::testing::Test {
 protected:
  CharacterScreen() { w.get<wy::Preferences>().use_memory(); }
  // The default of -1000 means that nothing is written. It cannot be -1, because -1 is itself one
  // of the stored values under test.
  vuborpersonaja& screen(int stored = -1000) {
    if (stored != -1000) write_pref(w, prefkey::CurrentCharacter, stored);
    auto& s = w.create_object("Characters").add_component<vuborpersonaja>();
    for (int k = 0; k < 3; ++k) {
      auto& m = w.create_object("Model");
      // Only model 0 starts active, so a stored 2 passes only if the screen turns model 0 off as
      // well as model 2 on.
      m.set_active(k == 0);
      models.push_back(&m);
      s.AllCharacters.emplace_back(&m);
    }
    auto ref = [&](const char* n, bool on) {
      auto& o = w.create_object(n);
      o.set_active(on);
      return wy::ObjectRef(&o);
    };
    s.ArrowToLeft = ref("Left", false);
    s.ArrowToRight = ref("Right", true);
    s.ButtonSelectCharacter = ref("Choose", true);
    s.TextSelectCharacter = ref("Chosen", false);
    // The preference and all references are in place before this step, so the component's first
    // frame already finds them.
    w.step();
    return s;
  }
  // Gives the index of the single active model, -1 when none is active and -2 when several are.
  // With models 0 and 2 both on, which ends as 2 but count is 2, so the result is -2 and a model
  // left on by mistake cannot pass as a correct switch.
  int shown() const {
    int which = -1, count = 0;
    for (int k = 0; k < 3; ++k)
      if (models[static_cast<std::size_t>(k)]->active_self()) which = k, ++count;
    return count == 1 ? which : (count == 0 ? -1 : -2);
  }
  static bool on(const wy::ObjectRef& r) { return r->active_self(); }
  wy::World w;
  // Same order as AllCharacters, so a position here is also the character index.
  std::vector<wy::SceneObject*> models;
};

TEST_F(CharacterScreen, AFreshInstallStoresTheFirstAndStepsBothWaysWithoutStoring) {
  auto& s = screen();
  EXPECT_EQ(read_pref(w, prefkey::CurrentCharacter), 0);
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(on(s.TextSelectCharacter));
  EXPECT_FALSE(on(s.ButtonSelectCharacter));
  EXPECT_FALSE(on(s.ArrowToLeft));
  EXPECT_TRUE(on(s.ArrowToRight));
  s.ArrowRight();
  EXPECT_TRUE(on(s.ArrowToLeft));
  // Model 1 is not the stored one, so the choose button replaces the chosen label.
  EXPECT_TRUE(on(s.ButtonSelectCharacter));
  EXPECT_FALSE(on(s.TextSelectCharacter));
  s.ArrowRight();
  EXPECT_EQ(shown(), 2);
  EXPECT_FALSE(on(s.ArrowToRight));
  s.ArrowRight();  // at the last: nothing
  EXPECT_EQ(s.i, 2);
  EXPECT_EQ(shown(), 2);
  s.SelectCharacter();
  EXPECT_EQ(read_pref(w, prefkey::CurrentCharacter), 2);
  EXPECT_TRUE(on(s.TextSelectCharacter));
  s.ArrowLeft();
  s.ArrowLeft();
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(on(s.ArrowToLeft));
  EXPECT_TRUE(on(s.ArrowToRight));
  // Model 0 was the stored choice at the start, but 2 has been selected since, so the button is
  // offered here again.
  EXPECT_TRUE(on(s.ButtonSelectCharacter));
  s.ArrowLeft();  // at the first: nothing
  EXPECT_EQ(s.i, 0);
  EXPECT_EQ(read_pref(w, prefkey::CurrentCharacter), 2);
}

TEST_F(CharacterScreen, AStoredChoiceOpensOnItsModel) {
  auto& s = screen(2);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(s.currentCharacter, 2);
  EXPECT_TRUE(on(s.ArrowToLeft));
  EXPECT_FALSE(on(s.ArrowToRight));
  EXPECT_TRUE(on(s.TextSelectCharacter));
}

TEST_F(CharacterScreen, AStoredIndexOutsideTheListShowsNoneAndNothingActs) {
  // Valid indices are 0 to 2: 3 is one past the end, 7 is far past it and -1 is below the start.
  for (int stored : {7, -1, 3}) {
    SCOPED_TRACE(stored);
    // Every pass adds three more models to the same world. Without the clear, shown() would keep
    // looking at the models of the first pass.
    models.clear();
    auto& s = screen(stored);
    EXPECT_EQ(shown(), -1);
    s.ArrowRight();
    s.ArrowLeft();
    s.SelectCharacter();
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(s.i, stored);
    EXPECT_EQ(read_pref(w, prefkey::CurrentCharacter), stored);
  }
}

// A list of buttons at anchored x 0, 300, 600 inside its panel, under a screen-wide root.
class SnapListTest : public ::testing::Test {
 protected:
  SnapListTest() {
    auto& root = w.create_object("Canvas");
    root.add_component<wy::Canvas>();
    auto& c = w.create_object("Center");
    c.set_parent(&root);
    center = &c.add_component<wy::UiRect>();
    auto& p = w.create_object("Panel");
    p.set_parent(&root);
    panel = &p.add_component<wy::UiRect>();
    list = &root.add_component<SnapScrolling>();
    list->panel = wy::Ref<wy::UiRect>(panel);
    list->center = wy::Ref<wy::UiRect>(center);
    // The buttons are 300 apart, so button k sits at the centre when the panel's x is -300 * k.
    for (float x : {0.0f, 300.0f, 600.0f}) {
      auto& b = w.create_object("Button");
      b.set_parent(&p);
      b.add_component<wy::UiRect>().anchoredPosition.x = x;
      list->bttn.emplace_back(&b);
    }
  }
  float x() const { return panel->anchoredPosition.x; }
  void run(double seconds) {
    // The small tolerance keeps rounding in the summed frame times from adding one more step.
    const double until = w.time() + seconds;
    while (w.time() < until - 1e-9) w.step();
  }
  wy::World w;
  wy::UiRect* center = nullptr;
  wy::UiRect* panel = nullptr;
  SnapScrolling* list = nullptr;
};

TEST_F(SnapListTest, AReleasedListGlidesToTheNearestButtonAndStaysWhileDragged) {
  panel->anchoredPosition.x = -250;
  w.step();
  // With the panel at -250 the buttons lie at -250, 50 and 350 from the centre, so button 1 is
  // nearest and the panel's target is -300.
  EXPECT_EQ(list->bttnDistance, 300);
  EXPECT_EQ(list->minButtonNum, 1);
  run(1.0);
  EXPECT_NEAR(x(), -300, 0.5);
  list->StartDrag();
  panel->anchoredPosition.x = -520;
  run(0.5);
  EXPECT_EQ(x(), -520);  // left to the player
  // The nearest index is still tracked during a drag: at -520 the distances are 520, 220 and 80.
  EXPECT_EQ(list->minButtonNum, 2);
  list->EndDrag();
  run(1.0);
  EXPECT_NEAR(x(), -600, 0.5);
}

TEST_F(SnapListTest, AtTenFramesASecondItArrivesInOneFrame) {
  w.clock().set_frame_time(0.1);
  panel->anchoredPosition.x = -250;
  panel->anchoredPosition.y = 7;
  w.step();
  // Exact equality holds because a 0.1 s frame covers the whole remaining distance instead of a
  // part of it.
  EXPECT_EQ(x(), -300);
  EXPECT_EQ(panel->anchoredPosition.y, 7);
}

TEST_F(SnapListTest, ATieGoesToTheLaterButton) {
  // Buttons 0 and 1 are both 150 away here.
  panel->anchoredPosition.x = -150;
  w.step();
  EXPECT_EQ(list->minButtonNum, 1);
  EXPECT_LT(x(), -150);  // moving towards -300
}

TEST_F(SnapListTest, ShortListsHaveNoSpacingAndAnEmptyOneDoesNothing) {
  list->bttn.resize(1);
  panel->anchoredPosition.x = -40;
  w.step();
  // One button has no neighbour to measure a gap from, yet the list still glides to it, from -40
  // to 0.
  EXPECT_EQ(list->bttnDistance, 0);
  run(1.0);
  EXPECT_NEAR(x(), 0, 0.5);
  auto& empty = w.create_object("Empty").add_component<SnapScrolling2>();
  // Both lists drive the same panel, so a move by either of them would show in x().
  empty.panel = wy::Ref<wy::UiRect>(panel);
  list->bttn.clear();
  panel->anchoredPosition.x = -40;
  run(0.5);
  EXPECT_EQ(x(), -40);
  EXPECT_TRUE(empty.distance.empty());
}

}  // namespace
}  // namespace game
