/*
 * Checks how scene JSON becomes a plan or a single error, with no world and no files involved. The
 * texts go straight to SceneReader, together with two small lookups that answer for layers and
 * templates. One test reads a full scene and follows its references as indices into the plan; a
 * table then feeds in one faulty text at a time and compares the error's file, object path and
 * message. The last test drives the reader by hand, in the order begin, step, take_plan.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene_reader.h"
#include "tests/platform/scene/probe.h"

namespace wy {
namespace {

SceneReader::Context context() {
  SceneReader::Context c;
  // A result of -1 means there is no such layer; the "unknown layer" case depends on it for
  // "Nowhere".
  c.layer = [](std::string_view n) { return n == "PlayerChar" ? 12 : n == "Default" ? 0 : -1; };
  // Any other name counts as a missing template, which the "dangling template" case uses.
  c.has_template = [](std::string_view n) { return n == "NetTemplates/PlayerManager"; };
  return c;
}

std::variant<ScenePlan, SceneError> read(const std::string& text) {
  test::register_probe_types();
  // The name is a label for errors; the text is passed in directly, so no such file has to exist.
  return SceneReader::read("scenes/t.json", text, context());
}

TEST(SceneReader, ReadsObjectsFieldsAndReferencesInSceneOrder) {
  auto r = read(R"({"objects": [
    {"id": 1, "name": "Car", "tag": "PVCAR", "layer": "PlayerChar", "position": [1, 2, 3],
     "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Probe", "fields": {
        "flag": true, "count": 7, "speed": 2, "label": "Коленвал", "offset": [1, 0, 0],
        "turn": [0, 0, 0, 1], "tint": [1, 0, 0], "target": "/Car/Wheel",
        "partner": {"object": "/Stand"}, "spawn": "NetTemplates/PlayerManager",
        "numbers": [1, 2, 3], "points": ["/Stand", null, {"scene": "/Elsewhere"}]}}],
     "children": [{"id": 2, "name": "Wheel", "active": false}]},
    {"id": 3, "name": "Stand", "components": [{"type": "Other"}, {"type": "Probe", "enabled": false}]}
  ]})");
  // The streamed part is evaluated only when the check fails, and then the variant does hold the
  // error.
  ASSERT_TRUE(std::holds_alternative<ScenePlan>(r)) << std::get<SceneError>(r).text();
  const ScenePlan& p = std::get<ScenePlan>(r);
  // The tree is flattened with a child after its parent: Car is 0, Wheel 1, Stand 2. Parents and
  // references below are given as these indices.
  ASSERT_EQ(p.objects.size(), 3u);
  EXPECT_EQ(p.objects[0].path, "/Car");
  EXPECT_EQ(p.objects[1].path, "/Car/Wheel");
  EXPECT_EQ(p.objects[1].parent, 0);
  EXPECT_FALSE(p.objects[1].active);
  EXPECT_EQ(p.objects[0].layer, 12);
  EXPECT_EQ(p.objects[0].tag, "PVCAR");
  // Scene data gives an object's rotation as three angles, while the Quat field "turn" takes four
  // numbers. The comparison is approximate because the angles are converted in floating point.
  EXPECT_TRUE(approx(p.objects[0].rotation, euler(0, 90, 0)));
  EXPECT_FALSE(p.objects[2].components[1].enabled);

  const auto& fields = p.objects[0].components[0].fields;
  auto field = [&](const std::string& n) -> const PlanValue& {
    for (const auto& f : fields)
      if (f.field->name == n) return f.value;
    // Throwing ends the test with this message; there is no value that a reference could be
    // returned to.
    throw std::runtime_error("no field " + n);
  };
  EXPECT_EQ(std::get<float>(field("speed").value), 2.0f);  // a whole number where a float is meant
  EXPECT_EQ(std::get<std::string>(field("label").value), "Коленвал");
  // Three numbers are enough for a colour; the fourth is filled in as 1.
  EXPECT_EQ(std::get<Color>(field("tint").value), Color(1, 0, 0, 1));
  EXPECT_EQ(field("target").kind, PlanValue::Kind::object);
  EXPECT_EQ(field("target").index, 1);
  // "partner" wants a Probe: the second component of Stand, not the Other before it.
  EXPECT_EQ(field("partner").kind, PlanValue::Kind::component);
  EXPECT_EQ(field("partner").index, 2);
  EXPECT_EQ(field("partner").slot, 1);
  EXPECT_EQ(std::get<TemplateRef>(field("spawn").value).resource, "NetTemplates/PlayerManager");
  const auto& points = field("points").items;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].index, 2);
  // A null in a list keeps its place, so the entries after it do not shift.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(points[1].value));
  // Nothing in this scene is called Elsewhere, yet the read succeeds: the {"scene": ...} form is
  // left to be looked up later, while a plain path to a missing object is an error.
  EXPECT_EQ(points[2].kind, PlanValue::Kind::world_object);
}

// One faulty text with the error it must give; what is shown only when the text is wrongly
// accepted.
struct BadCase {
  const char* what;
  const char* text;
  const char* path;     // expected object path in the error ("" for the file level)
  const char* message;  // expected part of the message
};

class SceneReaderRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneReaderRejects, WithOneErrorNamingFileAndObject) {
  const BadCase& c = GetParam();
  auto r = read(c.text);
  ASSERT_TRUE(std::holds_alternative<SceneError>(r)) << c.what;
  const SceneError& e = std::get<SceneError>(r);
  EXPECT_EQ(e.file, "scenes/t.json");
  EXPECT_EQ(e.path, c.path) << e.text();
  EXPECT_NE(e.message.find(c.message), std::string::npos) << e.text();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(e.text().rfind("scenes/t.json: ", 0), 0u);
}

// Neighbouring string literals are joined, so OBJ(R"({"name": "A"})") becomes {"objects":
// [{"name": "A"}]}. Commas inside the literals do not split the macro argument.
#define OBJ(body) "{\"objects\": [" body "]}"
// An object without a usable name is shown by its position from zero: a nameless second root is
// /[1], and a first root called "A/B" is /[0]. Faults in a component's fields add its type, as in
// "/A (Probe)", while an unknown type is reported on the object alone. Limits are tested from just
// outside where possible: layer 32 follows the last valid 31. The number 9999999999 exceeds the
// 32-bit maximum of 2147483647 and must be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneReaderRejects,
    ::testing::Values(
        BadCase{"malformed", "{\"objects\": [ {\"id\": 1, \"name\": \"A\",, } ]}", "", "malformed JSON at line 1"},
        BadCase{"not an object", "[1, 2]", "", "\"objects\" array"},
        BadCase{"unknown type", OBJ(R"({"id": 1, "name": "A", "children": [{"id": 2, "name": "B", "components": [{"type": "Nope"}]}]})"),
                "/A/B", "unknown component type \"Nope\""},
        BadCase{"unknown field", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"cont": 1}}]})"),
                "/A (Probe)", "unknown field \"cont\""},
        BadCase{"wrong type", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"count": "3"}}]})"),
                "/A (Probe)", "field \"count\": expected int, got string"},
        BadCase{"float for int", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"count": 2.5}}]})"),
                "/A (Probe)", "expected int"},
        BadCase{"int overflow", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"count": 9999999999}}]})"),
                "/A (Probe)", "expected int"},
        BadCase{"short vector", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"offset": [1, 2]}}]})"),
                "/A (Probe)", "expected vector3"},
        BadCase{"bad list item", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, "x"]}}]})"),
                "/A (Probe)", "field \"numbers[1]\""},
        BadCase{"dangling object", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"target": "/Gone"}}]})"),
                "/A (Probe)", "dangling reference: no object \"/Gone\""},
        BadCase{"dangling component", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"partner": {"object": "/B"}}}]}, {"id": 2, "name": "B", "components": [{"type": "Other"}]})"),
                "/A (Probe)", "/B has no Probe component"},
        BadCase{"component of the wrong type", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"partner": {"object": "/A", "type": "Other"}}}]})"),
                "/A (Probe)", "does not fit a reference to Probe"},
        BadCase{"dangling template", OBJ(R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"spawn": "NetTemplates/Nobody"}}]})"),
                "/A (Probe)", "no template \"NetTemplates/Nobody\""},
        BadCase{"duplicate id", OBJ(R"({"id": 1, "name": "A", "children": [{"id": 1, "name": "B"}]})"), "/A/B", "duplicate id 1"},
        BadCase{"missing id", OBJ(R"({"name": "A"})"), "/A", "needs an \"id\""},
        BadCase{"missing name", OBJ(R"({"id": 1, "name": "A"}, {"id": 2})"), "/[1]", "non-empty \"name\""},
        BadCase{"slash in name", OBJ(R"({"id": 1, "name": "A/B"})"), "/[0]", "contains '/'"},
        BadCase{"unknown key", OBJ(R"({"id": 1, "name": "A", "positon": [0, 0, 0]})"), "/A", "unknown key \"positon\""},
        BadCase{"unknown layer", OBJ(R"({"id": 1, "name": "A", "layer": "Nowhere"})"), "/A", "unknown layer name"},
        BadCase{"layer out of range", OBJ(R"({"id": 1, "name": "A", "layer": 32})"), "/A", "outside 0..31"}));
#undef OBJ

TEST(SceneReader, StepsThroughObjectsInPieces) {
  test::register_probe_types();
  std::string text = R"({"objects": [)";
  // Puts a comma before each object except the first. The ten share the name "O", which is allowed
  // among siblings; their ids, 0 to 9, have to differ.
  for (int i = 0; i < 10; ++i) text += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i) + R"(, "name": "O"})";
  text += "]}";
  SceneReader r("t.json", context());
  ASSERT_TRUE(r.begin(text));
  // begin takes in the text but handles no object yet, so the fraction is still zero.
  EXPECT_EQ(r.fraction(), 0.0f);
  ASSERT_TRUE(r.step(4));
  // Four of the ten objects are done, hence 0.4.
  EXPECT_FLOAT_EQ(r.fraction(), 0.4f);
  EXPECT_FALSE(r.finished());
  // Asking for more than the six that remain is allowed; the step stops at the end.
  ASSERT_TRUE(r.step(100));
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(r.take_plan().objects.size(), 10u);
}

}  // namespace
}  // namespace wy
