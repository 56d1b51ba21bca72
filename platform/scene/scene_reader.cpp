/*
 * Turns the JSON text of a scene or template into a ScenePlan in two passes. The first parses the
 * text and walks the object tree, recording names, ids, parents and paths; the second goes over
 * the same objects in plan order and decodes their settings, components and fields. Because the
 * path table is complete before a field is decoded, a reference may point at an object further
 * down the file. The first error is kept and blocks further steps. Callers run begin, then step
 * until finished, then take_plan; read does this in one call.
 */
#include "platform/scene/scene_reader.h"

#include <map>
#include <set>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/data_file.h"
#include "platform/scene/detail/json_value.h"

namespace wy {

using json = nlohmann::json;

namespace {
// Roots have depth 0, so an object at depth 256 is accepted and its child at 257 is refused. The
// cap bounds the recursion in lay_out.
constexpr int max_depth = 256;

// A key outside this set is an error, so a misspelt "postion" is reported instead of silently
// leaving the object at its default position.
const std::set<std::string, std::less<>> object_keys = {
    "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
const std::set<std::string, std::less<>> component_keys = {"type", "enabled", "fields"};

}  // namespace

struct SceneReader::Impl {
  std::string file;
  Context ctx;
  json doc;
  // These point into doc and share their indexes with plan.objects, so doc must not change while
  // they are in use.
  std::vector<const json*> nodes;  // per plan object
  ScenePlan plan;
  std::unordered_map<std::string, int> by_path;
  // Index of the first object not yet checked; after a failed check it stays on the object at
  // fault.
  size_t next = 0;
  bool begun = false;
  std::optional<SceneError> error;
  std::map<std::pair<const TypeInfo*, const TypeInfo*>, bool> is_a_cache;

  // Keeps the first error and ignores later ones. The constant false result lets callers report
  // and stop in one return statement.
  bool fail(const std::string& path, std::string msg) {
    if (!error) error = SceneError{file, path, std::move(msg)};
    return false;
  }

  // True when components of type `derived` are also `base` (same type or a subclass).
  bool is_a(const TypeInfo* derived, const TypeInfo* base) {
    if (derived == base || base == nullptr) return true;
    auto key = std::make_pair(derived, base);
    auto it = is_a_cache.find(key);
    if (it != is_a_cache.end()) return it->second;
    // The answer comes from testing a throwaway instance against `base`, so it is cached to create
    // at most one per pair of types. If no instance can be made, the answer is false.
    auto probe = derived->create();
    bool r = probe && base->matches(*probe);
    is_a_cache.emplace(key, r);
    return r;
  }

  // Appends the object before recursing into its children, so a parent's index is lower than
  // theirs. Root A with child B, followed by root C, gives indexes 0, 1, 2 and parents -1, 0, -1.
  bool lay_out(const json& j, int parent, const std::string& parent_path, size_t pos, int depth,
               std::set<int64_t>& ids) {
    // Stands in for the path until the name is known to be valid: a nameless third child of
    // "/Root" is reported as "/Root/[2]".
    std::string fallback = parent_path + "/[" + std::to_string(pos) + "]";
    if (depth > max_depth) return fail(fallback, "objects nested too deep");
    if (!j.is_object()) return fail(fallback, "expected an object, got " + json_value::describe(j));
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
      return fail(fallback, "every object needs a non-empty \"name\" string");
    const std::string& n = name->get_ref<const std::string&>();
    // Paths join names with '/', so an object named "a/b" would be indistinguishable from a child
    // b of a.
    if (n.find('/') != std::string::npos) return fail(fallback, "object name \"" + n + "\" contains '/'");
    PlanObject o;
    o.name = n;
    o.parent = parent;
    o.path = parent_path + "/" + n;
    auto id = j.find("id");
    // The range is tested in 64 bits before narrowing to int, so 2147483648 is refused rather than
    // wrapped.
    if (id == j.end() || !id->is_number_integer() || id->get<int64_t>() < 0 ||
        id->get<int64_t>() > std::numeric_limits<int>::max())
      return fail(o.path, "every object needs an \"id\": a whole number from 0");
    // One set serves the whole file, so a clash between objects under different roots is caught
    // too.
    if (!ids.insert(id->get<int64_t>()).second)
      return fail(o.path, "duplicate id " + std::to_string(id->get<int64_t>()));
    o.id = id->get<int>();
    int index = static_cast<int>(plan.objects.size());
    by_path.emplace(o.path, index);  // the first of same-named siblings answers the path
    // A copy is needed: `o` is moved from on the next line, and a reference to the stored path
    // would dangle once the vector grows during the recursion.
    std::string path = o.path;
    plan.objects.push_back(std::move(o));
    nodes.push_back(&j);
    if (auto kids = j.find("children"); kids != j.end()) {
      if (!kids->is_array()) return fail(path, "\"children\" must be an array");
      for (size_t i = 0; i < kids->size(); ++i)
        if (!lay_out((*kids)[i], index, path, i, depth + 1, ids)) return false;
    }
    return true;
  }

