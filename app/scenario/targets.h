#pragma once
// What script commands point at: `#tag`, a name, a path `/a/b`, `:Component` (the first
// object carrying it), `@player` (the client's own player object) or `@playerN` (client N's
// player as this client sees it), either followed by `/a/b` for an object below it; and what
// checks read of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wy::scenario {

struct Target {
  enum class Kind { tag, name, path, component, player };
  Kind kind = Kind::name;
  std::string key;  // tag, name, path or component type; for players, the path below it or empty
  int player = 0;   // for players: the client number, 0 for the client's own
  std::string text; // as written
};

// False with `error` for an empty or malformed target.
bool parse_target(std::string_view text, Target& out, std::string& error);

// `TARGET.property` or `TARGET:Component.field`, where a list field may be followed by `[i]`
// (one element) or `.count` (its length), and a record by `.member` (as deep as records go).
struct Subject {
  enum class Prop {
    exists, active, active_in_hierarchy, tag, name, layer, parent, position, rotation, local_position,
    local_rotation, text, reachable, field,
    component_exists,  // TARGET:Component.exists
    anim,              // TARGET.anim.NAME: a parameter of its animation controller (in `field`)
    owner,             // TARGET.owner: the actor owning its network view
    scale,             // TARGET.scale: its local scale
    material,          // TARGET.material[i].name|color|emission|texture: index, then members[0]
  };
  Target target;
  Prop prop = Prop::exists;
  std::string component;  // for fields
  std::string field;
  int index = -1;      // `field[i]`: the element; -1: the field itself
  bool count = false;  // `field.count`: the list's length
  std::vector<std::string> members;  // `field.a.b`, `field[i].a`: members of records, outermost first
};

bool parse_subject(std::string_view text, Subject& out, std::string& error);
// `TARGET:Component.field` only (what `set` writes).
bool parse_field_subject(std::string_view text, Subject& out, std::string& error);

}  // namespace wy::scenario
