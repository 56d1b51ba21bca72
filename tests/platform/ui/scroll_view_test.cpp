/*
 * Wraps the fixture's button in a scroll view and checks whether a press on the button ends as a
 * click or as a drag of the list's content. Click and drag handlers write to the same journal, so
 * its lines show which of them ran and in what order. The last test uses the plain fixture to
 * check that a fade group's alpha follows the animator's state.
 */
#include "platform/ui/scroll_view.h"

#include "platform/ui/graphic.h"
#include "ui_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {

// The fixture's button inside a screen-wide list whose content is the button's parent.
class ScrollList : public UiWorld {
 protected:
  ScrollList() {
    SceneObject& list = w.create_object("List", canvas_obj);
    list.add_component<UiRect>();
    list.add_component<Image>();
    scroll = &list.add_component<ScrollView>();
    events = &list.add_component<DragEvents>();
    SceneObject& content = w.create_object("Content", &list);
    content_rect = &content.add_component<UiRect>();
    content_rect->sizeDelta = {0, 0, 0};
    scroll->content = Ref<UiRect>(content_rect);
    // As a descendant of the list, the button can take the press while the drag still reaches the
    // scroll view above it.
    button_obj->set_parent(&content, false);
    // The bound string is what tells the begin line from the end line, as both call the same
    // method.
    events->on_begin().add(*clicks, "HitStr", std::string("begin"));
    events->on_end().add(*clicks, "HitStr", std::string("end"));
    button->add_listener(*clicks, "Hit");
  }
  ScrollView* scroll = nullptr;
  DragEvents* events = nullptr;
  UiRect* content_rect = nullptr;
};

TEST_F(ScrollList, ADragBegunOnAButtonMovesTheListsContentAndDoesNotClick) {
  inject().touch_down(1, centre);
  w.step();
  inject().touch_move(1, {centre.x - 40, centre.y + 30});
  w.step();
  // The content must end 100 to the left, the whole way from the press, so no distance is lost to
  // the drag threshold.
  inject().touch_move(1, {centre.x - 100, centre.y + 30});
  w.step();
  EXPECT_FLOAT_EQ(content_rect->anchoredPosition.x, -100);
  EXPECT_FLOAT_EQ(content_rect->anchoredPosition.y, 0);  // horizontal only
  // The button has moved with the content and is still under the pointer, so the missing Hit line
  // shows that the drag itself cancels the click.
  inject().touch_up(1);
  w.step();
  EXPECT_EQ(journal, (Lines{"c:HitStr begin", "c:HitStr end"}));
}

TEST_F(ScrollList, ATapOnTheButtonStillClicks) {
  inject().touch_down(1, centre);
  w.step();
  inject().touch_up(1);
  w.step();
  EXPECT_EQ(journal, (Lines{"c:Hit"}));
  EXPECT_FLOAT_EQ(content_rect->anchoredPosition.x, 0);
}

TEST_F(ScrollList, AnInjectedDragReachesTheListsHandlers) {
  SceneObject& list = scroll->object();
  drag_object(list, DragPhase::begin);
  drag_object(list, DragPhase::move, {-250, 5});
  drag_object(list, DragPhase::end);
  EXPECT_FLOAT_EQ(content_rect->anchoredPosition.x, -250);
  EXPECT_EQ(journal, (Lines{"c:HitStr begin", "c:HitStr end"}));
}

}  // namespace

#include "platform/animation/animator.h"
#include "platform/ui/state_fade.h"

namespace {

TEST_F(UiWorld, AStateFadeShowsAndHidesItsPanelByTheAnimatorsLastState) {
  SceneObject& window = w.create_object("Window", canvas_obj);
  auto& anim = window.add_component<Animator>();
  auto& fade = window.add_component<FadeGroup>();
  // Starting at 0 makes the unlisted state a real check: only In may raise the alpha to 1.
  fade.alpha = 0;
  auto& sf = window.add_component<StateFade>();
  sf.shownStates = {"In"};
  sf.hiddenStates = {"Out"};
  button_obj->set_parent(&window, false);
  w.step();
  EXPECT_FALSE(button->reachable());
  anim.play("Wobble");  // neither list: no change
  w.step();
  EXPECT_EQ(fade.alpha, 0);
  anim.play("In");
  w.step();
  EXPECT_EQ(fade.alpha, 1);
  EXPECT_TRUE(button->reachable());
  anim.play("Out");
  w.step();
  EXPECT_EQ(fade.alpha, 0);
}

}  // namespace