  bool begin(std::string_view text) {
    begun = true;
    // Tested before parsing, so an oversized file costs no parse. The shift turns bytes into MiB
    // for the message: 2097152 >> 20 is 2.
    if (text.size() > max_data_file_bytes)
      return fail("", "larger than " + std::to_string(max_data_file_bytes >> 20) + " MiB, the limit for data files");
    json_value::ParseFailure bad;
    if (!json_value::parse(text, doc, bad))
      return fail("", bad.describe(text));
    if (!doc.is_object()) return fail("", "expected an object with an \"objects\" array");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) return fail("", "expected an \"objects\" array");
    if (ctx.single_root && objs->size() != 1) return fail("", "a template holds exactly one root object");
    std::set<int64_t> ids;
    for (size_t i = 0; i < objs->size(); ++i)
      if (!lay_out((*objs)[i], -1, "", i, 0, ids)) return false;
    return true;
  }

  // Looks a path up exactly as written, leading slash included. `from` is the place holding the
  // reference, so the message points there and not at the absent target. On failure `ok` is false
  // and the index is -1.
  int target(const std::string& from, const json& p, const char* what, bool& ok) {
    ok = false;
    if (!p.is_string()) {
      fail(from, std::string(what) + " must be an object path string");
      return -1;
    }
    auto it = by_path.find(p.get<std::string>());
    if (it == by_path.end()) {
      fail(from, "dangling reference: no object \"" + p.get<std::string>() + "\" in this file");
      return -1;
    }
    ok = true;
    return it->second;
  }

  // A written type may narrow the field's own type but not leave it. Without one the field's type
  // is returned, which can be null; `ok` is still true then, and the caller has to reject it.
  const TypeInfo* ref_type_of(const std::string& from, const json& j, const TypeInfo* want, bool& ok) {
    ok = true;
    auto t = j.find("type");
    if (t == j.end()) return want;
    if (!t->is_string()) { ok = fail(from, "\"type\" must be a string"); return nullptr; }
    const TypeInfo* named = TypeRegistry::instance().find(t->get<std::string>());
    if (!named) { ok = fail(from, "unknown component type \"" + t->get<std::string>() + "\""); return nullptr; }
    if (!is_a(named, want)) {
      ok = fail(from, "component type \"" + named->name() + "\" does not fit a reference to " + want->name());
      return nullptr;
    }
    return named;
  }

  // A field of any shape: lists item by item, records key by key, the rest by `decode`.
  bool decode_field(const std::string& at, const std::string& field, const json& j, const FieldShape& shape,
                    PlanValue& out) {
    if (shape.kind != FieldKind::List) return decode(at, field, j, shape.kind, shape, out);
    if (!j.is_array()) return fail(at, "field \"" + field + "\": expected a list, got " + json_value::describe(j));
    out.kind = PlanValue::Kind::list;
    for (size_t e = 0; e < j.size(); ++e) {
      PlanValue item;
      // The list's own shape is passed along with the element kind, since it also holds the enum
      // names, reference type or record of the elements. An error in the third item of "points"
      // names "points[2]".
      if (!decode(at, field + "[" + std::to_string(e) + "]", j[e], shape.element, shape, item)) return false;
      out.items.push_back(std::move(item));
    }
    return true;
  }

