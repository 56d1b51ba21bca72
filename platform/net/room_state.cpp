/*
 * Writes the shared objects of a scene as lines of tab-separated words and applies such lines to
 * another world. On the way out the scene's views are gathered, the objects below them walked, and
 * names, poses and component fields turned into words. On the way in each line is split, its
 * object found by name, then parent, pose, tag, components and active flag are set in that order.
 * Writing and reading mirror each other, so a change to the form of names, values or entries has
 * to be made on both sides.
 */
#include "platform/net/room_state.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace wy {
namespace {

// Fields outside the save file that carrying, dropping and fitting change, by field name on
// any type that declares it.
constexpr std::string_view kPhysicsFields[] = {"use_gravity", "is_kinematic", "constraints", "interpolation",
                                               "velocity", "angular_velocity", "is_trigger"};

// Left to the stream on an object whose view streams its state.
constexpr std::string_view kStreamedFields[] = {"is_kinematic", "velocity", "angular_velocity"};

bool in(std::string_view name, std::span<const std::string_view> list) {
  for (std::string_view n : list)
    if (n == name) return true;
  return false;
}

// What to leave out of a capture: what components keep to their own client, and motion.
struct Capture {
  std::set<const SceneObject*> local;
  // False leaves out the pose and the kStreamedFields of every object, not just of streamed ones.
  bool with_motion = true;
};

// Only the object's own view counts: a child of a streamed object still has its pose captured.
bool streamed(const SceneObject& o) {
  const auto* v = o.get_component<NetworkView>();
  return v && !v->observed.empty();
}

bool shared_field(const FieldInfo& f) {
  return f.saved || in(f.name, kPhysicsFields);
}

// A view that is not networked gives null, so its object is named and walked as if it had none.
const NetworkView* own_view(const SceneObject& o) {
  const auto* v = o.get_component<NetworkView>();
  return v && v->networked() ? v : nullptr;
}

// ---------------------------------------------------------------- names of objects

// The name of a child below its view root: its name, and how many viewless siblings of the
// same name come before it.
std::string segment(const SceneObject& child) {
  // Counts the siblings that child_named will count too. The third of three viewless children
  // called cup becomes cup#2, the first stays plain cup.
  int before = 0;
  if (const SceneObject* p = child.parent())
    for (const SceneObject* s : p->children()) {
      if (s == &child) break;
      if (s->name() == child.name() && !own_view(*s)) ++before;
    }
  return before ? fmt::format("{}#{}", child.name(), before) : child.name();
}

// "<view>" or "<view>/<segment>/..."; "~<path>" for an object below no view.
std::string name_of(const SceneObject* o) {
  if (!o) return "-";
  std::string below;
  // Climbs from the object, putting each segment in front of those gathered, and stops at the
  // first networked view. A cup below hand below view 12 gives 12/hand/cup; an object with its own
  // view gives just the id.
  for (const SceneObject* at = o; at; at = at->parent()) {
    if (const NetworkView* v = own_view(*at)) return below.empty() ? std::to_string(v->id()) : fmt::format("{}/{}", v->id(), below);
    below = below.empty() ? segment(*at) : segment(*at) + "/" + below;
  }
  return "~" + o->path();
}

// Undoes segment: for cup#2 skip starts at 2 and falls by one per matching sibling, so the third
// match is returned. Null when there are too few.
SceneObject* child_named(const SceneObject& parent, std::string_view seg) {
  int skip = 0;
  std::string_view name = seg;
  if (const size_t hash = seg.rfind('#'); hash != std::string_view::npos) {
    std::from_chars(seg.data() + hash + 1, seg.data() + seg.size(), skip);
    name = seg.substr(0, hash);
  }
  for (SceneObject* c : parent.children())
    if (c->name() == name && !own_view(*c) && skip-- == 0) return c;
  return nullptr;
}

SceneObject* resolve(World& w, std::string_view name) {
  if (name == "-" || name.empty()) return nullptr;
  if (name.front() == '~') return w.find_path(name.substr(1));
  const size_t slash = name.find('/');
  int id = 0;
  std::from_chars(name.data(), name.data() + (slash == std::string_view::npos ? name.size() : slash), id);
  NetworkView* v = w.get<Network>().find_view(id);
  SceneObject* at = v ? &v->object() : nullptr;
  // For 12/hand/cup#1 the slashes are at 2 and 7, so the first step looks up hand; no slash
  // follows, and cup#1 is the last step. A bare id skips the loop.
  for (size_t from = slash; at && from != std::string_view::npos;) {
    const size_t next = name.find('/', from + 1);
    at = child_named(*at, name.substr(from + 1, next == std::string_view::npos ? std::string_view::npos : next - from - 1));
    from = next;
  }
  return at;
}

// ---------------------------------------------------------------- values as words

std::string escape(std::string_view s) {
  std::string out;
  // Tabs part the words of an entry, so none may stay inside one; the backslash is escaped so that
  // unescape can tell a real one from a mark.
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
  }
  return out;
}

