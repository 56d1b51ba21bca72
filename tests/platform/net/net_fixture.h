/*
 * Lets a test see what happened inside each client's world: the remote calls that ran, the notices
 * that arrived and the stream values that were read all land in plain fields and vectors. A
 * harness set up by with_templates() gives a world the clone template and a listener.
 * Instantiating by name then builds an object whose Probe writes to that world's Journal, naming
 * the sender the Network reports at that moment. Tests read the results back through journal() and
 * notices(), and since both look in one world, clients' records never mix.
 */
#pragma once
// Small components and templates the networking tests share.
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/stream.h"
#include "platform/net/testing/room_harness.h"
#include "platform/net/transform_sync.h"

namespace wy::test {

// Receivers that write what ran, where and from whom into a per-world journal.
struct Journal {
  std::vector<std::string> lines;
};

class Probe : public Component {
  WY_COMPONENT(Probe)
 public:
  static void describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.receiver("Hit", &Probe::Hit);
    t.receiver("HitInt", &Probe::HitInt);
    t.receiver("HitStr", &Probe::HitStr);
    t.receiver("Relay", &Probe::Relay);
    // Registered as a method and not as a receiver, so a test can name a member that exists but
    // was not offered to remote calls.
    t.method("NotRemote", &Probe::NotRemote);
  }
  std::string label = "p";
  void Hit() { note("Hit"); }
  void HitInt(int v) { note("HitInt " + std::to_string(v)); }
  void HitStr(const std::string& s) { note("HitStr " + s); }
  // Sends a nested call from inside a receiver.
  void Relay() {
    // Noted before the nested call goes out, so Relay's line comes first even if HitInt runs on
    // this client at once. The object needs a NetworkView beside the Probe.
    note("Relay");
    object().get_component<NetworkView>()->rpc("HitInt", RpcTarget::all, 7);
  }
  void NotRemote() { note("NotRemote"); }
  // Set by the create hook, which lets a test check as soon as instantiate() returns that the
  // hooks have run.
  bool created = false;
  void on_create() override { created = true; }
  void on_destroy() override {
    // The hierarchy is still whole while destroy hooks run.
    note("destroy children=" + std::to_string(object().children().size()));
  }
  // Asks for the sender while the call is still running, so the line names the actor behind it. A
  // destroy hook run because a player left gives "thing:destroy children=1 from 0".
  void note(const std::string& what) {
    world().get<Journal>().lines.push_back(label + ":" + what + " from " +
                                           std::to_string(world().get<Network>().rpc_sender()));
  }
};

// Records every notice it hears.
class NoticeLog : public Component, public NetworkListener {
  WY_COMPONENT(NoticeLog)
 public:
  static void describe(TypeBuilder<NoticeLog>&) {}
  // One string per notice in arrival order. Tests compare the whole vector or its last entry, so
  // order matters as much as content.
  std::vector<std::string> seen;
  // Grows together with the "list" lines in seen: lists[0] holds the entries of the first one,
  // unless a test clears either vector.
  std::vector<std::vector<RoomInfo>> lists;
  void on_connected_to_master() override { seen.push_back("connected"); }
  void on_joined_lobby() override { seen.push_back("lobby"); }
  void on_room_list_update(const std::vector<RoomInfo>& r) override {
    seen.push_back("list");
    lists.push_back(r);
  }
  void on_joined_room() override { seen.push_back("joined"); }
  void on_create_room_failed(int code, const std::string&) override { seen.push_back("create failed " + std::to_string(code)); }
  void on_join_room_failed(int code, const std::string&) override { seen.push_back("join failed " + std::to_string(code)); }
  void on_join_random_failed(int code, const std::string&) override { seen.push_back("random failed " + std::to_string(code)); }
  void on_left_room() override { seen.push_back("left"); }
  void on_player_entered(const NetPlayer& p) override { seen.push_back("entered " + std::to_string(p.actor)); }
  void on_player_left(const NetPlayer& p) override {
    // The count is taken inside the notice, so it shows whether the leaver's objects are still in
    // the world at that moment.
    seen.push_back("player left " + std::to_string(p.actor) + " objects=" +
                   std::to_string(world().find_all_with_tag("Net", true).size()));
  }
  void on_master_switched(const NetPlayer& p) override { seen.push_back("master " + std::to_string(p.actor)); }
  void on_disconnected() override { seen.push_back("disconnected"); }
  // Matches a whole line, not a part: "master 3" does not find "master 30".
  bool has(const std::string& s) const {
    for (auto& l : seen) if (l == s) return true;
    return false;
  }
};

