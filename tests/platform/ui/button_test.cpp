/*
 * Checks which handlers a button press runs, in what order, and whether a press reaches the button
 * at all. Handlers are bound by component and method name and leave lines marked with the
 * component's label; take() returns these and empties the record, so each comparison covers only
 * what ran since the last one. The ButtonRules tests share a fixture and press the button
 * directly, while the ButtonReach tests build their own scene and inject input that takes effect
 * when the world steps.
 */
#include <functional>

#include "ui_fixture.h"

using namespace wy;
using namespace wy::test;

using ButtonRules = UiWorld;

TEST_F(ButtonRules, SameHandlerTwiceIsTwoBindingsAndRemoveTakesEveryOne) {
  ASSERT_TRUE(button->add_listener(*clicks, "Hit"));
  ASSERT_TRUE(button->add_listener(*clicks, "HitInt", 5));
  ASSERT_TRUE(button->add_listener(*clicks, "Hit"));
  button->click();
  EXPECT_EQ(take(), (Lines{"c:Hit", "c:HitInt 5", "c:Hit"}));

  // The result is the number of bindings removed. HitInt belongs to the same component but is
  // another method, so it stays.
  EXPECT_EQ(button->remove_listener(*clicks, "Hit"), 2);
  button->click();
  EXPECT_EQ(take(), (Lines{"c:HitInt 5"}));
}

TEST_F(ButtonRules, IdentityIsTheComponentInstanceAndTheMethod) {
  Clicks& other = add_clicks(w.create_object("Other"), "o");
  button->add_listener(*clicks, "Hit");
  button->add_listener(other, "Hit");
  button->add_listener(*clicks, "HitInt", 1);
  // Same class and same method, but a different instance: only the binding to other goes.
  EXPECT_EQ(button->remove_listener(other, "Hit"), 1);
  button->click();
  EXPECT_EQ(take(), (Lines{"c:Hit", "c:HitInt 1"}));
}

TEST_F(ButtonRules, BindingsCheckedAgainstDeclaredMethods) {
  // Three reasons to refuse: a method that is not declared, an argument of the wrong type, and an
  // argument for a method that takes none. A refused binding leaves no entry behind, so the count
  // stays at zero.
  EXPECT_FALSE(button->add_listener(*clicks, "NotDeclared"));
  EXPECT_FALSE(button->add_listener(*clicks, "HitInt", std::string("five")));
  EXPECT_FALSE(button->add_listener(*clicks, "Hit", 3));
  EXPECT_EQ(button->listener_count(), 0u);
  EXPECT_TRUE(w.log().contains("NotDeclared"));
}

TEST_F(ButtonRules, AddLastKeepsOneBindingAtTheEnd) {
  button->add_listener(*clicks, "Hit");
  button->add_listener(*clicks, "HitInt", 1);
  // Hit was bound already. It ends up once, after HitInt, where a plain add_listener would have
  // made it run twice.
  button->add_listener_last(*clicks, "Hit");
  button->click();
  EXPECT_EQ(take(), (Lines{"c:HitInt 1", "c:Hit"}));
}

TEST_F(ButtonRules, PressRunsTheSnapshotWhateverHandlersChange) {
  button->add_listener(*clicks, "SelfRemove");
  button->add_listener(*clicks, "Hit");
  button->add_listener(*clicks, "SelfRemove");
  button->add_listener(*clicks, "HideButton");
  button->add_listener(*clicks, "HitInt", 2);
  button->click();
  // Every binding held at the press runs once, in order; the removal and the deactivation
  // take effect for the next press.
  EXPECT_EQ(take(), (Lines{"c:SelfRemove", "c:Hit", "c:SelfRemove", "c:HideButton", "c:HitInt 2"}));
  // Of the five bindings, HideButton and HitInt are left: the handlers removed both SelfRemove
  // entries and the Hit entry during the press, yet all of them still ran.
  EXPECT_EQ(button->listener_count(), 2u);
  // The result tells whether the press took: false while the button is hidden, true again once it
  // is active.
  EXPECT_FALSE(button->press());  // hidden now
  button_obj->set_active(true);
  EXPECT_TRUE(button->press());
  EXPECT_EQ(take(), (Lines{"c:HideButton", "c:HitInt 2"}));
}

