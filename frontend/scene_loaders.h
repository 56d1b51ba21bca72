#pragma once
// Loaders of a loading scene: one brings the client to the first scene through the
// networking service, the other loads the world in the background behind a progress bar.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"

namespace game {

class LoadMenuScene : public wy::Component {
  WY_COMPONENT(LoadMenuScene)
 public:
  static void describe(wy::TypeBuilder<LoadMenuScene>&) {}
  void on_first_tick() override;

 private:
  wy::Routine load();
};

// A background load's progress (at most 0.9 until it is done) as the bar's fill, in [0, 1].
float load_fill(float progress);
// A fill as the whole percent shown, rounded half to even ("50%", "100%").
std::string percent_label(float fill);

class loadme : public wy::Component {
  WY_COMPONENT(loadme)
 public:
  static void describe(wy::TypeBuilder<loadme>& t);
  wy::Ref<wy::Image> LoadBar;
  wy::Ref<wy::Label> BarTxt;
  void on_first_tick() override;

 private:
  wy::Routine load();
};

}  // namespace game
