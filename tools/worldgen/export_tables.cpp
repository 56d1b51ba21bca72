// Writes the part table as the world generator reads it (JSON, to the file named), so the
// generator's loose parts cannot drift from the game's: the rows in table order, how each part
// is found, what its claim and drop do to its collider, and where it is fitted.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "shared/fit_table.h"
#include "shared/part_table.h"

namespace {

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* name_of(game::ClaimCollider c) {
  switch (c) {
    case game::ClaimCollider::mesh_disabled: return "mesh_disabled";
    case game::ClaimCollider::untouched: return "untouched";
    case game::ClaimCollider::box_disabled: return "box_disabled";
  }
  return "?";
}

const char* name_of(game::FitSite s) {
  switch (s) {
    case game::FitSite::car: return "car";
    case game::FitSite::slot: return "slot";
    case game::FitSite::stand: return "stand";
  }
  return "?";
}

const char* kind_of(const game::Match& m) { return m.test == game::TestKind::tag ? "tag" : "name"; }

const char* name_of(game::DropCollider c) {
  switch (c) {
    case game::DropCollider::mesh: return "mesh";
    case game::DropCollider::box: return "box";
    case game::DropCollider::none: return "none";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
    return 2;
  }
  std::string out = "{\"parts\": [\n";
  for (std::size_t i = 0; i < game::kPartTable.size(); ++i) {
    const game::PartRow& r = game::kPartTable[i];
    const auto& claim = game::claim_row(r.claim);
    const auto& drop = game::drop_variant_row(r.drop);
    const game::FitPoint& fit = game::fit_row(r.part).point;
    out += "  {\"field\": " + quoted(r.field) +
           ", \"found_by\": " + quoted(kind_of(r.found_by)) +
           ", \"text\": " + quoted(r.found_by.text) + ", \"claim\": " + quoted(claim.name) +
           ", \"claim_collider\": " + quoted(name_of(claim.collider)) +
           ", \"drop_enables\": " + quoted(name_of(drop.enable)) + ", \"fit_site\": " + quoted(name_of(fit.site)) +
           ", \"fit_found_by\": " + quoted(kind_of(fit.match)) + ", \"fit_text\": " + quoted(fit.match.text) + "}" +
           (i + 1 < game::kPartTable.size() ? ",\n" : "\n");
  }
  out += "]}\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
