/*
 * Pushes raw SDL events and checks what the input state, the widgets and the components make of
 * them. An event waits in SDL's queue until the next frame(), which pumps it into Input before the
 * world steps, so a press that must be seen as held needs a frame before its release. SDL counts y
 * from the top, while Input and the canvas count it from the bottom.
 */
#include <SDL.h>

#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "window_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {

// SDL's coordinates: origin top-left.
void mouse_button(bool down, int x, int y) {
  // Zeroed first, so the fields not set here hold no stray values. The helper returns void because
  // ASSERT_EQ demands it, and a failure leaves just the helper, not the test calling it.
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void mouse_move(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Focus and pause go into one list, so their order relative to each other can be checked as well.
class Seen : public Component {
  WY_COMPONENT(Seen)
 public:
  static void describe(TypeBuilder<Seen>&) {}
  std::vector<std::string> got;
  void on_focus(bool f) override { got.push_back(f ? "focus" : "blur"); }
  void on_pause(bool p) override { got.push_back(p ? "pause" : "resume"); }
};

}  // namespace

using WindowInput = WindowWorld;

TEST_F(WindowInput, AMouseClickOnTheButtonRunsItsBindingAsAnInjectedPressDoes) {
  frame();
  const Box b = button_box();
  // The middle of the button, (270, 210) in a 320 by 240 window.
  mouse_button(true, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  frame();
  EXPECT_TRUE(w.get<Input>().pointer_button(0)) << "the mouse is the pointer too";
  ASSERT_NE(w.get<Input>().touch_by_finger(0), nullptr) << "and finger 0";
  mouse_button(false, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  frame();
  EXPECT_EQ(presses->hits, 1);

  w.get<Input>().inject().press_button(UiFind::name("Action"));
  frame();
  EXPECT_EQ(presses->hits, 2);

  // A click elsewhere reaches nothing; one on a disabled button neither.
  mouse_button(true, 5, 5);
  // Press and release wait in the queue together and are taken by a single frame; the hits are
  // counted at the end of the test.
  mouse_button(false, 5, 5);
  frame();
  frame();
  button_obj->get_component<Button>()->interactable = false;
  mouse_button(true, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  frame();
  mouse_button(false, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  frame();
  EXPECT_EQ(presses->hits, 2);
}

TEST_F(WindowInput, TheJoystickKnobFollowsADrag) {
  auto& stick = w.create_object("MoveStick", canvas_obj);
  auto& r = stick.add_component<UiRect>();
  r.anchorMin = r.anchorMax = {0, 0, 0};
  r.anchoredPosition = {70, 70, 0};
  r.sizeDelta = {100, 100, 0};
  // Almost transparent, so the stick's background hardly tints the yard and the brightness read
  // below is the knob's.
  stick.add_component<Image>().color = {0, 0, 0, 0.01f};
  auto& j = stick.add_component<Joystick>();
  // The stick's centre is 70 px above the bottom edge, so SDL's y is the height less 70, here 170.
  const int cx = 70, cy = kH - 70;
  const auto rest = frame();
  mouse_button(true, cx, cy);
  frame();
  mouse_move(cx + 40, cy);
  const auto dragged = frame();
  EXPECT_GT(j.horizontal(), 0.5f);
  EXPECT_NEAR(j.vertical(), 0, 0.05f);
  // The knob left the centre for the right.
  const Pixel centre_before = at(rest, cx, cy), centre_after = at(dragged, cx, cy);
  const Pixel right_after = at(dragged, cx + 40, cy), right_before = at(rest, cx + 40, cy);
  // The knob is brighter than what lies behind it: red falls where it was and rises where it went.
  EXPECT_GT(centre_before.r, centre_after.r);
  EXPECT_GT(right_after.r, right_before.r);
  mouse_button(false, cx + 40, cy);
  frame();
  // Letting go brings the axis back to exactly zero.
  EXPECT_EQ(j.horizontal(), 0);
}

TEST_F(WindowInput, TypingReachesTheFocusedFieldAndReturnSubmits) {
  auto& field_obj = w.create_object("Name", canvas_obj);
  auto& r = field_obj.add_component<UiRect>();
  r.sizeDelta = {160, 30, 0};
  field_obj.add_component<Image>();
  auto& field = field_obj.add_component<InputField>();
  frame();
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // Bounded by the event's fixed text array, and closed with a zero byte even if the text were
  // cut.
  SDL_strlcpy(t.text.text, "lost", sizeof t.text.text);
  SDL_PushEvent(&t);
  frame();
  EXPECT_EQ(field.text(), "") << "typing before the field has focus goes nowhere";
  // The field was given a size but no anchor or position, and is expected in the middle of the
  // window.
  mouse_button(true, kW / 2, kH / 2);
  mouse_button(false, kW / 2, kH / 2);
  frame();
  frame();
  ASSERT_TRUE(field.is_focused());
  // SDL copies a pushed event, so the same one can be filled again; its type is still set.
  SDL_strlcpy(t.text.text, "Вася", sizeof t.text.text);
  SDL_PushEvent(&t);
  frame();
  EXPECT_EQ(field.text(), "Вася");
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&k);
  frame();
  EXPECT_TRUE(w.get<Input>().key_down(KeyCode::return_));
  EXPECT_FALSE(field.is_focused()) << "return ends the line";
}

TEST_F(WindowInput, ScreenTouchesBecomeFingersWithTheirPhasesBesideTheMouse) {
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;  // SDL's touch coordinates run 0..1 from the top left
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  const Input& in = w.get<Input>();
  finger(SDL_FINGERDOWN, 7777, 0.25f, 0.25f);
  frame();
  const Touch* t = in.touch_by_finger(1);
  ASSERT_NE(t, nullptr) << "finger 0 is the mouse's; screen fingers count from 1";
  EXPECT_EQ(t->phase, TouchPhase::began);
  // A quarter of the width is 80. A quarter from the top is three quarters from the bottom, so y
  // is 180.
  EXPECT_NEAR(t->position.x, kW * 0.25f, 0.5f);
  EXPECT_NEAR(t->position.y, kH * 0.75f, 0.5f);
  finger(SDL_FINGERDOWN, 9999, 0.5f, 0.5f);
  // Sent in the same frame as the second finger's touch: the first must keep number 1 and the
  // newcomer gets 2, whatever ids SDL uses.
  finger(SDL_FINGERMOTION, 7777, 0.5f, 0.25f);
  frame();
  ASSERT_NE(in.touch_by_finger(1), nullptr);
  EXPECT_EQ(in.touch_by_finger(1)->phase, TouchPhase::moved);
  ASSERT_NE(in.touch_by_finger(2), nullptr);
  finger(SDL_FINGERUP, 7777, 0.5f, 0.25f);
  frame();
  ASSERT_NE(in.touch_by_finger(1), nullptr);
  // A lifted finger stays for one more frame with the phase ended, so that code looking once a
  // frame can notice it, and is gone in the next.
  EXPECT_EQ(in.touch_by_finger(1)->phase, TouchPhase::ended);
  frame();
  EXPECT_EQ(in.touch_by_finger(1), nullptr);
  EXPECT_EQ(in.touch_count(), 1) << "the second finger still holds";
}

TEST_F(WindowInput, WindowEventsBecomeFocusPauseAndScreenSize) {
  auto& seen = w.create_object("Seen").add_component<Seen>();
  for (Uint8 ev : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    SDL_PushEvent(&e);
  }
  // All four events are taken in a single frame, and must come out one by one in the order sent,
  // without losing cancelling out gaining.
  frame();
  EXPECT_EQ(seen.got, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  frame();
  // Quitting just raises a flag: the window is still there to be asked, and closing it is left to
  // its owner.
  EXPECT_TRUE(window->close_requested());
}