  // A record is a JSON object of its fields; the ones left out keep the record's defaults.
  bool decode_record(const std::string& at, const std::string& field, const json& j, const RecordInfo& rec,
                     PlanValue& out) {
    if (!j.is_object())
      return fail(at, "field \"" + field + "\": expected a " + rec.name() + " object, got " + json_value::describe(j));
    out.kind = PlanValue::Kind::list;
    // Items are placed by the record's field index, not by the order of the keys. For fields a, b,
    // c the input {"c": 5} gives the default of a, the default of b, then 5.
    out.items.assign(rec.fields().size(), PlanValue{});
    for (size_t i = 0; i < rec.fields().size(); ++i) out.items[i].value = rec.defaults()[i];
    for (auto it = j.begin(); it != j.end(); ++it) {
      int i = rec.index_of(it.key());
      if (i < 0) return fail(at, "field \"" + field + "\": unknown key \"" + it.key() + "\" in a " + rec.name());
      const RecordFieldInfo& f = rec.fields()[static_cast<size_t>(i)];
      if (!decode_field(at, field + "." + f.name, it.value(), f, out.items[static_cast<size_t>(i)])) return false;
    }
    return true;
  }

  // An enumeration is written by member name or by number.
  bool decode_enum(const std::string& at, const std::string& field, const json& j, const FieldShape& shape,
                   PlanValue& out) {
    // Negative means no match. With three names the numbers 0 to 2 pass, while 3 falls through to
    // the error that lists the choices.
    int v = -1;
    if (j.is_string()) v = shape.enum_value(j.get<std::string>());
    else if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < int64_t(shape.enum_names.size()))
      v = j.get<int>();
    if (v >= 0) {
      out.value = v;
      return true;
    }
    std::string names;
    for (const char* n : shape.enum_names) names += (names.empty() ? "" : ", ") + std::string(n);
    return fail(at, "field \"" + field + "\": expected one of " + names + " or its number 0.." +
                        std::to_string(shape.enum_names.size() - 1) + ", got " + json_value::describe(j));
  }

  // `kind` is separate from shape.kind because a list item is decoded by its element kind. A null
  // object or component reference succeeds without touching `out`.
  bool decode(const std::string& at, const std::string& field, const json& j, FieldKind kind,
              const FieldShape& shape, PlanValue& out) {
    auto bad = [&](const std::string& why) { return fail(at, "field \"" + field + "\": " + why); };
    const TypeInfo* ref_type = shape.ref_type ? shape.ref_type() : nullptr;
    std::string why;
    // Has to come before the plain values, so that an Int field with member names can be written
    // by name.
    if (kind == FieldKind::Int && !shape.enum_names.empty()) return decode_enum(at, field, j, shape, out);
    if (kind == FieldKind::Record) {
      if (!shape.record) return bad("a record field without its record type");
      return decode_record(at, field, j, *shape.record(), out);
    }
    if (json_value::is_plain(kind)) {
      if (!json_value::decode_plain(j, kind, out.value, why)) return bad(why);
      return true;
    }
    switch (kind) {
      case FieldKind::Object: {
        if (j.is_null()) return true;
        if (j.is_string()) {
          bool ok;
          out.index = target(at, j, "an object reference", ok);
          out.kind = PlanValue::Kind::object;
          return ok;
        }
        // The path is stored unchecked, because it names an object of the world the plan is built
        // into, which is not known while reading.
        if (j.is_object() && j.size() == 1 && j.contains("scene") && j["scene"].is_string()) {
          out.kind = PlanValue::Kind::world_object;
          out.path = j["scene"].get<std::string>();
          return true;
        }
        return bad("expected an object path, {\"scene\": path} or null, got " + json_value::describe(j));
      }
      case FieldKind::Component: {
        if (j.is_null()) return true;
        if (!j.is_object() || !(j.contains("object") || j.contains("scene")))
          return bad("expected {\"object\": path, \"type\": name}, {\"scene\": path, \"type\": name} or null");
        for (auto it = j.begin(); it != j.end(); ++it)
          if (it.key() != "object" && it.key() != "scene" && it.key() != "type")
            return bad("unknown key \"" + it.key() + "\" in a component reference");
        bool ok;
        const TypeInfo* want = ref_type_of(at, j, ref_type, ok);
        if (!ok) return false;
        if (!want) return bad("a component reference needs a \"type\"");
        out.type = want;
        if (j.contains("scene")) {
          if (!j["scene"].is_string()) return bad("\"scene\" must be an object path string");
          out.kind = PlanValue::Kind::world_component;
          out.path = j["scene"].get<std::string>();
          return true;
        }
        int t = target(at, j["object"], "\"object\"", ok);
        if (!ok) return false;
        // Reads the target's raw JSON, not its plan entry: objects are checked in order, so a
        // target further down, or this object itself, may not have its plan components yet.
        const json& node = *nodes[t];
        auto comps = node.find("components");
        if (comps != node.end() && comps->is_array()) {
          for (size_t s = 0; s < comps->size(); ++s) {
            const json& c = (*comps)[s];
            // Malformed entries are passed over here; check_object rejects them when the target
            // has its own turn.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const TypeInfo* have = TypeRegistry::instance().find(c["type"].get<std::string>());
            if (have && is_a(have, want)) {
              out.kind = PlanValue::Kind::component;
              out.index = t;
              // The JSON position can serve as the slot because check_object adds one
              // PlanComponent per array entry, in the same order. The first fitting component
              // wins.
              out.slot = static_cast<int>(s);
              return true;
            }
          }
        }
        return bad("dangling reference: " + plan.objects[t].path + " has no " + want->name() + " component");
      }
      case FieldKind::Template: {
        if (j.is_null()) { out.value = TemplateRef{}; return true; }
        if (!j.is_string()) return bad("expected a template resource name, got " + json_value::describe(j));
        std::string name = j.get<std::string>();
        // An empty name skips the lookup and is accepted. With no has_template callback, a
        // non-empty name is refused.
        if (!name.empty() && !(ctx.has_template && ctx.has_template(name)))
          return bad("dangling reference: no template \"" + name + "\"");
        out.value = TemplateRef{name};
        return true;
      }
      default: return bad("unsupported field kind");
    }
  }

