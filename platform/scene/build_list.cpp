/*
 * Reads the list of scenes and the optional layer names from JSON and answers lookups in it.
 * read() fetches the text and hands it to parse(), with the file's own folder as the scene folder.
 * parse() fills a local list and returns either that or the first error it meets. Each scene path
 * is checked twice, first as text and then as it resolves on disk.
 */
#include "platform/scene/build_list.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/core/data_file.h"
#include "platform/core/world.h"
#include "platform/scene/detail/json_value.h"

namespace wy {

using json = nlohmann::json;

// Drops the reason for a failure; BuildList::read() calls read_data_file() directly because it
// reports that reason.
std::optional<std::string> read_text_file(const std::filesystem::path& file) {
  std::string error;
  return read_data_file(file, error);
}

namespace {
// Scene files stay inside the scene folder: a relative path without "..".
bool safe_relative(const std::string& p) {
  // Backslashes are refused because some platforms take them as separators, which would hide a
  // \"..\" from the check below.
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  // Whole parts are compared, so \"a/../b\" is refused while \"a..b\" passes.
  for (const auto& part : std::filesystem::path(p))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace

// A name without ".." may still be a link to anywhere: what it resolves to must be inside too.
bool path_resolves_inside(const std::filesystem::path& folder, const std::filesystem::path& file,
                     std::filesystem::path& real) {
  std::error_code ec;
  // weakly_canonical() accepts a path whose last parts do not exist, so a listed scene file may
  // still be missing here. An empty folder, as a bare file name has for its parent, stands for the
  // current directory.
  auto root = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
  if (!ec) real = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  // Compared part by part, not as text: \"/game/scenes2/a\" starts with the letters of
  // \"/game/scenes\" but is not inside it. Something must also remain after the root, so the
  // folder itself does not count as inside.
  auto [in_root, in_real] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return in_root == root.end() && in_real != real.end();
}

std::variant<BuildList, SceneError> BuildList::parse(std::string_view text, const std::string& label,
                                                     const std::filesystem::path& folder) {
  auto fail = [&](std::string msg) { return SceneError{label, "", std::move(msg)}; };
  json doc;
  json_value::ParseFailure bad;
  if (!json_value::parse(text, doc, bad)) return fail(bad.describe(text));
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("expected an object with a \"scenes\" array");
  BuildList list;
  std::set<int> indices;
  std::set<std::string> names;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const json& e = doc["scenes"][i];
    std::string where = "scenes[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() ||
        !e.contains("name") || !e["name"].is_string() || !e.contains("file") || !e["file"].is_string())
      return fail(where + ": expected {\"index\": int, \"name\": string, \"file\": string}");
    SceneEntry s;
    // Read as 64 bits and checked before the cast, so 4294967297 is refused instead of turning
    // into 1.
    int64_t idx = e["index"].get<int64_t>();
    if (idx < 0 || idx > 1000000) return fail(where + ": index out of range");
    s.index = static_cast<int>(idx);
    s.name = e["name"].get<std::string>();
    std::string file = e["file"].get<std::string>();
    if (s.name.empty()) return fail(where + ": empty name");
    if (!safe_relative(file)) return fail(where + ": file \"" + file + "\" must be a relative path inside the scene folder");
    if (!indices.insert(s.index).second) return fail(where + ": duplicate index " + std::to_string(s.index));
    if (!names.insert(s.name).second) return fail(where + ": duplicate name \"" + s.name + "\"");
    // Joining a path that starts with '/' would drop the folder, so safe_relative() has to run
    // before this.
    s.file = folder / file;
    if (std::filesystem::path real; !path_resolves_inside(folder, s.file, real))
      return fail(where + ": file \"" + file + "\" resolves to " + real.string() + ", outside the scene folder");
    list.scenes_.push_back(std::move(s));
  }
  if (doc.contains("layers")) {
    const json& layers = doc["layers"];
    if (!layers.is_object()) return fail("\"layers\" must map layer names to numbers");
    std::set<int> used;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      if (!it.value().is_number_integer() || it.value().get<int64_t>() < 0 || it.value().get<int64_t>() > 31)
        return fail("layer \"" + it.key() + "\": expected a number from 0 to 31");
      int n = it.value().get<int>();
      if (it.key().empty()) return fail("a layer needs a name");
      if (!used.insert(n).second) return fail("layer " + std::to_string(n) + " is named twice");
      list.layers_.emplace_back(n, it.key());
    }
  }
  return list;
}

std::variant<BuildList, SceneError> BuildList::read(const std::filesystem::path& file) {
  std::string error;
  auto text = read_data_file(file, error);
  // The reason can be empty, so a general message stands in for it.
  if (!text) return SceneError{file.string(), "", error.empty() ? "cannot be read" : error};
  return parse(*text, file.string(), file.parent_path());
}

const SceneEntry* BuildList::by_index(int index) const {
  for (const auto& s : scenes_)
    if (s.index == index) return &s;
  return nullptr;
}

const SceneEntry* BuildList::by_name(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

// Digits are tried as an index first and then as a name, so a scene named \"7\" is found by \"7\"
// only when no scene has index 7. Fewer than 9 digits fit an int, and parse() allows no index
// longer than 7.
const SceneEntry* BuildList::find(std::string_view text) const {
  int index = 0;
  const char* end = text.data() + text.size();
  if (!text.empty() && text.size() < 9 && text.find_first_not_of("0123456789") == std::string_view::npos &&
      std::from_chars(text.data(), end, index).ptr == end)
    if (const SceneEntry* e = by_index(index)) return e;
  return by_name(text);
}

int BuildList::layer(std::string_view name) const {
  // Answered before the table, so the file cannot move this name to another number.
  if (name == "Default") return 0;
  for (const auto& [n, s] : layers_)
    if (s == name) return n;
  return -1;
}

// Sets only the listed layers; numbers the file does not mention are left alone.
void BuildList::apply_layers(World& w) const {
  for (const auto& [n, s] : layers_) w.set_layer_name(n, s);
}

}  // namespace wy
