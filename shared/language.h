#pragma once

#include <optional>
#include <string_view>

#include "shared/vocabulary_types.h"

namespace game {

// Values the preference "Language" takes.
namespace language_code {
inline constexpr std::string_view Ru = "Ru";
inline constexpr std::string_view Eng = "Eng";
inline constexpr std::string_view Por = "Por";
inline constexpr std::string_view Ukr = "Ukr";
}  // namespace language_code

// Which of the two built-in texts a language code selects; `other` leaves a label as it is.
enum class Lang { ru, en, other };

constexpr Lang lang_of(std::string_view code) {
  if (code.empty() || code == language_code::Ru) return Lang::ru;
  if (code == language_code::Eng) return Lang::en;
  return Lang::other;
}

// The text to write for `lang`, or nothing when the label must stay unchanged.
constexpr std::optional<std::string_view> pick(const Text& text, Lang lang) {
  switch (lang) {
    case Lang::ru: return text.ru;
    case Lang::en: return text.en;
    case Lang::other: break;
  }
  return std::nullopt;
}

}  // namespace game
