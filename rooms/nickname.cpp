/*
 * Moves the nickname between the stored preference, the input field and the networking service,
 * and shows it on labels. The name is stored and sent as typed; markup is escaped only where a
 * label displays it. The menu labels read the local nickname on each tick and so follow edits,
 * while the name tag and the object name are set once on the first tick.
 */
#include "rooms/nickname.h"

#include <fmt/format.h>

#include "frontend/stored_prefs.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/ui/rich_text.h"
#include "shared/prefs.h"

namespace game {

void PlayerNameManager::describe(wy::TypeBuilder<PlayerNameManager>& t) {
  t.field("usernameInput", &PlayerNameManager::usernameInput);
  t.method("OnUsernameInputValueChanged", &PlayerNameManager::OnUsernameInputValueChanged);
}

// The width is a minimum: 42 gives "Player 0042", and 10000 would give five digits.
std::string PlayerNameManager::generated_name(int draw) { return fmt::format("Player {:04d}", draw); }

void PlayerNameManager::on_first_tick() {
  if (!usernameInput) {
    world().log().warn("{}: usernameInput is not set; the nickname stays as it is", describe_location());
    return;
  }
  // A stored name is shown and sent as it is; the draw below is for a player who has none yet.
  if (pref_present(world(), prefkey::username)) {
    const std::string name = read_pref(world(), prefkey::username);
    usernameInput->set_text(name);
    world().get<wy::Network>().set_nickname(name);
    return;
  }
  // A stream of its own: a first run's name leaves the world's draws (room names, spawn points)
  // as they would be on any later run.
  wy::Random names(world().seed() ^ kNameStream);
  // Draws 0 to 9999. The field is set without notifying, and the handler is then called directly,
  // so the name is sent and stored exactly once whether or not the field has the handler attached.
  usernameInput->set_text_without_notify(generated_name(names.range(0, 10000)));
  OnUsernameInputValueChanged();
}

// Sends and stores the field's current text on each call, with no check of length or content, so
// an emptied field stores an empty name.
void PlayerNameManager::OnUsernameInputValueChanged() {
  if (!usernameInput) return;
  const std::string& name = usernameInput->text();
  world().get<wy::Network>().set_nickname(name);
  write_pref(world(), prefkey::username, name);
}

void NickNameMenu::describe(wy::TypeBuilder<NickNameMenu>& t) { t.field("text", &NickNameMenu::text); }

void NickNameMenu::on_tick() {
  if (text) text->text = wy::escape_rich_text(world().get<wy::Network>().nickname());
}

void NickNameView::describe(wy::TypeBuilder<NickNameView>& t) { t.field("text", &NickNameView::text); }

void NickNameView::on_tick() {
  if (text) text->text = wy::escape_rich_text(world().get<wy::Network>().nickname());
}

void UserName::describe(wy::TypeBuilder<UserName>& t) {
  t.field("playerPV", &UserName::playerPV);
  t.field("text", &UserName::text);
}

void UserName::on_first_tick() {
  if (!playerPV || !text) {
    world().log().warn("{}: playerPV or text is not set; no name tag", describe_location());
    return;
  }
  // The owner may not be found among the players; the tag is then blank rather than keeping its
  // template text.
  const auto owner = world().get<wy::Network>().player(playerPV->owner_actor());
  text->text = wy::escape_rich_text(owner ? owner->nickname : std::string());
}

void ChangeName::on_first_tick() {
  const auto* view = object().get_component<wy::NetworkView>();
  if (!view) {
    world().log().warn("{}: no network view; the object keeps its name", describe_location());
    return;
  }
  // An object owned by actor 3 becomes "ActorNumber 3".
  object().set_name(fmt::format("ActorNumber {}", view->owner_actor()));
}

}  // namespace game
