/*
 * Runs the chat channels: logs connections in, tracks subscriptions, keeps a bounded history for
 * each channel and sends published messages to its subscribers. The caller reports connected(),
 * received() and disconnected(), and moves time on with set_time(); received() applies the rate
 * limit, decodes, and picks the on() overload for the message's type. Answers leave through
 * RelayOutput. A subscription is recorded both in the connection and in the channel, and the two
 * must change together. Channel keys include the login's app, version and region, so equal names
 * under different apps stay apart.
 */
#include "platform/chat/chat_server.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "platform/chat/chat_messages.h"

namespace wy::chat {

// Cuts the text to max_chars characters, not bytes, and turns control characters and line
// separators into spaces. With a limit of 3, "a", newline, "bc" becomes "a b": the replaced
// newline counts as a character.
std::string clean_chat_text(std::string_view text, size_t max_chars) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    // The lead byte gives the length of the UTF-8 sequence; a byte that cannot lead one counts as
    // a character of its own.
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    // A sequence cut off by the end of the text must not carry the index past it.
    n = std::min(n, text.size() - i);
    if (chars == max_chars) break;
    const std::string_view ch = text.substr(i, n);
    const bool control = b < 0x20 || b == 0x7F ||
                         (n == 2 && b == 0xC2 && static_cast<uint8_t>(ch[1]) <= 0x9F) ||  // C1
                         ch == "\u2028" || ch == "\u2029";
    if (control) out += ' ';
    else out.append(ch);
    ++chars;
    i += n;
  }
  return out;
}

namespace {

using Key = std::tuple<std::string, std::string, std::string, std::string>;  // app, version, region, channel

struct Kept {
  int id;
  std::string sender, text;
};

struct Channel {
  std::deque<Kept> kept;
  int next_id = 1;
  std::set<net::ConnId> subscribers;
};

struct Conn {
  bool logged_in = false;
  Connect login;
  std::set<std::string> channels;
  // The publish allowance and the time it was last topped up.
  double tokens = 0, tokens_at = 0;
  // Start and message count of the current one-second window, which covers every kind of message.
  double window_start = 0;
  int in_window = 0;
};

}  // namespace

struct Server::Impl {
  Impl(net::RelayOutput& o, ServerSettings s) : out(o), settings(s) {}

  net::RelayOutput& out;
  ServerSettings settings;
  Log log_{"chat"};
  ServerStats stats;
  double now = 0;
  std::map<net::ConnId, Conn> conns;
  std::map<Key, Channel> channels;

  // Built from the stored login, so it is meaningful only after a login has been accepted.
  Key key(const Conn& c, const std::string& channel) const {
    return {c.login.app_id, c.login.app_version, c.login.region, channel};
  }
  void send(net::ConnId to, const Message& m) {
    out.deliver(to, std::make_shared<const net::Bytes>(encode(m)));
    ++stats.delivered;
  }
  void debug(net::ConnId to, int level, std::string text) {
    log_.info("chat connection {}: {}", to, text);
    send(to, Debug{level, std::move(text)});
  }
  // Turns down one request but leaves the connection open; level 2 reaches the client as a
  // warning.
  void refuse(net::ConnId id, const std::string& what, const std::string& why) {
    ++stats.rejected;
    debug(id, 2, what + " refused: " + why);
  }
  // Takes the connection out of each channel it joined and then erases it, which ends the life of
  // any Conn reference to it. Channels keep their history. An unknown id changes nothing.
  void forget(net::ConnId id) {
    auto it = conns.find(id);
    if (it == conns.end()) return;
    for (const auto& ch : it->second.channels)
      if (auto c = channels.find(key(it->second, ch)); c != channels.end()) c->second.subscribers.erase(id);
    conns.erase(it);
  }

  // Returns true when the connection was dropped, after which the caller must not touch c. With a
  // limit of 5, the sixth message within a second of the window's start ends the connection; a
  // limit of 0 or less switches the check off.
  bool over_rate(net::ConnId id, Conn& c) {
    if (settings.max_messages_per_second <= 0) return false;
    if (now - c.window_start >= 1.0) {
      c.window_start = now;
      c.in_window = 0;
    }
    if (++c.in_window <= settings.max_messages_per_second) return false;
    log_.warn("chat connection {}: over {} messages a second; dropped", id, settings.max_messages_per_second);
    ++stats.rejected;
    forget(id);
    out.drop(id);
    return true;
  }

  void on(net::ConnId id, Conn& c, Connect& m) {
    if (c.logged_in) return refuse(id, "connect", "already connected");
    // Measured in bytes, at up to four for a UTF-8 character: with a limit of 16, ids up to 64
    // bytes go on to the cleaning below.
    if (m.user_id.empty() || m.user_id.size() > settings.max_user_id * 4) {
      ++stats.rejected;
      // Sent before the drop, since an output may stop delivering to a dropped connection, as
      // ChatHub does.
      send(id, Refused{m.user_id.empty() ? "empty user id" : "user id too long"});
      forget(id);
      out.drop(id);
      return;
    }
    // Normalised before the login is stored, because the region becomes part of the channel keys.
    m.region = net::normalize_region(m.region);
    m.user_id = net::clean_nickname(m.user_id, settings.max_user_id);
    c.login = std::move(m);
    c.logged_in = true;
    // A new login starts with a full allowance and may publish a burst at once.
    c.tokens = settings.publish_burst;
    c.tokens_at = now;
    send(id, Connected{});
  }

