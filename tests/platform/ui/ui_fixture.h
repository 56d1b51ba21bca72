/*
 * Holds the scene that the UI tests share and the means to observe it. Widgets call the handler
 * component's methods, each method writes a labelled line into the scene's journal, and take()
 * hands the lines over and empties it. The constructor registers the UI types and the handler type
 * before it creates components.
 */
#pragma once
// A world with a full-screen canvas and a 200x100 button at the screen centre, and a handler
// component that journals every call it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/register.h"
#include "platform/ui/ui_system.h"

namespace wy::test {

class Clicks : public Component {
  WY_COMPONENT(Clicks)
 public:
  // Listeners name their method by string, so a handler has to be listed here before it can be
  // bound.
  static void describe(TypeBuilder<Clicks>& t) {
    t.method("Hit", &Clicks::Hit);
    t.method("HitInt", &Clicks::HitInt);
    t.method("HitStr", &Clicks::HitStr);
    t.method("Value", &Clicks::Value);
    t.method("SelfRemove", &Clicks::SelfRemove);
    t.method("HideButton", &Clicks::HideButton);
    t.method("KillPeer", &Clicks::KillPeer);
  }
  std::vector<std::string>* journal = nullptr;
  std::string label = "c";
  Ref<Button> button;
  Ref<Clicks> peer;

  // Without a journal the call leaves no trace; with one, a line reads like "c:HitInt 9".
  void note(const std::string& s) { if (journal) journal->push_back(label + ":" + s); }
  void Hit() { note("Hit"); }
  void HitInt(int n) { note("HitInt " + std::to_string(n)); }
  void HitStr(std::string s) { note("HitStr " + s); }
  void Value(float v) { note("Value " + std::to_string(v)); }
  // Removes this very listener while the button may be calling it, and Hit as well; button must be
  // set.
  void SelfRemove() {
    note("SelfRemove");
    button->remove_listener(*this, "SelfRemove");
    button->remove_listener(*this, "Hit");
  }
  void HideButton() {
    note("HideButton");
    button->object().set_active(false);
  }
  // Destroys the peer component and not its object; the test has to set peer first, as add_clicks
  // leaves it empty.
  void KillPeer() {
    note("KillPeer");
    world().destroy(*peer.get());
  }
};

struct UiScene {
  World w;
  std::vector<std::string> journal;
  SceneObject* canvas_obj = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* button_obj = nullptr;
  Button* button = nullptr;
  Image* image = nullptr;
  Clicks* clicks = nullptr;

  UiScene() {
    register_ui_types();
    TypeRegistry::instance().add<Clicks>();
    canvas_obj = &w.create_object("Canvas");
    canvas = &canvas_obj->add_component<Canvas>();
    button_obj = &w.create_object("Action", canvas_obj);
    button_obj->set_tag("butt4");
    auto& r = button_obj->add_component<UiRect>();
    r.sizeDelta = {200, 100, 0};
    image = &button_obj->add_component<Image>();
    button = &button_obj->add_component<Button>();
    clicks = &add_clicks(w.create_object("Handler"), "c");
  }

  // Call this after button is assigned, because the handler takes its reference to the button
  // here.
  Clicks& add_clicks(SceneObject& o, std::string label) {
    auto& c = o.add_component<Clicks>();
    c.journal = &journal;
    c.label = std::move(label);
    c.button = Ref<Button>(button);
    return c;
  }

  Input& input() { return w.get<Input>(); }
  InputInjector& inject() { return input().inject(); }
  // The button spans x 860 to 1060 and y 490 to 590 around this point.
  static constexpr Vec2 centre{960, 540};
  // A moved-from vector has an unspecified content, so the clear is what guarantees an empty
  // journal for the next check.
  std::vector<std::string> take() { auto j = std::move(journal); journal.clear(); return j; }
};

struct UiWorld : ::testing::Test, UiScene {};

using Lines = std::vector<std::string>;

}  // namespace wy::test