  // Keys left out keep the PlanObject defaults. The references to the object and its path stay
  // valid because plan.objects no longer grows once begin has returned.
  bool check_object(size_t i) {
    const json& j = *nodes[i];
    PlanObject& o = plan.objects[i];
    const std::string& at = o.path;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!object_keys.count(it.key())) return fail(at, "unknown key \"" + it.key() + "\"");
    std::string why;
    Value v;
    if (auto t = j.find("tag"); t != j.end()) {
      if (!t->is_string() || t->get_ref<const std::string&>().empty()) return fail(at, "\"tag\" must be a non-empty string");
      o.tag = t->get<std::string>();
    }
    if (auto l = j.find("layer"); l != j.end()) {
      if (l->is_number_integer()) {
        auto n = l->get<int64_t>();
        if (n < 0 || n > 31) return fail(at, "layer " + std::to_string(n) + " is outside 0..31");
        o.layer = static_cast<int>(n);
      } else if (l->is_string()) {
        // Without a layer callback a name counts as unknown, so only numeric layers can be read.
        int n = ctx.layer ? ctx.layer(l->get<std::string>()) : -1;
        if (n < 0) return fail(at, "unknown layer name \"" + l->get<std::string>() + "\"");
        o.layer = n;
      } else {
        return fail(at, "\"layer\" must be a number or a layer name");
      }
    }
    if (auto a = j.find("active"); a != j.end()) {
      if (!a->is_boolean()) return fail(at, "\"active\" must be true or false");
      o.active = a->get<bool>();
    }
    if (auto p = j.find("position"); p != j.end()) {
      if (!json_value::decode_plain(*p, FieldKind::Vec3, v, why)) return fail(at, "\"position\": " + why);
      o.position = std::get<Vec3>(v);
    }
    if (auto r = j.find("rotation"); r != j.end()) {
      if (!json_value::decode_plain(*r, FieldKind::Quat, v, why)) return fail(at, "\"rotation\": " + why);
      o.rotation = std::get<Quat>(v);
    }
    if (auto s = j.find("scale"); s != j.end()) {
      if (!json_value::decode_plain(*s, FieldKind::Vec3, v, why)) return fail(at, "\"scale\": " + why);
      o.scale = std::get<Vec3>(v);
    }
    auto comps = j.find("components");
    if (comps == j.end()) return true;
    if (!comps->is_array()) return fail(at, "\"components\" must be an array");
    for (size_t k = 0; k < comps->size(); ++k) {
      const json& c = (*comps)[k];
      std::string slot = "component " + std::to_string(k);
      if (!c.is_object()) return fail(at, slot + ": expected an object");
      for (auto it = c.begin(); it != c.end(); ++it)
        if (!component_keys.count(it.key())) return fail(at, slot + ": unknown key \"" + it.key() + "\"");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) return fail(at, slot + ": needs a \"type\" string");
      PlanComponent pc;
      pc.type = TypeRegistry::instance().find(type->get<std::string>());
      if (!pc.type) return fail(at, "unknown component type \"" + type->get<std::string>() + "\"");
      // Errors inside a component carry its type as well, as in "/Root/Door (Button)".
      std::string cat = at + " (" + pc.type->name() + ")";
      if (auto e = c.find("enabled"); e != c.end()) {
        if (!e->is_boolean()) return fail(cat, "\"enabled\" must be true or false");
        pc.enabled = e->get<bool>();
      }
      if (auto fields = c.find("fields"); fields != c.end()) {
        if (!fields->is_object()) return fail(cat, "\"fields\" must be an object");
        // The JSON library's default object type keeps its keys sorted, so fields enter the plan
        // in alphabetical order, not in the order written. Fields left out get no entry.
        for (auto it = fields->begin(); it != fields->end(); ++it) {
          const FieldInfo* f = pc.type->field(it.key());
          if (!f) return fail(cat, "unknown field \"" + it.key() + "\"");
          PlanField pf;
          pf.field = f;
          if (!decode_field(cat, f->name, it.value(), *f, pf.value)) return false;
          pc.fields.push_back(std::move(pf));
        }
      }
      o.components.push_back(std::move(pc));
    }
    return true;
  }
};

