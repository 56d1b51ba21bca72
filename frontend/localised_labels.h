#pragma once
// The localised label family: one routine over one table. Every frame tick a label reads
// "Language" and puts its text for that language into its own object's text widget with the
// row's font size; an unknown code changes neither. Each row is a component type of its own
// name, with the widget kind of its row.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "frontend/language.h"
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace game {

struct LocalisedLabelRow {
  const char* name;
  bool rich;  // a rich text label, else a plain one
  std::array<int, kLanguageCount> font_size;  // Ru, Eng, Por, Ukr
};

inline constexpr std::array<LocalisedLabelRow, 9> kLocalisedLabels{{
    {"TextLanguage", false, {40, 40, 40, 40}},
    {"TextLanguage2", true, {55, 55, 48, 48}},
    {"TextLanguageMultiplayer", true, {50, 55, 50, 50}},
    {"TextLanguageMultiplayerTEXT", false, {54, 54, 54, 54}},
    {"TextLanguagePing", false, {25, 25, 25, 25}},
    {"TextLanguageRich", true, {36, 36, 36, 36}},
    {"textrichstore", true, {43, 43, 43, 43}},
    {"textrichstore2", true, {30, 30, 30, 30}},
    {"text30", true, {30, 30, 30, 30}},
}};

// The row of a registered label name, or null.
const LocalisedLabelRow* find_localised_label(std::string_view name);

// What every member holds; the widget is reached through the row's kind.
class LocalisedLabelBase : public wy::Component {
 public:
  std::string language;
  std::string texts[kLanguageCount];  // textRu, textEng, textPor, textUkr

  // Text and size for `code`: false (nothing changed) for an unknown code or a missing widget.
  bool apply(std::string_view code);

 protected:
  virtual const LocalisedLabelRow& row() const = 0;
  virtual bool put(const std::string& text, int font_size) = 0;
  template <class T> static void describe_texts(wy::TypeBuilder<T>& t) {
    static constexpr const char* kNames[kLanguageCount] = {"textRu", "textEng", "textPor", "textUkr"};
    t.field("language", static_cast<std::string T::*>(&LocalisedLabelBase::language));
    for (int i = 0; i < kLanguageCount; ++i)
      t.template field_at<std::string>(kNames[i], [i](T& l) -> std::string& { return l.texts[i]; });
  }
  void tick_language();
};

template <std::size_t Row>
class LocalisedLabel : public LocalisedLabelBase {
  WY_COMPONENT_NAMED(LocalisedLabel, kLocalisedLabels[Row].name)
 public:
  using Widget = std::conditional_t<kLocalisedLabels[Row].rich, wy::RichLabel, wy::Label>;
  static void describe(wy::TypeBuilder<LocalisedLabel>& t) {
    describe_texts(t);
    t.field("text", &LocalisedLabel::text);
  }
  wy::Ref<Widget> text;  // its own object's, taken at the first tick

  void on_first_tick() override { text = object().template get_component<Widget>(); }
  void on_tick() override { tick_language(); }

 protected:
  const LocalisedLabelRow& row() const override { return kLocalisedLabels[Row]; }
  bool put(const std::string& s, int font_size) override {
    if (!text) return false;
    text->text = s;
    text->fontSize = static_cast<decltype(text->fontSize)>(font_size);
    return true;
  }
};

// Registers every row's type.
void register_localised_labels();

}  // namespace game
