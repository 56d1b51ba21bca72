#pragma once
// The character screen (one model shown at a time, the choice stored under
// "CurrentCharacter") and the horizontal button lists that glide to the button nearest their
// centre whenever they are let go.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace game {

class vuborpersonaja : public wy::Component {
  WY_COMPONENT(vuborpersonaja)
 public:
  static void describe(wy::TypeBuilder<vuborpersonaja>& t);
  int i = 0;
  int currentCharacter = 0;
  std::vector<wy::ObjectRef> AllCharacters;
  wy::ObjectRef ArrowToLeft, ArrowToRight, ButtonSelectCharacter, TextSelectCharacter;

  void on_first_tick() override;
  void ArrowRight();
  void ArrowLeft();
  void SelectCharacter();

 private:
  // A stored index outside the list shows no character; the arrows and the choose button then
  // do nothing.
  bool valid(int index) const { return index >= 0 && index < static_cast<int>(AllCharacters.size()); }
  int last() const { return static_cast<int>(AllCharacters.size()) - 1; }
  void step(int by);
  void show_chosen_state();
};

// The behaviour both snapping lists share; each is a type of its own name.
class SnapList : public wy::Component {
 public:
  wy::Ref<wy::UiRect> panel;
  std::vector<wy::ObjectRef> bttn;
  wy::Ref<wy::UiRect> center;
  std::vector<float> distance;
  bool dragging = false;
  int bttnDistance = 0;
  int minButtonNum = 0;

  void on_first_tick() override;
  void on_tick() override;
  void LerpToBttn(int position);
  void StartDrag() { dragging = true; }
  void EndDrag() { dragging = false; }

 protected:
  template <class T> static void describe_list(wy::TypeBuilder<T>& t) {
    t.field("panel", static_cast<wy::Ref<wy::UiRect> T::*>(&SnapList::panel));
    t.field("bttn", static_cast<std::vector<wy::ObjectRef> T::*>(&SnapList::bttn));
    t.field("center", static_cast<wy::Ref<wy::UiRect> T::*>(&SnapList::center));
    t.field("distance", static_cast<std::vector<float> T::*>(&SnapList::distance));
    t.field("dragging", static_cast<bool T::*>(&SnapList::dragging));
    t.field("bttnDistance", static_cast<int T::*>(&SnapList::bttnDistance));
    t.field("minButtonNum", static_cast<int T::*>(&SnapList::minButtonNum));
    t.method_call("LerpToBttn", [](T& s, int position) { s.LerpToBttn(position); });
    t.method_call("StartDrag", [](T& s) { s.StartDrag(); });
    t.method_call("EndDrag", [](T& s) { s.EndDrag(); });
  }
};

#define WY_SNAP_LIST(Name)                                                        \
  class Name : public SnapList {                                                  \
    WY_COMPONENT(Name)                                                            \
   public:                                                                        \
    static void describe(wy::TypeBuilder<Name>& t) { describe_list(t); }         \
  };
WY_SNAP_LIST(SnapScrolling)
WY_SNAP_LIST(SnapScrolling2)  // a second list on the same screens
#undef WY_SNAP_LIST

}  // namespace game