// Floats as hexadecimal, so the joiner reads the very bits the master holds.
std::string hex(float f) { return fmt::format("{:a}", f); }
// strtof needs a terminated string, which a view into an entry is not, hence the copy.
float unhex(std::string_view s) { return std::strtof(std::string(s).c_str(), nullptr); }

std::string component_name(const Component* c) {
  if (!c) return "-";
  int before = 0;
  for (const auto& other : c->object().components()) {
    if (other.get() == c) break;
    if (&other->type() == &c->type()) ++before;
  }
  return fmt::format("{}|{}|{}", name_of(&c->object()), c->type().name(), before);
}

Component* resolve_component(World& w, std::string_view name) {
  // The first and last bars cut the name into object, type and index. Fewer than two bars, as in
  // the "-" of a null reference, gives null.
  const size_t a = name.find('|'), b = name.rfind('|');
  if (a == std::string_view::npos || a == b) return nullptr;
  SceneObject* o = resolve(w, name.substr(0, a));
  if (!o) return nullptr;
  const std::string_view type = name.substr(a + 1, b - a - 1);
  int skip = 0;
  std::from_chars(name.data() + b + 1, name.data() + name.size(), skip);
  for (const auto& c : o->components())
    if (!c->destroyed() && c->type().name() == type && skip-- == 0) return c.get();
  return nullptr;
}

// The first letter of a word tells its kind, and value_of picks the type by it. It also keeps a
// value's word from being empty: an empty string becomes just s.
void words_of(const Value& v, std::vector<std::string>& out) {
  struct V {
    std::vector<std::string>& out;
    void operator()(std::monostate) const { out.push_back("n"); }
    void operator()(bool b) const { out.push_back(b ? "b1" : "b0"); }
    void operator()(int i) const { out.push_back(fmt::format("i{}", i)); }
    void operator()(float f) const { out.push_back("f" + hex(f)); }
    void operator()(const std::string& s) const { out.push_back("s" + escape(s)); }
    void operator()(Vec3 p) const { out.push_back(fmt::format("v{},{},{}", hex(p.x), hex(p.y), hex(p.z))); }
    void operator()(Quat q) const { out.push_back(fmt::format("q{},{},{},{}", hex(q.x), hex(q.y), hex(q.z), hex(q.w))); }
    void operator()(Color c) const { out.push_back(fmt::format("c{},{},{},{}", hex(c.r), hex(c.g), hex(c.b), hex(c.a))); }
    void operator()(const ObjectRef& r) const { out.push_back("o" + escape(name_of(r.get()))); }
    void operator()(const ComponentRef& r) const { out.push_back("k" + escape(component_name(r.get()))); }
    void operator()(const TemplateRef& t) const { out.push_back("t" + escape(t.resource)); }
    void operator()(const ValueList& l) const {
      // The count goes first and the elements follow as words of their own: a list of 1 and 2
      // becomes l2, i1, i2.
      out.push_back(fmt::format("l{}", l.size()));
      for (const Value& e : l) words_of(e, out);
    }
  };
  std::visit(V{out}, v.base());
}

