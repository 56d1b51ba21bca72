/*
 * Turns the marked components of a world into JSON text and back. Saving and loading both start
 * from marked(), and an entry finds its component again by object path, type name and ordinal.
 * Saving encodes the save members and writes the text through Storage. Loading decodes the entries
 * into a plan and sets values only when the whole file has passed. The constructor also hooks
 * load() to the scene manager, for scenes built with an AutoSave that asks for it.
 */
#include "platform/save/save_store.h"

#include <algorithm>
#include <cmath>

#include "platform/app/storage.h"
#include "platform/core/world.h"
#include "platform/save/save_components.h"
#include "platform/scene/detail/json_value.h"
#include "platform/scene/scene_manager.h"

namespace wy {

using json = nlohmann::json;

namespace {
// Written into each file and compared by load(), which refuses a file with another tag or version.
constexpr const char* format_tag = "wrenchyard-save";
constexpr int format_version = 1;

struct Target {
  Component* component;
  int ordinal;  // among components of its type on its object
};

// Every component the marks cover, in world order.
std::vector<Target> marked(const World& w) {
  std::vector<Target> out;
  for (SaveMark* mark : w.find_components<SaveMark>(true)) {
    SceneObject& o = mark->object();
    for (const auto& c : o.components()) {
      if (c->destroyed() || !mark->covers(*c)) continue;
      // Counts the live components of the same type in front of this one: on an object with Lock,
      // Lamp, Lock, the second Lock gets 1. Loading counts through this same function, so the
      // numbers agree as long as the order on the object does.
      int ordinal = 0;
      for (const auto& d : o.components()) {
        if (d.get() == c.get()) break;
        if (!d->destroyed() && &d->type() == &c->type()) ++ordinal;
      }
      // Two marks on one object may cover the same component; it is listed once, so the file gets
      // one entry for it.
      bool seen = std::any_of(out.begin(), out.end(), [&](const Target& t) { return t.component == c.get(); });
      if (!seen) out.push_back({c.get(), ordinal});
    }
  }
  return out;
}

// JSON has no NaN or infinity; such a member is left out rather than written as null, which
// would make the next load refuse the whole file.
bool finite(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return std::isfinite(*f);
  if (auto* q = std::get_if<Quat>(&v)) return std::isfinite(q->x) && std::isfinite(q->y) && std::isfinite(q->z) && std::isfinite(q->w);
  // One bad part rules out the whole value: (1, NaN, 2) is not saved at all. The same goes for a
  // list with one bad element.
  if (auto* p = std::get_if<Vec3>(&v)) return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
  if (auto* c = std::get_if<Color>(&v)) return std::isfinite(c->r) && std::isfinite(c->g) && std::isfinite(c->b) && std::isfinite(c->a);
  if (auto* l = std::get_if<ValueList>(&v))
    return std::all_of(l->begin(), l->end(), [](const Value& e) { return finite(e); });
  return true;
}

// References are written as paths, since a pointer means nothing in a later run. One whose target
// is gone becomes null, which decode() reads back as unset.
json encode(const Value& v) {
  if (auto* o = std::get_if<ObjectRef>(&v)) return o->get() ? json(o->get()->path()) : json(nullptr);
  if (auto* c = std::get_if<ComponentRef>(&v)) {
    Component* t = c->get();
    if (!t) return nullptr;
    return json{{"object", t->object().path()}, {"type", t->type().name()}};
  }
  if (auto* r = std::get_if<TemplateRef>(&v)) return r->resource;
  if (auto* l = std::get_if<ValueList>(&v)) {
    json a = json::array();
    for (const auto& e : *l) a.push_back(encode(e));
    return a;
  }
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  return json_value::encode_plain(v);
}

// `kind` is passed apart from `f` because a list calls this again for each element with the
// element's kind, while `f` still supplies the type a component reference must have.
bool decode(const World& w, const json& j, FieldKind kind, const FieldInfo& f, Value& out, std::string& why) {
  if (json_value::is_plain(kind)) return json_value::decode_plain(j, kind, out, why);
  switch (kind) {
    case FieldKind::Object:
      if (j.is_null()) { out = ObjectRef(); return true; }
      if (!j.is_string()) break;
      // A path that leads nowhere gives an empty reference, not an error: the object may have left
      // the scene since the save.
      out = ObjectRef(w.find_path(j.get<std::string>()));
      return true;
    case FieldKind::Component: {
      if (j.is_null()) { out = ComponentRef(); return true; }
      if (!j.is_object() || !j.contains("object") || !j["object"].is_string() || !j.contains("type") ||
          !j["type"].is_string())
        break;
      const TypeInfo* type = TypeRegistry::instance().find(j["type"].get<std::string>());
      SceneObject* o = w.find_path(j["object"].get<std::string>());
      Component* c = nullptr;
      if (type && o)
        for (const auto& x : o->components())
          if (!x->destroyed() && type->matches(*x)) { c = x.get(); break; }
      // A component that no longer fits the field reads as unset, as a vanished one does.
      const TypeInfo* want = f.ref_type ? f.ref_type() : nullptr;
      if (c && want && !want->matches(*c)) c = nullptr;
      out = ComponentRef(c);
      return true;
    }
    case FieldKind::Template:
      if (j.is_null()) { out = TemplateRef{}; return true; }
      if (!j.is_string()) break;
      out = TemplateRef{j.get<std::string>()};
      return true;
    case FieldKind::List: {
      if (!j.is_array()) break;
      ValueList items;
      for (const auto& e : j) {
        Value item;
        if (!decode(w, e, f.element, f, item, why)) return false;
        items.push_back(std::move(item));
      }
      out = std::move(items);
      return true;
    }
    default: break;
  }
  // Reached by each `break` above, when the JSON has the wrong shape, and by kinds without a case
  // of their own.
  why = std::string("expected ") + to_string(kind) + ", got " + json_value::describe(j);
  return false;
}
// What a file would change, gathered before anything is applied.
struct Plan {
  struct Assign { Component* c; const FieldInfo* f; Value v; };
  std::vector<Assign> fields;
  std::vector<std::pair<Component*, bool>> enables;
};

// The members of one entry for `c`; false, with `why` naming the member, when one does not fit.
bool plan_members(const World& w, Component& c, const json& members, Plan& plan, std::string& why) {
  // Walks the members in the file, not the fields of the type, so a field the file leaves out gets
  // no assignment and keeps its present value.
  const TypeInfo& info = c.type();
  for (auto f = members.begin(); f != members.end(); ++f) {
    // For a type that does not save its enabled state, this key goes on to the field lookup like
    // any other name.
    if (info.saves_enabled() && f.key() == TypeInfo::kEnabledMember) {
      if (!f.value().is_boolean()) {
        why = "\"enabled\" is not a bool";
        return false;
      }
      plan.enables.push_back({&c, f.value().get<bool>()});
      continue;
    }
    const FieldInfo* field = info.field(f.key());
    // A field that exists but is not a save member is refused too, so a file can set only what a
    // save would write.
    if (!field || !field->saved) {
      why = "\"" + f.key() + "\" is not a save member";
      return false;
    }
    Value v;
    if (!decode(w, f.value(), field->kind, *field, v, why)) {
      why = "field \"" + f.key() + "\": " + why;
      return false;
    }
    plan.fields.push_back({&c, field, std::move(v)});
  }
  return true;
}
}  // namespace

SaveStore::SaveStore(World& w) : world_(w) {
  scenes_ = &w.get<SceneManager>();
  // Looks through the objects of the finished build for an AutoSave that wants loading. Several of
  // them still cause one load, as they share one file.
  listener_ = scenes_->add_built_listener([this](const SceneBuilt& b) {
    bool wanted = false;
    for (SceneObject* o : *b.objects)
      if (auto* a = o->get_component<AutoSave>(); a && a->load_on_start) wanted = true;
    if (!wanted) return;
    if (std::string why = condition_ ? condition_() : std::string(); !why.empty()) {
      world_.log().info("save file {} not loaded on start: {}", file_, why);
      return;
    }
    load();
  });
}

// The listener holds `this`, so it has to be removed before the store goes away.
SaveStore::~SaveStore() {
  if (scenes_) scenes_->remove_listener(listener_);
}

// Changes only the name: a file already written under the old one stays where it is.
void SaveStore::set_file_name(std::string name) {
  if (!Storage::valid_name(name)) {
    world_.log().error("save file: \"{}\" is not a file name; keeping \"{}\"", name, file_);
    return;
  }
  file_ = std::move(name);
}

std::string SaveStore::snapshot() const {
  json entries = json::array();
  for (const Target& t : marked(world_)) {
    Component& c = *t.component;
    SceneObject& o = c.object();
    std::string path = o.path();
    // Loading finds objects by path. With two siblings named \"Box\", the path of the second leads
    // to the first, and its values would land on the wrong object.
    if (world_.find_path(path) != &o) {
      world_.log().warn("save file: {} has a same-named sibling before it; not saved", c.describe_location());
      continue;
    }
    json fields = json::object();
    for (const auto& f : c.type().fields()) {
      if (!f.saved) continue;
      Value v = f.get(c);
      if (!finite(v)) {
        world_.log().warn("save file: {} field \"{}\" is not a finite number; not saved",
                          c.describe_location(), f.name);
        continue;
      }
      fields[f.name] = encode(v);
    }
    // Stored among the fields under a reserved key, which plan_members() checks before it looks up
    // fields.
    if (c.type().saves_enabled()) fields[TypeInfo::kEnabledMember] = c.enabled();
    entries.push_back({{"object", path}, {"type", c.type().name()}, {"n", t.ordinal}, {"fields", fields}});
  }
  json doc = {{"format", format_tag}, {"version", format_version}, {"entries", entries}};
  return doc.dump(1);
}

bool SaveStore::auto_save() {
  std::string text = snapshot();
  if (!world_.get<Storage>().write_atomic(file_, text)) return false;
  world_.log().info("save file {} written", file_);
  return true;
}

bool SaveStore::exists() const { return world_.get<Storage>().exists(file_); }

bool SaveStore::delete_file() {
  bool removed = world_.get<Storage>().remove(file_);
  if (removed) world_.log().info("save file {} deleted", file_);
  return removed;
}

bool SaveStore::load() {
  Storage& storage = world_.get<Storage>();
  std::string read_error;
  auto text = storage.read(file_, &read_error);
  // Everything is checked before anything is applied: a bad file changes nothing.
  auto reject = [&](const std::string& why) {
    // Moving the file away keeps the next auto_save() from overwriting what was in it.
    auto aside = storage.move_aside(file_);
    world_.log().warn("save file {} ignored: {}; kept as {}", file_, why, aside.value_or("(could not be moved)"));
    return false;
  };
  // No text with a reason is a file that could not be read, and is rejected. No text without a
  // reason is a missing file, which is normal before the first save.
  if (!text && !read_error.empty()) return reject(read_error);
  if (!text) {
    world_.log().info("no save file {}; scene values stay", file_);
    return false;
  }
  json doc;
  json_value::ParseFailure bad;
  if (!json_value::parse(*text, doc, bad)) return reject(bad.describe(*text));
  // The object test comes first because value() throws on anything else. A missing tag reads as
  // null and is refused like a wrong one.
  if (!doc.is_object() || doc.value("format", json()) != format_tag) return reject("not a save file");
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() != format_version)
    return reject("unsupported version");
  if (!doc.contains("entries") || !doc["entries"].is_array()) return reject("no entries");

