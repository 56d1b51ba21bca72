/*
 * Shows a label's text for the stored language and registers one component type per table row.
 * tick_language() reads the code, apply() makes it an index, and the row's type writes its widget
 * in put().
 */
#include "frontend/localised_labels.h"

#include <utility>

#include "platform/core/reflection.h"

namespace game {

const LocalisedLabelRow* find_localised_label(std::string_view name) {
  for (const auto& r : kLocalisedLabels)
    if (name == r.name) return &r;
  return nullptr;
}

bool LocalisedLabelBase::apply(std::string_view code) {
  const auto i = language_index(code);
  if (!i) return false;
  return put(texts[*i], row().font_size[static_cast<std::size_t>(*i)]);
}

void LocalisedLabelBase::tick_language() {
  language = stored_language(world());
  apply(language);
}

namespace {
// The fold adds one type per index, so a new table row needs no change here.
template <std::size_t... I> void register_rows(std::index_sequence<I...>) {
  (wy::TypeRegistry::instance().add<LocalisedLabel<I>>(), ...);
}
}  // namespace

void register_localised_labels() { register_rows(std::make_index_sequence<kLocalisedLabels.size()>{}); }

}  // namespace game