TEST_F(ButtonRules, DestroyedTargetsAreSkippedAndDropped) {
  SceneObject& gone_obj = w.create_object("Gone");
  Clicks& gone = add_clicks(gone_obj, "g");
  Clicks& later = add_clicks(w.create_object("Later"), "l");
  // The component that KillPeer goes for; it has to be set before the click.
  clicks->peer = Ref<Clicks>(&later);
  button->add_listener(gone, "Hit");
  button->add_listener(*clicks, "KillPeer");
  button->add_listener(later, "Hit");
  w.destroy(gone_obj);
  w.step();  // frees it
  button->click();
  // "later" was destroyed by a handler of the same press: it is skipped too.
  EXPECT_EQ(take(), (Lines{"c:KillPeer"}));
  // KillPeer's own binding remains; the two whose targets are gone were dropped during the press.
  EXPECT_EQ(button->listener_count(), 1u);
}

TEST_F(ButtonRules, SceneBindingsRunFirstAndCodeNeverRemovesThem) {
  // As scene data sets them: through the declared fields.
  const TypeInfo& t = button->type();
  // The lists run in parallel, and equal positions make up one binding: the first is HitInt with
  // 2, the second HitStr with "Ru". The list of ints may be shorter, as the second binding has no
  // use for one.
  ASSERT_TRUE(t.field("onClickObjects")->set(*button, ValueList{ObjectRef(&clicks->object()),
                                                                ObjectRef(&clicks->object())}));
  ASSERT_TRUE(t.field("onClickTypes")->set(*button, ValueList{"Clicks", ""}));
  ASSERT_TRUE(t.field("onClickMethods")->set(*button, ValueList{"HitInt", "HitStr"}));
  ASSERT_TRUE(t.field("onClickInts")->set(*button, ValueList{2}));
  ASSERT_TRUE(t.field("onClickStrings")->set(*button, ValueList{"", "Ru"}));
  button->add_listener(*clicks, "Hit");
  button->click();
  EXPECT_EQ(take(), (Lines{"c:HitInt 2", "c:HitStr Ru", "c:Hit"}));

  // Of these two calls, the first drops the Hit added in code; the second names a method that only
  // the scene binds, and so changes nothing.
  button->remove_all_listeners();
  button->remove_listener(*clicks, "HitInt");
  button->click();
  EXPECT_EQ(take(), (Lines{"c:HitInt 2", "c:HitStr Ru"}));
  EXPECT_EQ(button->scene_binding_count(), 2u);
}

TEST_F(ButtonRules, SceneBindingsSurviveCloningAndPointAtTheClone) {
  SceneObject& panel = w.create_object("Panel", canvas_obj);
  // Button and target both have to sit under Panel, so that cloning it yields a counterpart for
  // the reference to point to.
  button_obj->set_parent(&panel, false);
  Clicks& local = add_clicks(w.create_object("Local", &panel), "local");
  const TypeInfo& t = button->type();
  t.field("onClickObjects")->set(*button, ValueList{ObjectRef(&local.object())});
  t.field("onClickMethods")->set(*button, ValueList{"Hit"});
  SceneObject& copy = w.clone(panel, canvas_obj);
  Button* b2 = copy.find_child("Action")->get_component<Button>();
  auto* c2 = copy.find_child("Local")->get_component<Clicks>();
  // Sends the clone's lines to the same record, and the label "copy" tells them from those of the
  // original, "local".
  c2->journal = &journal;
  c2->label = "copy";
  b2->click();
  EXPECT_EQ(take(), (Lines{"copy:Hit"}));
}

