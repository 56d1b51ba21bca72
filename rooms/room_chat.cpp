/*
 * Carries typed chat lines to every client of the room and swaps the chat panel with the controls
 * it covers. A line passes from SubmitChat through SendChat as a remote call, and
 * RPC_AddNewMessage checks it and stores it in _messages. The label is not touched on arrival:
 * on_tick trims the list and calls BuildChatContents at intervals. The field timer links the two
 * sides, as an accepted line sets it to zero and on_tick clears the list once it passes
 * kQuietSeconds.
 */
#include "rooms/room_chat.h"

#include <algorithm>
#include <cctype>

#include "frontend/stored_prefs.h"
#include "platform/chat/chat_server.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/net/network.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rich_text.h"
#include "shared/prefs.h"

namespace game {

void ChatManager::describe(wy::TypeBuilder<ChatManager>& t) {
  t.field("ChatInput", &ChatManager::ChatInput);
  t.field("ChatContent", &ChatManager::ChatContent);
  t.field("timer", &ChatManager::timer);
  t.field("_messages", &ChatManager::_messages);
  t.field("language", &ChatManager::language);
  t.method("SubmitChat", &ChatManager::SubmitChat);
  t.method("BuildChatContents", &ChatManager::BuildChatContents);
  t.receiver("RPC_AddNewMessage", &ChatManager::RPC_AddNewMessage);
}

// An empty code gets the same greeting as "Ru". The match is exact, so "ru" or "eng" gives none.
std::optional<std::string> ChatManager::greeting(const std::string& language) {
  if (language.empty() || language == "Ru") return "Спасибо за то, что вы с нами";
  if (language == "Eng") return "Thank you for being with us";
  if (language == "Por") return "Obrigado por estar conosco";
  return std::nullopt;
}

// The language must be read here, since on_first_tick picks the greeting from it.
void ChatManager::on_create() { language = read_pref(world(), prefkey::Language); }

void ChatManager::on_first_tick() {
  _view = object().get_component<wy::NetworkView>();
  auto g = greeting(language);
  if (!g) return;
  // The greeting goes into the local list only and is never sent to the room.
  _messages.push_back(std::move(*g));
  if (timer > kQuietSeconds) _messages.clear();
}

void ChatManager::SubmitChat() {
  if (!ChatInput) return;
  const std::string text = ChatInput->text();
  // An empty string counts as blank too, because all_of is true for an empty range. The unsigned
  // char parameter matters: isspace is undefined for negative values, which the bytes of Cyrillic
  // text can be where char is signed.
  const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  if (!blank) SendChat(text);
  ChatInput->activate();
  // The field is emptied after blank input as well, so a further submit finds nothing to send.
  ChatInput->set_text("");
}

void ChatManager::SendChat(const std::string& text) {
  if (!_view) {
    world().log().warn("{}: no network view; the line is not sent", describe_location());
    return;
  }
  // Nothing is added to _messages here; the sender's own line comes back through RPC_AddNewMessage
  // like everyone else's.
  _view->rpc("RPC_AddNewMessage", wy::RpcTarget::all, world().get<wy::Network>().nickname() + ": " + text);
}

void ChatManager::RPC_AddNewMessage(const std::string& line) {
  auto& net = world().get<wy::Network>();
  // Every honest line starts with its sender's nickname; anything else speaks for someone else.
  const auto sender = net.player(net.rpc_sender());
  // For a sender named Ann the prefix is "Ann: ", so "Ann: hi" passes and "Bob: hi" is dropped. A
  // line shorter than the prefix simply compares unequal. The format must stay in step with the
  // one SendChat builds.
  const std::string prefix = (sender ? sender->nickname : std::string()) + ": ";
  if (line.compare(0, prefix.size(), prefix) != 0) {
    world().log().warn("{}: a chat line from actor {} does not start with its nickname; dropped", describe_location(),
                       net.rpc_sender());
    return;
  }
  _messages.push_back(wy::chat::clean_chat_text(line, kMaxLineChars));
  // Bounds the list when many lines arrive between two ticks; on_tick then shortens it further to
  // _maximumMessages.
  if (_messages.size() > kMaxHeld) _messages.erase(_messages.begin(), _messages.end() - kMaxHeld);
  // Only accepted lines restart the quiet period; a dropped one returns before this.
  timer = 0;
}

void ChatManager::BuildChatContents() {
  if (!ChatContent) return;
  std::string text;
  // Lines are stored unescaped and escaped at each rebuild, so markup typed by a player is shown
  // as text.
  for (const auto& line : _messages) text += wy::escape_rich_text(line) + "\n";
  ChatContent->text = std::move(text);
}

void ChatManager::on_tick() {
  auto& w = world();
  timer += w.clock().dt();
  const auto& in = w.get<wy::Input>();
  if (in.key(wy::KeyCode::return_) || in.key(wy::KeyCode::keypad_enter)) SubmitChat();
  if (w.get<wy::Network>().in_room()) {
    if (ChatContent) ChatContent->maxVisibleLines = _maximumMessages;
    // Removes one line per tick, so a list of 13 takes three ticks to come down to ten.
    if (_messages.size() > static_cast<size_t>(_maximumMessages)) _messages.erase(_messages.begin());
    const float now = static_cast<float>(w.clock().time());
    // _buildDelay holds the earliest time of the next rebuild: after one at 20.0 s the next comes
    // past 20.5 s.
    if (now > _buildDelay) {
      BuildChatContents();
      _buildDelay = now + 0.5f;
    }
  } else if (!_messages.empty()) {
    // Rebuilds run only inside a room, so the label has to be emptied directly here.
    _messages.clear();
    if (ChatContent) ChatContent->text.clear();
  }
  // This runs after the rebuild, so the shown text can outlast the list until the next rebuild,
  // about half a second.
  if (timer > kQuietSeconds) _messages.clear();
}

void ChatPanel::describe(wy::TypeBuilder<ChatPanel>& t) {
  t.field("ChatsPanel", &ChatPanel::ChatsPanel);
  t.field("buttonPause", &ChatPanel::buttonPause);
  t.field("chat1", &ChatPanel::chat1);
  t.field("chat2", &ChatPanel::chat2);
  t.field("voiceButton", &ChatPanel::voiceButton);
  t.field("map", &ChatPanel::map);
  t.method("chatOn", &ChatPanel::chatOn);
  t.method("chatOff", &ChatPanel::chatOff);
}

// The panel is hidden by opacity while the other objects are switched active or inactive. Without
// a FadeGroup the panel keeps its look, and unset references are skipped.
void ChatPanel::show(bool chat) {
  if (ChatsPanel) {
    if (auto* fade = ChatsPanel->get_component<wy::FadeGroup>()) fade->set_opacity(chat ? 1.0f : 0.0f);
  }
  const auto set = [](const wy::ObjectRef& o, bool on) {
    if (o) o->set_active(on);
  };
  set(buttonPause, !chat);
  set(chat1, !chat);
  set(chat2, chat);
  set(voiceButton, !chat);
  set(map, !chat);
}

}  // namespace game
