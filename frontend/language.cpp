/*
 * Keeps the chosen language as a stored code and turns it into an index that picks per-language
 * objects and texts. The language buttons write the code and the drop-downs read it back each
 * tick, so a change shows without a notice between them. The first-run window plays animator
 * states and stores a key of its own when it closes.
 */
#include "frontend/language.h"

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"

namespace game {

namespace {
// Same order as kLanguageCodes, since one index picks from both.
constexpr const char* kDropFields[kLanguageCount] = {"dropRu", "dropEu", "dropPor", "dropUkr"};
}

std::optional<int> language_index(std::string_view code) {
  if (code.empty()) return 0;
  // The match is exact: "Por" gives 2, while "por" gives no index.
  for (int i = 0; i < kLanguageCount; ++i)
    if (kLanguageCodes[i] == code) return i;
  return std::nullopt;
}

std::string stored_language(wy::World& w) { return read_pref(w, prefkey::Language); }

void show_language_dropdown(std::string_view code, const wy::ObjectRef (&drops)[kLanguageCount]) {
  const auto shown = language_index(code);
  if (!shown) return;
  for (int i = 0; i < kLanguageCount; ++i)
    if (wy::SceneObject* o = drops[i].get()) o->set_active(i == *shown);
}

void localization::describe(wy::TypeBuilder<localization>& t) {
  // One method per code, named after it, so a button bound to "Ukr" stores "Ukr".
  for (std::string_view code : kLanguageCodes)
    t.method_call(std::string(code), [code](localization& l) { write_pref(l.world(), prefkey::Language, code); });
}

void chooselanguage::describe(wy::TypeBuilder<chooselanguage>& t) {
  t.field("mWindowAnimator", &chooselanguage::mWindowAnimator);
  t.field("brushAnimator", &chooselanguage::brushAnimator);
  t.field("enableSplash", &chooselanguage::enableSplash);
  t.method("ModalWindowIn", &chooselanguage::ModalWindowIn);
  t.method("ModalWindowOut", &chooselanguage::ModalWindowOut);
}

void chooselanguage::on_first_tick() {
  mWindowAnimator = object().get_component<wy::Animator>();
  // ModalWindowOut() writes the key, so a player who quits with the window still open is asked
  // again at the next start.
  if (!pref_present(world(), prefkey::ChooseLanguage)) invoke("ModalWindowIn", 1.0);
}

void chooselanguage::ModalWindowIn() {
  if (mWindowAnimator) mWindowAnimator->play("Modal Window In");
  if (enableSplash && brushAnimator) brushAnimator->play("Transition Out");
}

void chooselanguage::ModalWindowOut() {
  if (mWindowAnimator) mWindowAnimator->play("Modal Window Out");
  if (enableSplash && brushAnimator) brushAnimator->play("Transition In");
  write_pref(world(), prefkey::ChooseLanguage, 1);
}

void Filtringbutton::describe(wy::TypeBuilder<Filtringbutton>& t) {
  t.field("language", &Filtringbutton::language);
  for (int i = 0; i < kLanguageCount; ++i)
    t.field_at<wy::ObjectRef>(kDropFields[i], [i](Filtringbutton& f) -> wy::ObjectRef& { return f.drops[i]; });
}

void Filtringbutton::on_tick() {
  language = stored_language(world());
  show_language_dropdown(language, drops);
}

}  // namespace game