  void on(net::ConnId id, Conn& c, const Subscribe& m) {
    if (!c.logged_in) return refuse(id, "subscribe", "not connected");
    // Names already subscribed count again: with a limit of 10 and 8 held, a request for 3 is
    // refused as a whole, whatever the names.
    if (c.channels.size() + m.channels.size() > settings.max_subscriptions)
      return refuse(id, "subscribe", "more than " + std::to_string(settings.max_subscriptions) + " channels");
    // The confirmation goes out before any history, so the client knows of the channel when its
    // old messages arrive.
    send(id, Subscribed{m.channels});
    for (const auto& name : m.channels) {
      Channel& ch = channels[key(c, name)];
      ch.subscribers.insert(id);
      c.channels.insert(name);
      if (m.history == 0) continue;
      std::vector<const Kept*> wanted;
      for (const Kept& k : ch.kept)
        if (k.id >= m.from_id) wanted.push_back(&k);
      // Drops the oldest beyond the wanted number. With ids 5 to 9 kept, from_id 6 and history 2,
      // the list 6, 7, 8, 9 shrinks to 8, 9; a negative history skips the cut.
      if (m.history > 0 && wanted.size() > static_cast<size_t>(m.history))
        wanted.erase(wanted.begin(), wanted.end() - m.history);
      if (wanted.empty()) continue;
      // Ids rise through the history, so the last entry carries the highest one.
      Messages batch{name, wanted.back()->id, {}, {}};
      for (const Kept* k : wanted) {
        batch.senders.push_back(k->sender);
        batch.texts.push_back(k->text);
      }
      send(id, batch);
    }
  }

  void on(net::ConnId id, Conn& c, const Unsubscribe& m) {
    if (!c.logged_in) return refuse(id, "unsubscribe", "not connected");
    for (const auto& name : m.channels) {
      c.channels.erase(name);
      // Looks the channel up without creating it; names never subscribed are passed over but still
      // appear in the answer.
      if (auto it = channels.find(key(c, name)); it != channels.end()) it->second.subscribers.erase(id);
    }
    send(id, Unsubscribed{m.channels});
  }

  void on(net::ConnId id, Conn& c, const Publish& m) {
    if (!c.logged_in) return refuse(id, "publish", "not connected");
    // Tops the allowance up for the time passed, never above the burst. At a rate of 1 and a burst
    // of 5, 0.4 tokens become 1.9 after 1.5 seconds; one publish then leaves 0.9.
    c.tokens = std::min(settings.publish_burst, c.tokens + (now - c.tokens_at) * settings.publish_rate);
    // Moved on even if the publish is refused, or the same time would be credited twice.
    c.tokens_at = now;
    if (c.tokens < 1) return refuse(id, "publish", "more than one message a second");
    c.tokens -= 1;
    // The sender need not be subscribed, and receives its own message only if it is.
    Channel& ch = channels[key(c, m.channel)];
    Kept k{ch.next_id++, c.login.user_id, clean_chat_text(m.text, settings.max_text)};
    // Copied out of k before k is moved into the history; live subscribers get it even with a
    // history size of 0.
    const Messages one{m.channel, k.id, {k.sender}, {k.text}};
    ch.kept.push_back(std::move(k));
    while (ch.kept.size() > settings.history) ch.kept.pop_front();
    for (net::ConnId to : ch.subscribers) send(to, one);
  }

  // Catches the message types without an overload of their own. The const matters: on an equal
  // match the plain overloads win, while a T& would be the closer match and take Subscribe,
  // Unsubscribe and Publish from them.
  template <class T> void on(net::ConnId id, Conn&, const T& m) {
    refuse(id, message_name(Message(m)), "a server message from a client");
  }
};

Server::Server(net::RelayOutput& out, ServerSettings settings) : impl_(std::make_unique<Impl>(out, settings)) {}
Server::~Server() = default;

void Server::connected(net::ConnId who) { impl_->conns[who] = Conn{}; }

void Server::received(net::ConnId from, std::span<const uint8_t> message) {
  Impl& s = *impl_;
  auto it = s.conns.find(from);
  if (it == s.conns.end()) return;
  ++s.stats.received;
  // Runs before decoding, so malformed messages count towards the limit too. On true the
  // connection is already erased and the iterator is dead.
  if (s.over_rate(from, it->second)) return;
  Decoded d = decode(message, s.settings.limits);
  if (!d.message) return s.refuse(from, "message", d.error);
  std::visit([&](auto& m) { s.on(from, it->second, m); }, *d.message);
}

void Server::disconnected(net::ConnId who) { impl_->forget(who); }
// Time never runs backwards, so callers with different clocks cannot shrink an allowance. No
// system clock is read: without these calls, windows and allowances stand still.
void Server::set_time(double seconds) { impl_->now = std::max(impl_->now, seconds); }
Log& Server::log() { return impl_->log_; }
const ServerStats& Server::stats() const { return impl_->stats; }
const ServerSettings& Server::settings() const { return impl_->settings; }

// The region must be given in its normalised form, as logins store it; an unknown channel counts
// as 0 and is not created.
size_t Server::kept(const std::string& app_id, const std::string& app_version, const std::string& region,
                    const std::string& channel) const {
  auto it = impl_->channels.find({app_id, app_version, region, channel});
  return it == impl_->channels.end() ? 0 : it->second.kept.size();
}

}  // namespace wy::chat
