/*
 * Exercises single widgets on the shared fixture: slider range, image fill and colour limits, rich
 * text, and text entry with its focus rules. Sliders and input fields report through listeners
 * bound to the journal, so a line proves a report and a missing line proves silence. Setters are
 * called directly and checked at once, while injected typing and touches need a world step before
 * their results can be read.
 */
#include <cmath>
#include <limits>

#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

using namespace wy;
using namespace wy::test;

using Widgets = UiWorld;

TEST_F(Widgets, SliderClampsAndReportsEveryChange) {
  Slider& s = w.create_object("Slider", canvas_obj).add_component<Slider>();
  s.on_value_changed().add(*clicks, "Value");  // takes the slider's value
  s.set_value(0.25f);
  s.set_value(0.25f);  // unchanged: no report
  s.set_value(7);      // clamped to max 1
  s.set_value(-3);     // clamped to min 0
  // Leaves no journal line, so the list below ends with 0 although the value already reads 0.5.
  s.set_value_without_notify(0.5f);
  EXPECT_EQ(take(), (Lines{"c:Value 0.250000", "c:Value 1.000000", "c:Value 0.000000"}));
  EXPECT_FLOAT_EQ(s.value(), 0.5f);

  s.set_min_value(0.75f);  // re-clamps upward and reports
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
  s.set_max_value(10);     // value still inside: nothing to report
  s.set_max_value(0.6f);   // backwards range [0.6, 0.75]: value stays
  EXPECT_EQ(take(), (Lines{"c:Value 0.750000"}));
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
  // NaN compares false with every number, so a simple pair of range comparisons could let it
  // through; the slider must still hold a number.
  s.set_value(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(std::isnan(s.value()));
}

TEST_F(Widgets, SliderSceneBindingGetsTheValueAndScenedataValueIsClamped) {
  SceneObject& o = w.create_object("Slider", canvas_obj);
  w.begin_batch();
  Slider& s = o.add_component<Slider>();
  const TypeInfo& t = s.type();
  // 4 is above the maximum of 1 and reads as 1 after the batch. That correction is silent: the
  // journal later holds just the line for 0.5.
  t.field("value")->set(s, 4.0f);
  // The object list and the method list together form one binding, the handler's object with its
  // method Value.
  t.field("onValueChangedObjects")->set(s, ValueList{ObjectRef(&clicks->object())});
  t.field("onValueChangedMethods")->set(s, ValueList{"Value"});
  w.end_batch();
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  s.set_value(0.5f);
  EXPECT_EQ(take(), (Lines{"c:Value 0.500000"}));
}

TEST_F(Widgets, FillAmountAndDisplayColourClamp) {
  // Pairs of input and expected fill. NaN has to come out as 0, and a failing input is printed
  // with the message.
  const struct { float in, out; } fills[] = {
      {-1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {2.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto f : fills) {
    image->set_fill_amount(f.in);
    EXPECT_FLOAT_EQ(image->fill_amount(), f.out) << f.in;
  }
  // The field itself accepts channels outside the range; display_color() brings 1.5 and 2 down to
  // 1 and -0.2 up to 0.
  image->color = {1.5f, -0.2f, 0.5f, 2};
  EXPECT_EQ(image->display_color(), (Color{1, 0, 0.5f, 1}));
}

TEST(RichText, EscapedOutsideTextShowsLiterally) {
  for (std::string s : {"<b>bold</b>", "a & b", "&lt;", "<color=#FF0000>x", "plain", ""}) {
    // Escaping and then stripping must give back the input, even when the input is itself an
    // escape sequence. With no opening bracket left, the escaped text cannot start a tag.
    EXPECT_EQ(rich_text_plain(escape_rich_text(s)), s);
    EXPECT_EQ(escape_rich_text(s).find('<'), std::string::npos);
  }
  EXPECT_EQ(rich_text_plain("<s>Seats</s> <color=#FFBE00FF>x</color> <size=20>y</size>"), "Seats x y");
  EXPECT_EQ(rich_text_plain("<foo> <color=red>"), "<foo> <color=red>");  // not ours: literal
}

TEST_F(Widgets, RichLabelColourStyleAndVisibleLines) {
  RichLabel& l = w.create_object("Text", canvas_obj).add_component<RichLabel>();
  l.set_color32({255, 190, 0, 255});
  EXPECT_EQ(l.color32(), (Color32{255, 190, 0, 255}));
  l.set_style(font_bold | font_italic);
  l.set_style(font_strikethrough);  // replaces the others
  EXPECT_TRUE(l.has_style(font_strikethrough));
  EXPECT_FALSE(l.has_style(font_bold));

  // The newline at the end does not count as the start of an empty fourth line.
  l.text = "a\nb\nc\n";
  EXPECT_EQ(l.visible_lines(), (Lines{"a", "b", "c"}));
  l.maxVisibleLines = 2;
  EXPECT_EQ(l.visible_lines(), (Lines{"a", "b"}));
}

TEST_F(Widgets, InputFieldTypingChangeAndSubmit) {
  SceneObject& o = w.create_object("Chat", canvas_obj);
  o.add_component<UiRect>().anchoredPosition = {0, 300, 0};
  o.add_component<Image>();
  RichInputField& f = o.add_component<RichInputField>();
  f.on_value_changed().add(*clicks, "HitStr");
  // The listener gets the bound 9 and not the submitted text.
  f.on_submit().add(*clicks, "HitInt", 9);
  f.characterLimit = 4;

  InputTicket early = inject().type_text("x");  // nothing active: not reached
  w.step();
  EXPECT_FALSE(early->reached);

  f.activate();
  auto typed = inject().type_text("hi");
  // With "hi" in place, a limit of 4 leaves room for two of the three letters. They fill four
  // bytes, so counting bytes would have stopped after one.
  inject().type_text("\xD0\xBF\xD0\xBF\xD0\xBF");  // three two-byte letters: the limit counts letters
  auto sub = inject().submit_text();
  w.step();
  EXPECT_TRUE(typed->reached);
  EXPECT_TRUE(sub->reached);
  EXPECT_EQ(f.text(), "hi\xD0\xBF\xD0\xBF");
  // One report per injected text and not per letter, with the submit last, in the order of
  // injection.
  EXPECT_EQ(take(), (Lines{"c:HitStr hi", "c:HitStr hi\xD0\xBF\xD0\xBF", "c:HitInt 9"}));
  EXPECT_FALSE(f.is_focused());

  // The submitted line has left typing: what comes next goes nowhere until it is activated.
  f.set_text("");
  take();
  auto after = inject().type_text("z");
  w.step();
  EXPECT_FALSE(after->reached);
  EXPECT_EQ(f.text(), "");
  EXPECT_EQ(w.get<UiSystem>().focused(), nullptr);
  f.activate();
  inject().type_text("z");
  w.step();
  EXPECT_EQ(f.text(), "z");
}

TEST_F(Widgets, FadedOutGroupTakesNoTypingOrPointer) {
  SceneObject& panel = w.create_object("ChatsPanel", canvas_obj);
  FadeGroup& fade = panel.add_component<FadeGroup>();
  SceneObject& o = w.create_object("Chat", &panel);
  o.add_component<UiRect>().anchoredPosition = {0, 300, 0};
  o.add_component<Image>();
  InputField& f = o.add_component<InputField>();
  f.activate();
  // The field is already active, so the refused typing comes from the opacity of its parent group.
  fade.set_opacity(0);
  auto t = inject().type_text("x");
  w.step();
  EXPECT_FALSE(t->reached);
  EXPECT_EQ(f.text(), "");

  fade.set_opacity(1);
  // The field sits 300 above the centre, and 540 + 300 = 840.
  inject().touch_down(0, {960, 840});  // pointer press activates it
  inject().touch_up(0);
  w.run_frames(2);
  EXPECT_TRUE(f.is_focused());
}
