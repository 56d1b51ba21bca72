#pragma once
// The four languages: the stored code, the first-run language window and the language
// drop-downs. A missing or empty "Language" counts as Russian; any other value matches none.
#include <optional>
#include <string>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace game {

// Index into the per-language columns: 0 Ru, 1 Eng, 2 Por, 3 Ukr.
inline constexpr int kLanguageCount = 4;
inline constexpr std::string_view kLanguageCodes[kLanguageCount] = {"Ru", "Eng", "Por", "Ukr"};
std::optional<int> language_index(std::string_view code);

// The stored code, "" when none is stored.
std::string stored_language(wy::World& w);

// Shows the object of the stored language and hides the other three; any other code leaves
// all four as they are. Shared by the language and the quality drop-downs.
void show_language_dropdown(std::string_view code, const wy::ObjectRef (&drops)[kLanguageCount]);

// The language buttons.
class localization : public wy::Component {
  WY_COMPONENT(localization)
 public:
  static void describe(wy::TypeBuilder<localization>& t);
};

class chooselanguage : public wy::Component {
  WY_COMPONENT(chooselanguage)
 public:
  static void describe(wy::TypeBuilder<chooselanguage>& t);
  wy::Ref<wy::Animator> mWindowAnimator;  // its own object's, taken at the first tick
  wy::Ref<wy::Animator> brushAnimator;
  bool enableSplash = true;

  void on_first_tick() override;
  void ModalWindowIn();
  void ModalWindowOut();
};

class Filtringbutton : public wy::Component {
  WY_COMPONENT(Filtringbutton)
 public:
  static void describe(wy::TypeBuilder<Filtringbutton>& t);
  std::string language;
  wy::ObjectRef drops[kLanguageCount];  // dropRu, dropEu (English), dropPor, dropUkr
  void on_tick() override;
};

}  // namespace game