// The press-reach rule, one condition broken at a time, through the injected press.
TEST(ButtonReach, InjectedPressObeysTheReachRule) {
  struct Case {
    const char* name;
    std::function<void(UiScene&)> breaks;
  };
  // The first entry breaks nothing and is the one case where the press must arrive; it shows that
  // the others fail because of their change and not the set-up.
  const Case cases[] = {
      {"reachable", [](UiScene&) {}},
      {"object inactive", [](UiScene& f) { f.button_obj->set_active(false); }},
      {"parent inactive", [](UiScene& f) { f.canvas_obj->set_active(false); }},
      {"canvas disabled", [](UiScene& f) { f.canvas->set_enabled(false); }},
      {"no canvas", [](UiScene& f) { f.w.destroy(*f.canvas); }},
      {"image disabled", [](UiScene& f) { f.image->set_enabled(false); }},
      {"no image", [](UiScene& f) { f.button->image = nullptr; }},
      {"not interactable", [](UiScene& f) { f.button->interactable = false; }},
      {"button disabled", [](UiScene& f) { f.button->set_enabled(false); }},
      {"faded out", [](UiScene& f) { f.canvas_obj->add_component<FadeGroup>().set_opacity(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so one broken condition does not carry over to the next.
    UiScene s;
    s.button->add_listener(*s.clicks, "Hit");
    c.breaks(s);
    const bool should = std::string(c.name) == "reachable";
    // The same button looked up by tag, by name and by identity; the way it is found must not
    // change the outcome.
    for (UiFind which : {UiFind::tag("butt4"), UiFind::name("Action"), UiFind::exactly(*s.button_obj)}) {
      InputTicket t = s.inject().press_button(which);
      EXPECT_FALSE(t->applied);  // applied by the next input pass
      s.w.step();
      EXPECT_TRUE(t->applied);
      // Finding and reaching are separate answers: an inactive or faded button is still found,
      // though the press does not reach it.
      EXPECT_TRUE(t->found);
      EXPECT_EQ(t->reached, should);
      EXPECT_EQ(s.take().size(), should ? 1u : 0u);
    }
    // A finger on the same spot obeys the same rule.
    s.inject().touch_down(3, UiScene::centre);
    s.inject().touch_up(3);
    s.w.run_frames(2);
    // Down and up together make one press, so a reachable button runs its handler once, not twice.
    EXPECT_EQ(s.take().size(), should ? 1u : 0u);
  }
}

TEST(ButtonReach, InjectedPressOfAMissingButtonIsFoundFalse) {
  UiScene s;
  InputTicket t = s.inject().press_button(UiFind::tag("NoSuchTag"));
  // The missing button is noticed when the input is applied, not when it is requested, so the
  // ticket has to be read after a step.
  s.w.step();
  EXPECT_TRUE(t->applied);
  EXPECT_FALSE(t->found);
  EXPECT_FALSE(t->reached);
  EXPECT_TRUE(s.w.log().contains("NoSuchTag"));

  // One object exactly: another of its name does not stand in for it, and once it is
  // destroyed there is nothing to press.
  SceneObject& twin = s.w.create_object("Action", s.canvas_obj);
  twin.add_component<UiRect>();
  twin.add_component<Image>();
  // The twin is a complete button with its own handler, so pressing it by mistake would leave a
  // line in the record.
  twin.add_component<Button>().add_listener(*s.clicks, "Hit");
  // Inactive but still existing: the object is found, and the press does not reach it.
  s.button_obj->set_active(false);
  t = s.inject().press_button(UiFind::exactly(*s.button_obj));
  s.w.step();
  EXPECT_TRUE(t->found);
  EXPECT_FALSE(t->reached);
  EXPECT_TRUE(s.take().empty());
  s.w.destroy(*s.button_obj);
  t = s.inject().press_button(UiFind::exactly(*s.button_obj));
  s.w.step();
  EXPECT_FALSE(t->found);
}