// An observed component streaming one of each value kind.
class Gauge : public StreamObserver {
  WY_COMPONENT(Gauge)
 public:
  static void describe(TypeBuilder<Gauge>&) {}
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Vec3 v;
  Quat q;
  bool write_nothing = false;
  // Negative means all six. A value of 2 writes b and i only, giving readers a stream too short
  // for their six reads.
  int short_write = -1;  // write only this many values
  int reads = 0;
  void on_stream(NetStream& st) override {
    if (st.is_writing()) {
      if (write_nothing) return;
      int n = short_write < 0 ? 6 : short_write;
      if (n > 0) st.write(b);
      if (n > 1) st.write(i);
      if (n > 2) st.write(f);
      if (n > 3) st.write(s);
      if (n > 4) st.write(v);
      if (n > 5) st.write(q);
      return;
    }
    // Values go to locals first and reach the fields only when all six reads succeed. If the third
    // fails, b and i keep their old values and reads does not move. The read order must stay the
    // same as the write order above.
    bool nb; int ni; float nf; std::string ns; Vec3 nv; Quat nq;
    if (!st.read(nb) || !st.read(ni) || !st.read(nf) || !st.read(ns) || !st.read(nv) || !st.read(nq)) return;
    b = nb; i = ni; f = nf; s = ns; v = nv; q = nq;
    ++reads;
  }
};

// Grants every ownership request it is asked about.
class Granter : public Component, public OwnershipHandler {
  WY_COMPONENT(Granter)
 public:
  static void describe(TypeBuilder<Granter>&) {}
  int asked = 0;
  void on_ownership_request(NetworkView& view, const NetPlayer& who) override {
    ++asked;
    view.transfer_ownership(who.actor);
  }
};

// "NetTemplates/Thing": a root with a view, a probe and a gauge, and a child with its own view.
inline void add_templates(World& w) {
  // Runs afresh for each clone and builds in the world it is passed, not in w. The returned root
  // is what the caller of instantiate() gets.
  w.get<Resources>().add("NetTemplates/Thing", [](World& world, Vec3 pos, Quat rot) {
    // Tag, pose, label, observed list and child are all set before the batch ends, so the
    // hierarchy is complete when it closes.
    world.begin_batch();
    SceneObject& o = world.create_object("Thing(Clone)");
    o.set_tag("Net");
    o.set_pose(pos, rot);
    auto& view = o.add_component<NetworkView>();
    auto& probe = o.add_component<Probe>();
    probe.label = "thing";
    auto& gauge = o.add_component<Gauge>();
    view.observed.push_back(Ref<StreamObserver>(&gauge));
    auto& sync = o.add_component<TransformSync>();
    view.observed.push_back(Ref<StreamObserver>(&sync));
    // The second view makes one clone use two ids: for actor 2, 2 * kViewsPerActor + 1 on the root
    // and + 2 here.
    SceneObject& hand = world.create_object("Hand", &o);
    hand.add_component<NetworkView>();
    world.end_batch();
    return &o;
  });
}

// A scene object with a fixed view id, as scene data would place it on every client.
inline SceneObject& add_scene_object(World& w, int view_id, const std::string& name = "Car",
                                     const std::string& ownership = "fixed") {
  w.begin_batch();
  SceneObject& o = w.create_object(name);
  auto& view = o.add_component<NetworkView>();
  // Set before the batch closes. Clients must pass the same id for their copies to count as one
  // networked object.
  view.view_id = view_id;
  view.ownership = ownership;
  // Journal lines then start with the object's name, as in "Car:HitInt 3 from 1".
  o.add_component<Probe>().label = name;
  w.end_batch();
  return o;
}

inline std::vector<std::string>& journal(World& w) { return w.get<Journal>().lines; }

// The client index is ignored, so clients start alike. A test in which some peers lack the
// template writes its own setup.
inline RoomHarness::Settings with_templates() {
  RoomHarness::Settings s;
  s.setup = [](World& w, int) {
    add_templates(w);
    w.create_object("Listener").add_component<NoticeLog>();
  };
  return s;
}

// The world must already hold a NoticeLog, since the result is dereferenced unchecked.
inline NoticeLog& notices(World& w) { return *w.find_component<NoticeLog>(true); }

}  // namespace wy::test
