/*
 * Rewrites the label on its own object on each tick, choosing the words by language and by the
 * network's offline mode. The label and the language are fetched once, on the first tick, so a
 * language stored later is not picked up, while a change of mode shows on the next tick.
 */
#include "frontend/exit_label.h"

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "shared/language.h"

namespace game {

void textlang1::describe(wy::TypeBuilder<textlang1>& t) {
  t.field("language", &textlang1::language);
  t.field("textRu", &textlang1::textRu);
  t.field("textEng", &textlang1::textEng);
  t.field("textPor", &textlang1::textPor);
  t.field("textUkr", &textlang1::textUkr);
  t.field("text", &textlang1::text);
}

void textlang1::on_first_tick() {
  text = object().get_component<wy::Label>();
  language = read_pref(world(), prefkey::Language);
}

void textlang1::on_tick() {
  struct Row {
    std::string_view code;
    std::string_view offline, online;  // empty: the label's own field, in both modes
    // Null selects the two fixed texts; "Por" points to `textPor`, so its empty offline and online
    // texts are not read.
    std::string textlang1::*own;
    int size;
  };
  static constexpr Row kRows[] = {
      {language_code::Ru, "Сохранить и выйти", "Выйти в меню", nullptr, 55},
      {language_code::Eng, "Save and exit", "Exit to menu", nullptr, 55},
      {language_code::Por, {}, {}, &textlang1::textPor, 48},
      {language_code::Ukr, {}, {}, &textlang1::textUkr, 48},
  };
  wy::Label* label = text.get();
  if (!label) return;
  // A code that matches no row leaves both the text and the size unchanged.
  const std::string_view code = language.empty() ? language_code::Ru : std::string_view(language);
  for (const Row& r : kRows) {
    if (r.code != code) continue;
    const bool offline = world().get<wy::Network>().offline_mode();
    label->text = r.own ? this->*r.own : std::string(offline ? r.offline : r.online);
    label->fontSize = r.size;
    return;
  }
}

}  // namespace game