SceneReader::SceneReader(std::string file, Context ctx) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->ctx = std::move(ctx);
  impl_->plan.file = impl_->file;
}

// Defined here because deleting Impl through the unique_ptr needs the complete type.
SceneReader::~SceneReader() = default;

bool SceneReader::begin(std::string_view text) { return impl_->begin(text); }

// True means no error so far, not that the work is done. With 1200 objects and a limit of 500,
// successive calls bring `next` to 500, 1000 and 1200; a limit of 0 makes no progress.
bool SceneReader::step(size_t max_objects) {
  if (impl_->error || !impl_->begun) return false;
  for (size_t n = 0; n < max_objects && impl_->next < impl_->nodes.size(); ++n, ++impl_->next)
    if (!impl_->check_object(impl_->next)) return false;
  return true;
}

bool SceneReader::finished() const {
  return impl_->begun && !impl_->error && impl_->next >= impl_->nodes.size();
}

float SceneReader::fraction() const {
  // Avoids dividing by zero: a scene without objects counts as fully checked as soon as it has
  // begun.
  if (impl_->nodes.empty()) return impl_->begun ? 1.0f : 0.0f;
  return static_cast<float>(impl_->next) / static_cast<float>(impl_->nodes.size());
}

size_t SceneReader::object_count() const { return impl_->nodes.size(); }
const std::optional<SceneError>& SceneReader::error() const { return impl_->error; }

// Call it once, after finished(): the plan is moved out, and objects not yet checked would hold
// only what lay_out gave them. The node pointers go first because they point into the document
// dropped next.
ScenePlan SceneReader::take_plan() {
  impl_->nodes.clear();
  impl_->doc = json();
  return std::move(impl_->plan);
}

std::variant<ScenePlan, SceneError> SceneReader::read(std::string file, std::string_view text, Context ctx) {
  SceneReader r(std::move(file), std::move(ctx));
  // Reading the error is valid here because each false result from begin or step goes through
  // fail(), which sets it.
  if (!r.begin(text) || !r.step(SIZE_MAX)) return *r.error();
  return r.take_plan();
}

}  // namespace wy