std::vector<float> floats(std::string_view s) {
  std::vector<float> out;
  for (size_t from = 0; from <= s.size();) {
    const size_t comma = s.find(',', from);
    out.push_back(unhex(s.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // Callers index up to four numbers, so short text is filled up with zeros instead of being read
  // past its end.
  out.resize(4, 0.0f);
  return out;
}

// Reads one value from words[at], moving `at` past it; false for words that make none.
bool value_of(World& w, const std::vector<std::string_view>& words, size_t& at, Value& out, int& unresolved) {
  if (at >= words.size() || words[at].empty()) return false;
  const std::string_view word = words[at++];
  const std::string_view rest = word.substr(1);
  switch (word.front()) {
    case 'n': out = Value{}; return true;
    case 'b': out = rest == "1"; return true;
    case 'i': { int i = 0; std::from_chars(rest.data(), rest.data() + rest.size(), i); out = i; return true; }
    case 'f': out = unhex(rest); return true;
    case 's': out = unescape(rest); return true;
    case 'v': { auto f = floats(rest); out = Vec3{f[0], f[1], f[2]}; return true; }
    case 'q': { auto f = floats(rest); out = Quat{f[0], f[1], f[2], f[3]}; return true; }
    case 'c': { auto f = floats(rest); out = Color{f[0], f[1], f[2], f[3]}; return true; }
    case 't': out = TemplateRef{unescape(rest)}; return true;
    case 'o': {
      const std::string name = unescape(rest);
      SceneObject* o = resolve(w, name);
      // "-" was a null reference at capture, so only a real name that finds nothing is counted.
      // The value is null either way and reading goes on.
      if (!o && name != "-") ++unresolved;
      out = ObjectRef(o);
      return true;
    }
    case 'k': {
      const std::string name = unescape(rest);
      Component* c = resolve_component(w, name);
      if (!c && name != "-") ++unresolved;
      out = ComponentRef(c);
      return true;
    }
    case 'l': {
      size_t n = 0;
      std::from_chars(rest.data(), rest.data() + rest.size(), n);
      ValueList list;
      for (size_t i = 0; i < n; ++i) {
        Value e;
        if (!value_of(w, words, at, e, unresolved)) return false;
        list.push_back(std::move(e));
      }
      out = std::move(list);
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------- one object

// `name active tag parent pos rot components (type index enabled fields (name value)...)...`
std::string entry_of(const SceneObject& o, const Capture& cap) {
  std::vector<std::string> words{escape(name_of(&o)), o.active_self() ? "1" : "0", escape(o.tag()), escape(name_of(o.parent()))};
  const bool stream = streamed(o);
  const bool motion = cap.with_motion && !stream;
  if (motion) {
    words_of(o.local_position(), words);
    words_of(o.local_rotation(), words);
  } else {
    // Two empty values hold the places of position and rotation, so the components start at the
    // same word with or without a pose.
    words.insert(words.end(), {"n", "n"});
  }
  std::map<const TypeInfo*, int> seen;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    std::vector<std::string> fields;
    for (const auto& f : c->type().fields()) {
      if (!shared_field(f) || (!motion && in(f.name, kStreamedFields))) continue;
      fields.push_back(escape(f.name));
      words_of(f.get(*c), fields);
    }
    words.push_back(escape(c->type().name()));
    // Numbers the components of one type from 0, leaving out destroyed ones, just as component_at
    // counts them.
    words.push_back(std::to_string(seen[&c->type()]++));
    words.push_back(c->enabled() ? "1" : "0");
    words.insert(words.end(), fields.begin(), fields.end());
    words.push_back(".");  // end of this component's fields
  }
  std::string s;
  // The first word is the object's name and never empty, so each later word, an empty tag
  // included, gets its tab.
  for (const auto& word : words) s += (s.empty() ? "" : "\t") + word;
  return s;
}

// Parents come before their children. A child with a networked view is passed over: if it is a
// scene view it is a root of its own, otherwise it is not captured.
void visit_shared(SceneObject& root, const Capture& cap, std::vector<std::string>& out) {
  if (cap.local.count(&root)) return;
  out.push_back(entry_of(root, cap));
  for (SceneObject* c : root.children())
    if (!own_view(*c)) visit_shared(*c, cap, out);
}

std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t from = 0;;) {
    const size_t tab = s.find('\t', from);
    out.push_back(s.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return out;
    from = tab + 1;
  }
}

Component* component_at(SceneObject& o, std::string_view type, int index) {
  for (const auto& c : o.components())
    if (!c->destroyed() && c->type().name() == type && index-- == 0) return c.get();
  return nullptr;
}

// The components part of an entry, from words[at].
void apply_components(World& w, SceneObject& o, const std::vector<std::string_view>& words, size_t at, int& unresolved) {
  while (at + 2 < words.size()) {
    const std::string type = unescape(words[at]);
    int index = 0;
    std::from_chars(words[at + 1].data(), words[at + 1].data() + words[at + 1].size(), index);
    const bool enabled = words[at + 2] == "1";
    at += 3;
    Component* c = component_at(o, type, index);
    // A missing component counts once, yet its fields are still read, since that is how the start
    // of the next component is found.
    if (!c) ++unresolved;
    while (at < words.size() && words[at] != ".") {
      const std::string field = unescape(words[at++]);
      Value v;
      // After a bad value nobody knows where the next field starts, so the rest of this entry's
      // components are dropped.
      if (!value_of(w, words, at, v, unresolved)) return;
      if (!c) continue;
      if (const FieldInfo* f = c->type().field(field)) f->set(*c, v);
    }
    ++at;  // past "."
    // The flag follows the fields, so a component switched on here already holds its new values.
    if (c && c->enabled() != enabled) c->set_enabled(enabled);
  }
}

}  // namespace

std::vector<std::string> capture_room_state(World& w, bool with_motion) {
  std::vector<NetworkView*> roots;
  for (NetworkView* v : w.find_components<NetworkView>(true))
    if (v->networked() && v->is_scene_view()) roots.push_back(v);
  Capture cap;
  cap.with_motion = with_motion;
  // Local objects of all roots are gathered before the first walk, because a component under one
  // view may name objects under another.
  std::vector<const SceneObject*> local;
  for (NetworkView* v : roots)
    v->object().visit([&](SceneObject& o) {
      for (const auto& c : o.components())
        if (const auto* keeper = dynamic_cast<const LocalObjects*>(c.get()); keeper && !c->destroyed()) keeper->local_objects(local);
    });
  cap.local.insert(local.begin(), local.end());
  std::vector<std::string> out;
  for (NetworkView* v : roots) visit_shared(v->object(), cap, out);
  return out;
}

RoomStateApplied apply_room_state(World& w, const std::vector<std::string>& entries) {
  RoomStateApplied r;
  // Every name is read before anything moves: a parent changed first would rename the rest.
  std::vector<std::pair<SceneObject*, std::vector<std::string_view>>> targets;
  for (const std::string& e : entries) {
    auto words = split(e);
    // Six words is the least an entry holds: name, active, tag, parent, position and rotation, for
    // an object without components.
    SceneObject* o = words.size() >= 6 ? resolve(w, unescape(words[0])) : nullptr;
    if (!o) {
      ++r.unresolved;
      continue;
    }
    targets.emplace_back(o, std::move(words));
  }
  for (auto& [o, words] : targets) {
    const std::string parent_name = unescape(words[3]);
    SceneObject* parent = resolve(w, parent_name);
    // "-" means no parent and detaches the object; a parent name that finds nothing is counted and
    // the object stays where it hangs.
    if (!parent && parent_name != "-") ++r.unresolved;
    else if (parent != o->parent()) o->set_parent(parent, false);
    size_t at = 4;
    Value pos, rot;
    value_of(w, words, at, pos, r.unresolved);
    value_of(w, words, at, rot, r.unresolved);
    // The pose is local to the parent, hence set after it. Where the entry holds n instead, the
    // current pose stays.
    if (auto* p = std::get_if<Vec3>(&pos)) o->set_local_position(*p);
    if (auto* q = std::get_if<Quat>(&rot)) o->set_local_rotation(*q);
    o->set_tag(unescape(words[2]));
    apply_components(w, *o, words, at, r.unresolved);
    // Comes last, so an object that turns active does so with its pose and fields in place.
    o->set_active(words[1] == "1");
    ++r.objects;
  }
  return r;
}

}  // namespace wy
