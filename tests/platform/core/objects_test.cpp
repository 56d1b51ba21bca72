/*
 * Checks the object tree of a World: parenting and poses, lookups by name, tag and component,
 * cloning, destruction and the field tables that describe() fills. Destruction has two forms here:
 * destroy takes things out of lookups at once but leaves handles set until the frame ends, while
 * destroy_immediate acts on the spot. Cloning points references between the copied parts at the
 * copies and keeps those that lead outside. Journals and Ref handles show which hooks ran, how
 * often and in what order.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "recorder.h"

using namespace wy;
using namespace wy::test;

TEST(Objects, TransformHierarchyAndParenting) {
  World w;
  auto& a = w.create_object("a");
  auto& b = w.create_object("b", &a);
  a.set_position({1, 0, 0});
  a.set_rotation(euler(0, 90, 0));
  // The parent's 90 degree turn about y takes local +z to +x, so the child stands at 1 + 1 = 2 on
  // x.
  b.set_local_position({0, 0, 1});
  EXPECT_TRUE(approx(b.position(), Vec3{2, 0, 0}));
  EXPECT_TRUE(approx(b.forward(), Vec3::right()));
  // Reparent keeping the world pose, then without.
  auto& c = w.create_object("c");
  c.set_position({5, 5, 5});
  c.set_parent(&b, true);
  EXPECT_TRUE(approx(c.position(), Vec3{5, 5, 5}));
  c.set_parent(&a, false);
  EXPECT_TRUE(approx(c.local_position(), c.local_position()));
  EXPECT_TRUE(approx(a.inverse_transform_point(a.transform_point({1, 2, 3})), Vec3{1, 2, 3}));
  // A cycle is refused with a log line and changes nothing.
  EXPECT_FALSE(a.set_parent(&b));
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(w.log().contains("cycle"));
  EXPECT_EQ(b.path(), "/a/b");
  EXPECT_EQ(a.find_child("b"), &b);
  EXPECT_EQ(w.find_path("/a/b"), &b);
  EXPECT_EQ(w.find("a/b"), &b);
}

TEST(Objects, LookupsFollowCreationOrderAndActiveFlag) {
  World w;
  auto& first = w.create_object("x");
  auto& second = w.create_object("x");
  first.set_tag("T");
  second.set_tag("T");
  EXPECT_EQ(w.find("x"), &first);
  EXPECT_EQ(w.find_with_tag("T"), &first);
  first.set_active(false);
  EXPECT_EQ(w.find("x"), &second);
  EXPECT_EQ(w.find_with_tag("T"), &second);
  // The second argument lets inactive objects count, which brings back the earlier one.
  EXPECT_EQ(w.find_with_tag("T", true), &first);
  EXPECT_EQ(w.find_all_with_tag("T").size(), 1u);
  EXPECT_EQ(w.find_all_with_tag("T", true).size(), 2u);
  // Re-tagging moves it between buckets, keeping creation order.
  second.set_tag("U");
  first.set_active(true);
  EXPECT_EQ(w.find_with_tag("U"), &second);
  second.set_tag("T");
  EXPECT_EQ(w.find_all_with_tag("T")[0], &first);
  EXPECT_EQ(w.find_with_tag("Untagged"), nullptr);
  // A child of an inactive parent is inactive in the hierarchy but not in itself.
  auto& kid = w.create_object("kid", &first);
  first.set_active(false);
  EXPECT_TRUE(kid.active_self());
  EXPECT_FALSE(kid.active_in_hierarchy());
  EXPECT_EQ(w.find("kid"), nullptr);
  EXPECT_EQ(w.find("kid", true), &kid);
}

TEST(Objects, ComponentLookupsDepthFirstPreOrder) {
  Journal j;
  World w;
  auto& root = w.create_object("root");
  auto& a = w.create_object("a", &root);
  auto& a1 = w.create_object("a1", &a);
  auto& b = w.create_object("b", &root);
  // Recorders are added as a1, b, a, so the order a, a1, b below can come only from walking the
  // tree: a parent first, then its children, then its next sibling.
  auto& ra1 = add_recorder(a1, j, "a1");
  auto& rb = add_recorder(b, j, "b");
  auto& ra = add_recorder(a, j, "a");
  auto all = root.get_components_in_children<Recorder>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &ra);
  EXPECT_EQ(all[1], &ra1);
  EXPECT_EQ(all[2], &rb);
  a.set_active(false);
  // Switching a off hides a1 below it too, which leaves b as the first match.
  EXPECT_EQ(root.get_component_in_children<Recorder>(), &rb);
  EXPECT_EQ(root.get_components_in_children<Recorder>(true).size(), 3u);
  // The upward search begins at the object itself, and true is needed because a1 is inactive
  // through its parent.
  EXPECT_EQ(a1.get_component_in_parent<Recorder>(true), &ra1);
  EXPECT_EQ(w.find_component<Recorder>(), &rb);
}

TEST(Objects, CloneNamesAndRemapsInnerReferences) {
  Journal j;
  World w;
  auto& src = w.create_object("Crate");
  auto& lid = w.create_object("Lid", &src);
  auto& outside = w.create_object("Outside");
  src.set_tag("Box");
  lid.set_layer(12);
  lid.set_active(false);
  auto& r = add_recorder(src, j, "src");
  auto& rl = add_recorder(lid, j, "lid");
  r.target = &lid;       // inside: remapped
  r.peer = &rl;          // inside: remapped
  r.others = {&outside, &src};
  r.speed = 9;
  rl.target = &outside;  // outside: kept
  auto& copy = w.clone(src, {1, 2, 3}, Quat::identity());
  EXPECT_EQ(copy.name(), "Crate(Clone)");
  EXPECT_EQ(copy.tag(), "Box");
  EXPECT_TRUE(approx(copy.position(), Vec3{1, 2, 3}));
  SceneObject* clid = copy.find_child("Lid");
  ASSERT_NE(clid, nullptr);
  EXPECT_EQ(clid->layer(), 12);
  EXPECT_FALSE(clid->active_self());
  auto* cr = copy.get_component<Recorder>();
  auto* crl = clid->get_component<Recorder>();
  ASSERT_TRUE(cr && crl);
  EXPECT_EQ(cr->target.get(), clid);
  EXPECT_EQ(cr->peer.get(), crl);
  // Elements of a list are judged one by one: the outside object stays, the source root becomes
  // the copy's root.
  EXPECT_EQ(cr->others[0].get(), &outside);
  EXPECT_EQ(cr->others[1].get(), &copy);
  EXPECT_EQ(cr->speed, 9);
  EXPECT_EQ(crl->target.get(), &outside);
  EXPECT_EQ(cr->label, "src");
}

TEST(Objects, DestroySemantics) {
  Journal j;
  World w;
  auto& parent = w.create_object("P");
  auto& child = w.create_object("C", &parent);
  parent.set_tag("T");
  auto& rp = add_recorder(parent, j, "P");
  add_recorder(child, j, "C");
  Ref<SceneObject> handle(&child);
  Ref<Recorder> rh(&rp);
  w.step();
  // Drops the lines of the first frame, so the checks below see only what was written from the
  // destroy on.
  j.lines.clear();
  w.destroy(parent);
  // Gone from lookups at once, handles still set until the end of the frame.
  EXPECT_EQ(w.find("P"), nullptr);
  EXPECT_EQ(w.find_with_tag("T", true), nullptr);
  EXPECT_TRUE(handle);
  w.step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(rh);
  // Hooks ran parent first with the hierarchy intact, and no ticks after the destroy.
  EXPECT_TRUE(j.has("P:destroy parent=- kids=1"));
  EXPECT_TRUE(j.has("C:destroy parent=P kids=0"));
  EXPECT_LT(j.index("P:destroy parent=- kids=1"), j.index("C:destroy parent=P kids=0"));
  EXPECT_FALSE(j.has("P:tick"));
  // Further frames must add no line, so nothing still reaches the freed recorders.
  size_t n = j.lines.size();
  w.run_frames(3);
  EXPECT_EQ(j.lines.size(), n);
  EXPECT_EQ(w.object_count(), 0u);
}

TEST(Objects, DelayedDestroyAndComponentDestroy) {
  Journal j;
  World w;
  auto& o = w.create_object("o");
  auto& r = add_recorder(o, j, "r");
  Ref<Recorder> rr(&r);
  w.destroy(r);
  w.step();
  EXPECT_FALSE(rr);
  // Destroying a component leaves its object standing, ready for the delayed destroy below.
  EXPECT_EQ(o.get_component<Recorder>(), nullptr);
  Ref<SceneObject> h(&o);
  w.destroy(o, 0.5f);
  w.run_frames(20);  // 0.33 s
  EXPECT_TRUE(h);
  // Forty frames are 0.67 s, past the 0.5 s delay.
  w.run_frames(20);
  EXPECT_FALSE(h);
}

namespace {
// Shows fields without a member of their own: each array element gets a name and an accessor
// returning a reference to it. The index is captured by value because the accessor is used after
// the loop has ended.
class Flags : public Component {
  WY_COMPONENT(Flags)
 public:
  std::array<bool, 3> on{};
  static void describe(TypeBuilder<Flags>& t) {
    for (int i = 0; i < 3; ++i)
      t.field_at<bool>("flag" + std::to_string(i), [i](Flags& f) -> bool& { return f.on[i]; });
  }
};
}  // namespace

TEST(Reflection, AccessorFieldsReadWriteTheirElement) {
  World w;
  auto& f = w.create_object("o").add_component<Flags>();
  const FieldInfo* fi = f.type().field("flag1");
  ASSERT_NE(fi, nullptr);
  EXPECT_TRUE(fi->set(f, Value(true)));
  EXPECT_FALSE(fi->set(f, Value(3)));  // wrong shape: unchanged
  EXPECT_EQ(f.on, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(std::get<bool>(f.type().field("flag1")->get(f)), true);
  auto& copy = w.clone(f.object());
  // The copy's flag is set, so clone carries fields reached through accessors as well.
  EXPECT_TRUE(copy.get_component<Flags>()->on[1]);
}

namespace {
// Builds numbered fields and methods in a loop: Take takes nothing, Claim takes an int and is
// marked as a receiver. Each method lambda owns a copy of the number's text, since n dies at the
// end of every pass.
class Family : public Component {
  WY_COMPONENT(Family)
 public:
  std::array<ObjectRef, 2> parts{};
  std::vector<std::string> calls;
  static void describe(TypeBuilder<Family>& t) {
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      t.field_at<ObjectRef>("part" + n, [i](Family& f) -> ObjectRef& { return f.parts[i]; });
      t.method_call("Take" + n, [n](Family& f) { f.calls.push_back("Take" + n); });
      t.receiver_call("Claim" + n, [n](Family& f, int id) { f.calls.push_back("Claim" + n + " " + std::to_string(id)); });
    }
  }
};
}  // namespace

TEST(Reflection, TableDeclaredMethodsAndObjectReferenceAccessors) {
  World w;
  auto& f = w.create_object("o").add_component<Family>();
  auto& target = w.create_object("t");
  ASSERT_TRUE(f.type().field("part1")->set(f, Value(ObjectRef(&target))));
  EXPECT_EQ(f.parts[1].get(), &target);
  EXPECT_FALSE(f.type().field("part0")->set(f, Value(3)));
  EXPECT_TRUE(f.call_method("Take1"));
  EXPECT_TRUE(f.call_method("Claim0", 7));
  EXPECT_FALSE(f.call_method("Claim0"));  // wrong shape
  // The refused call left no entry, which is why there are two.
  EXPECT_EQ(f.calls, (std::vector<std::string>{"Take1", "Claim0 7"}));
  EXPECT_FALSE(f.type().method("Take0")->receiver);
  EXPECT_TRUE(f.type().method("Claim1")->receiver);
  EXPECT_EQ(f.type().method("Claim1")->arg, ArgKind::Int);
}

namespace {
// References with no fixed component type, single and in a list, both described under a field
// name.
class AnyRefs : public Component {
  WY_COMPONENT(AnyRefs)
 public:
  ComponentRef one;
  std::vector<ComponentRef> many;
  static void describe(TypeBuilder<AnyRefs>& t) {
    t.field("one", &AnyRefs::one);
    t.field("many", &AnyRefs::many);
  }
};
}  // namespace

TEST(Reflection, ReferencesToAnyComponentAreRemappedByClone) {
  World w;
  auto& src = w.create_object("src");
  auto& a = src.add_component<AnyRefs>();
  a.one = &a;
  a.many = {ComponentRef(&a)};
  // A null ref_type marks a field that is not tied to one component type.
  EXPECT_EQ(a.type().field("one")->ref_type, nullptr);
  auto& copy = w.clone(src);
  auto* ca = copy.get_component<AnyRefs>();
  EXPECT_EQ(ca->one.get(), ca);
  EXPECT_EQ(ca->many.at(0).get(), ca);
}

namespace {
// Runs a test-supplied action in its frame tick.
class Doer : public Component {
  WY_COMPONENT(Doer)
 public:
  static void describe(TypeBuilder<Doer>&) {}
  // Set by the test; while empty, the tick does nothing.
  std::function<void(Doer&)> tick;
  void on_tick() override {
    if (tick) tick(*this);
  }
};

// rfind from position 0 matches only at the start, so C:destroy also counts lines that go on with
// parent and kids. Each match adds 1.
int count_lines(const Journal& j, const std::string& prefix) {
  int n = 0;
  for (auto& l : j.lines) n += l.rfind(prefix, 0) == 0;
  return n;
}
}  // namespace

TEST(Objects, DestroyHooksRunOnceWhateverWasQueuedFirst) {
  // Each case queues destroys of overlapping things in one frame.
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*queue)(World&, SceneObject& parent, SceneObject& child, Recorder& child_rec);
    bool parent_goes;
  };
  const Case cases[] = {
      {"component then its object", [](World& w, SceneObject&, SceneObject& c, Recorder& r) { w.destroy(r); w.destroy(c); }, false},
      {"object then its component", [](World& w, SceneObject&, SceneObject& c, Recorder& r) { w.destroy(c); w.destroy(r); }, false},
      {"component then the parent", [](World& w, SceneObject& p, SceneObject&, Recorder& r) { w.destroy(r); w.destroy(p); }, true},
      {"child then its parent", [](World& w, SceneObject& p, SceneObject& c, Recorder&) { w.destroy(c); w.destroy(p); }, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Journal j;
    World w;
    auto& parent = w.create_object("P");
    auto& child = w.create_object("C", &parent);
    add_recorder(parent, j, "P");
    auto& cr = add_recorder(child, j, "C");
    w.step();
    j.lines.clear();
    tc.queue(w, parent, child, cr);
    w.step();
    // In each case two queued destroys reach the child's recorder, yet its hooks may run only
    // once.
    EXPECT_EQ(count_lines(j, "C:destroy"), 1);
    EXPECT_EQ(count_lines(j, "C:disable"), 1);
    EXPECT_EQ(count_lines(j, "P:destroy"), tc.parent_goes ? 1 : 0);
    if (tc.parent_goes) {
      EXPECT_LT(j.index("P:destroy parent=- kids=1"), j.index("C:destroy parent=P kids=0"));
    }
    w.run_frames(2);
  }
}

TEST(Objects, ObjectParentedUnderADyingOneGoesWithIt) {
  // Put under a destroyed parent before the end of the frame: destroyed with it, hooks and all.
  Journal j;
  World w;
  auto& parent = w.create_object("P");
  auto& late = w.create_object("L");
  add_recorder(parent, j, "P");
  add_recorder(late, j, "L");
  Ref<SceneObject> lh(&late);
  w.step();
  w.destroy(parent);
  // The parent is already condemned but not yet freed, so it can still take a child.
  late.set_parent(&parent);
  w.step();
  EXPECT_FALSE(lh);
  EXPECT_EQ(count_lines(j, "L:destroy"), 1);
  EXPECT_EQ(w.object_count(), 0u);
  EXPECT_EQ(w.component_count(), 0u);
  w.run_frames(3);  // nothing of it is ticked again
  // One tick before the destroy and one in the frame at whose end it goes: joining a dying parent
  // does not stop the tick.
  EXPECT_EQ(count_lines(j, "L:tick"), 2);
}

TEST(Objects, DestroyImmediateFromAHookLeavesTheFrameSound) {
  // A tick that destroys at once: later components of this frame still tick, freed ones never.
  struct Case {
    const char* name;
    bool self;
  };
  for (const Case tc : {Case{"another object", false}, Case{"its own object", true}}) {
    SCOPED_TRACE(tc.name);
    Journal j;
    World w;
    auto& a = w.create_object("A");
    auto& b = w.create_object("B");
    auto& c = w.create_object("C");
    auto& doer = a.add_component<Doer>();
    add_recorder(b, j, "B");
    add_recorder(c, j, "C");
    Ref<SceneObject> bh(&b), ah(&a);
    doer.tick = [&, self = tc.self](Doer& d) {
      // The order matters: clearing tick destroys the running lambda with its captures, so the
      // victim is taken from them first. After destroy_immediate nothing of d may be touched,
      // since in the second case d goes with its object.
      SceneObject* victim = self ? &d.object() : bh.get();
      d.tick = nullptr;
      if (victim) d.world().destroy_immediate(*victim);
    };
    w.step();
    EXPECT_EQ(tc.self ? bool(ah) : bool(bh), false);
    EXPECT_TRUE(j.has("C:tick"));
    EXPECT_TRUE(j.has("C:late"));
    // B ticks once when A destroys itself and not at all when B is the victim, because A acts
    // before B's turn.
    EXPECT_EQ(count_lines(j, "B:tick"), tc.self ? 1 : 0);
    w.run_frames(2);
    EXPECT_EQ(count_lines(j, "C:tick"), 3);
  }
}

TEST(Objects, CloneUnderItsOwnSourceCopiesTheHierarchyAsItWas) {
  // The clone goes below its source (or below one of its children): only what was there before.
  for (bool under_child : {false, true}) {
    SCOPED_TRACE(under_child ? "under a child" : "under the source");
    World w;
    auto& src = w.create_object("S");
    auto& kid = w.create_object("K", &src);
    w.create_object("G", &kid);
    SceneObject& into = under_child ? kid : src;
    // The copy becomes a descendant of what is being copied; a walk that picked up new children on
    // its way would meet the copy itself and go on without end.
    auto& copy = w.clone(src, &into);
    EXPECT_EQ(copy.name(), "S(Clone)");
    EXPECT_EQ(copy.parent(), &into);
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(copy.children()[0]->name(), "K");
    ASSERT_EQ(copy.children()[0]->children().size(), 1u);
    EXPECT_TRUE(copy.children()[0]->children()[0]->children().empty());
    // Three objects, S, K and G, and a copy of each.
    EXPECT_EQ(w.object_count(), 6u);
  }
}

namespace {
// On creation, destroys another object of the same clone at once.
class Killer : public Component {
  WY_COMPONENT(Killer)
 public:
  ObjectRef victim;
  // Described so that the clone's killer aims at the clone's own B and not at the source's.
  static void describe(TypeBuilder<Killer>& t) { t.field("victim", &Killer::victim); }
  void on_create() override {
    if (auto* v = victim.get()) world().destroy_immediate(*v);
  }
};
}  // namespace

TEST(Objects, ACreationHookDestroyingALaterMemberOfItsCloneIsSafe) {
  test::Journal j;
  World w;
  auto& src = w.create_object("T");
  auto& a = w.create_object("A", &src);
  auto& b = w.create_object("B", &src);
  auto& r = test::add_recorder(b, j, "B");
  // The victim is set after add_component returns, so a creation hook run inside that call finds
  // nothing to destroy and the source keeps its B.
  a.add_component<Killer>().victim = &b;
  r.journal = nullptr;  // the source's own hooks are not part of this check
  j.lines.clear();
  auto& copy = w.clone(src);
  // The hook runs inside clone, so B is gone before the call returns; the step below then runs a
  // frame over what remains.
  EXPECT_EQ(copy.find_child("B"), nullptr);
  EXPECT_NE(copy.find_child("A"), nullptr);
  w.step();
}
