#pragma once
// The label of the pause panel's exit: its Russian and English texts say whether the exit
// saves (single player) or only leaves; the language is read once, at its first tick.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace game {

class textlang1 : public wy::Component {
  WY_COMPONENT(textlang1)
 public:
  static void describe(wy::TypeBuilder<textlang1>& t);

  std::string language;
  std::string textRu, textEng;  // declared like every label's, never shown
  std::string textPor, textUkr;
  wy::Ref<wy::Label> text;  // its own object's, taken at the first tick

  void on_first_tick() override;
  void on_tick() override;
};

}  // namespace game
