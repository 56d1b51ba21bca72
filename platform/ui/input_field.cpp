/*
 * Holds a field's text within its character limit, fires its change and submit bindings, and keeps
 * its focus flag in step with UiSystem. Typing goes through set_text, so it follows the same limit
 * and notification rules as code that sets the text.
 */
#include "platform/ui/input_field.h"

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace wy {

void TextField::on_create() {
  text_ = limited(std::move(text_));
  world().get<UiSystem>();
}

std::string TextField::limited(std::string t) const {
  if (characterLimit <= 0) return t;
  // The limit counts characters, not bytes: never cut inside a UTF-8 sequence.
  size_t chars = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. With a limit of 2,
    // "aéb" is cut at byte 3, where the third character starts, leaving "aé".
    if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;
    if (chars++ == static_cast<size_t>(characterLimit)) {
      t.resize(i);
      break;
    }
  }
  return t;
}

void TextField::set_text_without_notify(std::string t) { text_ = limited(std::move(t)); }

void TextField::set_text(std::string t) {
  t = limited(std::move(t));
  // Compared after limiting, so typing into a full field changes nothing and fires nothing.
  if (t == text_) return;
  text_ = std::move(t);
  on_changed_.invoke(*this, {&changedObjects, &changedTypes, &changedMethods, &changedInts,
                             &changedStrings},
                     text_);
}

void TextField::type(std::string_view chars) { set_text(text_ + std::string(chars)); }

void TextField::submit() {
  // Leaves typing before the handlers run, so one of them may activate it again.
  deactivate();
  on_submit_.invoke(*this, {&submitObjects, &submitTypes, &submitMethods, &submitInts,
                            &submitStrings},
                    text_);
}

bool TextField::takes_typing() const {
  return is_active_and_enabled() && interactable && takes_input(object());
}

void TextField::activate() {
  if (!takes_typing()) return;
  world().get<UiSystem>().set_focus(this);
  focused_ = true;
}

void TextField::deactivate() {
  focused_ = false;
  // Focus is cleared only if this field holds it, so disabling one field leaves another's typing
  // alone.
  if (UiSystem* ui = world().find<UiSystem>(); ui && ui->focused() == this) ui->set_focus(nullptr);
}

}  // namespace wy
