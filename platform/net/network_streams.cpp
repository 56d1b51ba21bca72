/*
 * Sends the state of views this client owns at the configured rate and applies what other owners
 * send. Both sides walk observed in order, so section i belongs to observer i.
 */
#include "platform/net/network.h"


namespace wy {

// ---------------------------------------------------------------- streams

void Network::write_streams() {
  if (!online_room() || players_.size() < 2 || settings_.stream_rate <= 0) return;
  const double period = 1.0 / settings_.stream_rate;
  const double now = world_.time();
  if (now + 1e-9 < next_stream_time_) return;
  // Keeps the beat, or restarts from now when late: with period 0.1 and slot 1.0, time 1.02 gives
  // 1.1, but 1.5 gives 1.6.
  next_stream_time_ = next_stream_time_ + period > now ? next_stream_time_ + period : now + period;
  for (auto& [id, v] : views_) {
    if (v->observed.empty() || !is_mine(*v) || !v->object().active_in_hierarchy()) continue;
    net::Stream s;
    s.view = id;
    s.level = current_level();
    bool any = false;
    for (auto& ref : v->observed) {
      NetStream w = NetStream::writer();
      if (StreamObserver* o = ref.get(); o && !o->destroyed())
        world_.guard(o, "on_stream", [&] { o->on_stream(w); });
      any = any || w.written() > 0;
      // A missing observer still adds a section, so later indexes match.
      s.sections.push_back(w.take());
    }
    if (!any) continue;
    ++stats_.streams_sent;
    send(s);
  }
}

void Network::handle_msg(net::Stream& m) {
  if (!online_room()) return;
  NetworkView* v = find_view(m.view);
  // Drops streams from an actor that no longer owns the view.
  if (!v || owner_of(*v) != m.sender) {
    ++stats_.streams_dropped;
    return;
  }
  bool ok = m.sections.size() == v->observed.size();
  for (size_t i = 0; i < m.sections.size() && i < v->observed.size(); ++i) {
    StreamObserver* o = v->observed[i].get();
    if (!o || o->destroyed()) continue;
    NetStream r = NetStream::reader(m.sections[i]);
    world_.guard(o, "on_stream", [&] { o->on_stream(r); });
    ok = ok && !r.failed();
  }
  if (ok) ++stats_.streams_read;
  else ++stats_.streams_dropped;
}

}  // namespace wy