  // Listed once for all entries. The plan keeps these component pointers until it has been
  // applied, so nothing in between may destroy a component.
  std::vector<Target> targets = marked(world_);
  Plan plan;
  size_t skipped = 0;
  for (size_t i = 0; i < doc["entries"].size(); ++i) {
    const json& e = doc["entries"][i];
    std::string at = "entry " + std::to_string(i);
    if (!e.is_object() || !e.contains("object") || !e["object"].is_string() || !e.contains("type") ||
        !e["type"].is_string() || !e.contains("fields") || !e["fields"].is_object())
      return reject(at + ": expected object, type and fields");
    // A missing or non-integer \"n\" counts as 0, the first component of the type on its object.
    int n = e.contains("n") && e["n"].is_number_integer() ? e["n"].get<int>() : 0;
    const std::string& path = e["object"].get_ref<const std::string&>();
    const std::string& type = e["type"].get_ref<const std::string&>();
    SceneObject* o = world_.find_path(path);
    // An entry with type \"Lock\" and n 1 fits only the second live Lock of that object, and only
    // if a mark covers it.
    auto it = std::find_if(targets.begin(), targets.end(), [&](const Target& t) {
      return &t.component->object() == o && t.component->type().name() == type && t.ordinal == n;
    });
    // Skipped before its members are looked at, so they cannot make the file fail.
    if (!o || it == targets.end()) {
      ++skipped;  // the scene no longer has (or no longer marks) it
      continue;
    }
    std::string why;
    if (!plan_members(world_, *it->component, e["fields"], plan, why))
      return reject(at + " (" + type + " at " + path + "): " + why);
  }
  // From here on the world changes. A field that refuses its value is logged and the rest still go
  // in; the load counts as done.
  for (auto& a : plan.fields)
    if (!a.f->set(*a.c, a.v))
      world_.log().warn("save file: field \"{}\" of {} did not take its value", a.f->name, a.c->describe_location());
  // Enabled states come last, so the loaded fields are already in place when a component is
  // switched on or off.
  for (auto& [c, on] : plan.enables) c->set_enabled(on);
  if (skipped) world_.log().info("save file {}: {} entries name components this scene does not mark", file_, skipped);
  world_.log().info("save file {} loaded", file_);
  return true;
}

}  // namespace wy
