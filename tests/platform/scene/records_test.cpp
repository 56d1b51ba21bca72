// Records and enumerations in declared fields: read from scene data as JSON objects and member
// names, rejected with the file and path, and cloned with their references remapped.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_reader.h"

namespace wy {
namespace {

enum class Side { Left, Right, Middle };
// Indexed by the enumerator's number, so the order must follow Side: "Right" sits at 1, and
// enum_value("Right") gives 1.
constexpr std::array<const char*, 3> side_names{"Left", "Right", "Middle"};
// The parameter is unnamed because only its type matters: it picks this overload for Side.
std::span<const char* const> wy_enum_names(Side) { return side_names; }

class Mark : public Component {
  WY_COMPONENT(Mark)
 public:
  static void describe(TypeBuilder<Mark>&) {}
};

// Mixes an enumeration, an object reference, a component reference, a number and a list of
// references, so cloning has to remap references at several depths.
struct Leg {
  WY_RECORD(Leg)
  static void describe(RecordBuilder<Leg>& r) {
    r.field("side", &Leg::side);
    r.field("foot", &Leg::foot);
    r.field("mark", &Leg::mark);
    r.field("length", &Leg::length);
    r.field("toes", &Leg::toes);
  }
  Side side = Side::Left;
  ObjectRef foot;
  Ref<Mark> mark;
  float length = 0.5f;
  std::vector<ObjectRef> toes;
};

struct Frame {
  WY_RECORD(Frame)
  static void describe(RecordBuilder<Frame>& r) {
    r.field("name", &Frame::name);
    r.field("spine", &Frame::spine);
  }
  // Stays "frame" when the data gives a frame object without this key.
  std::string name = "frame";
  Leg spine;
};

class Walker : public Component {
  WY_COMPONENT(Walker)
 public:
  static void describe(TypeBuilder<Walker>& t) {
    t.field("legs", &Walker::legs);
    t.field("frame", &Walker::frame);
    t.field("facing", &Walker::facing);
  }
  std::vector<Leg> legs;
  Frame frame;
  // Middle is number 2, not the zero value, so a refused set that still wrote Left would show.
  Side facing = Side::Middle;
};

void register_types() {
  TypeRegistry::instance().add<Mark>();
  TypeRegistry::instance().add<Walker>();
}

// Wraps the given fields in a scene whose root W carries the Walker and has two children, FootL
// and FootR, each with a Mark. Paths such as "/W/FootL" in the fields therefore resolve. Types are
// registered first because the reader looks up Walker and Mark by name.
std::variant<ScenePlan, SceneError> read(const std::string& walker_fields) {
  register_types();
  const std::string text = R"({"objects": [{"id": 1, "name": "W", "components": [{"type": "Walker", "fields": )" +
                           walker_fields + R"(}], "children": [
      {"id": 2, "name": "FootL", "components": [{"type": "Mark"}]},
      {"id": 3, "name": "FootR", "components": [{"type": "Mark"}]}]}]})";
  // The lookups in the context stay unset, since this scene names no layer and no template. The
  // file name is just a label that comes back in errors.
  return SceneReader::read("scenes/w.json", text, {});
}

// The frame leaves out its name and the first leg its length, so their defaults must survive. One
// side is given as the number 2, the others by name.
const char* good = R"({"facing": "Right", "frame": {"spine": {"side": 2, "foot": "/W/FootL"}},
  "legs": [{"side": "Left", "foot": "/W/FootL", "mark": {"object": "/W/FootL"}, "toes": ["/W/FootR"]},
           {"side": "Right", "foot": "/W/FootR", "mark": {"object": "/W/FootR"}, "length": 0.75}]})";

TEST(Records, LoadFromObjectsWithDefaultsForLeftOutKeysAndCloneWithTheirOwnReferences) {
  auto r = read(good);
  ASSERT_TRUE(std::holds_alternative<ScenePlan>(r)) << std::get<SceneError>(r).text();
  World w;
  // Objects come back in scene order: W at 0, FootL at 1, FootR at 2.
  auto objs = build_plan(w, std::get<ScenePlan>(r));
  auto& walker = *objs[0]->get_component<Walker>();
  SceneObject* foot_l = objs[1];
  SceneObject* foot_r = objs[2];
  EXPECT_EQ(walker.facing, Side::Right);
  ASSERT_EQ(walker.legs.size(), 2u);
  EXPECT_EQ(walker.legs[0].side, Side::Left);
  EXPECT_EQ(walker.legs[0].foot.get(), foot_l);
  EXPECT_EQ(walker.legs[0].mark.get(), foot_l->get_component<Mark>());
  EXPECT_FLOAT_EQ(walker.legs[0].length, 0.5f);  // left out: the record's default
  ASSERT_EQ(walker.legs[0].toes.size(), 1u);
  EXPECT_EQ(walker.legs[0].toes[0].get(), foot_r);
  EXPECT_FLOAT_EQ(walker.legs[1].length, 0.75f);
  EXPECT_EQ(walker.frame.name, "frame");
  EXPECT_EQ(walker.frame.spine.side, Side::Middle);  // by number
  EXPECT_EQ(walker.frame.spine.foot.get(), foot_l);

  // References that point inside the cloned tree must lead to the copy's own children, also those
  // held in a record, in a record within a record, and in a list within a record.
  SceneObject& copy = w.clone(*objs[0]);
  auto& cw = *copy.get_component<Walker>();
  SceneObject* copy_l = copy.find_child("FootL");
  SceneObject* copy_r = copy.find_child("FootR");
  ASSERT_EQ(cw.legs.size(), 2u);
  EXPECT_EQ(cw.legs[0].foot.get(), copy_l);
  EXPECT_EQ(cw.legs[0].mark.get(), copy_l->get_component<Mark>());
  EXPECT_EQ(cw.legs[0].toes[0].get(), copy_r);
  EXPECT_EQ(cw.legs[1].mark.get(), copy_r->get_component<Mark>());
  EXPECT_EQ(cw.frame.spine.foot.get(), copy_l);
  EXPECT_FLOAT_EQ(cw.legs[1].length, 0.75f);
  // The source keeps its own.
  EXPECT_EQ(walker.legs[0].foot.get(), foot_l);
}

struct BadRecord {
  const char* fields;
  // Only a part of the expected message; the test searches for it.
  const char* message;
};

class RecordsReject : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RecordsReject, NamingFileObjectAndFieldPath) {
  auto r = read(GetParam().fields);
  ASSERT_TRUE(std::holds_alternative<SceneError>(r));
  const SceneError& e = std::get<SceneError>(r);
  EXPECT_EQ(e.file, "scenes/w.json");
  // The path stops at the object and its component type. The way down to the field, such as
  // frame.spine, is found in the message instead.
  EXPECT_EQ(e.path, "/W (Walker)");
  EXPECT_NE(e.message.find(GetParam().message), std::string::npos) << e.text();
}

// List positions count from zero: the misspelt key in the second leg is reported at legs[1], and
// the stray number in the second toe at legs[0].toes[1]. Side has three members, numbered 0 to 2,
// so 3 and -1 are the nearest numbers outside the range. References inside records are resolved
// too, which is why "/W/Nobody" fails the read.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordsReject,
    ::testing::Values(
        BadRecord{R"({"legs": [{}, {"sid": "Left"}]})", "field \"legs[1]\": unknown key \"sid\" in a Leg"},
        BadRecord{R"({"frame": {"spine": {"knee": 1}}})", "field \"frame.spine\": unknown key \"knee\""},
        BadRecord{R"({"frame": [1, 2]})", "field \"frame\": expected a Frame object"},
        BadRecord{R"({"legs": [{"foot": "/W/Nobody"}]})", "no object \"/W/Nobody\""},
        BadRecord{R"({"legs": [{"toes": ["/W/FootL", 3]}]})", "field \"legs[0].toes[1]\""},
        BadRecord{R"({"facing": "Up"})", "field \"facing\": expected one of Left, Right, Middle or its number 0..2"},
        BadRecord{R"({"facing": 3})", "expected one of Left, Right, Middle"},
        BadRecord{R"({"facing": -1})", "expected one of"}));

TEST(Records, TravelAsTheListOfTheirFieldsAndRefuseAWrongShape) {
  register_types();
  const FieldInfo* legs = type_info<Walker>().field("legs");
  const FieldInfo* facing = type_info<Walker>().field("facing");
  ASSERT_TRUE(legs && facing);
  EXPECT_EQ(legs->element, FieldKind::Record);
  EXPECT_EQ(legs->record()->name(), "Leg");
  EXPECT_EQ(facing->enum_value("Right"), 1);
  // Built without a world or an owning object; setting declared fields needs neither.
  Walker w;
  EXPECT_FALSE(facing->set(w, Value(7)));  // no such member
  EXPECT_EQ(w.facing, Side::Middle);
  // A record travels as a list with a value for each of its fields. Leg declares five, so a list
  // holding one value is refused, and legs stays empty instead of gaining a half-filled entry.
  ValueList short_leg{Value(1)};
  EXPECT_FALSE(legs->set(w, ValueList{Value(short_leg)}));
  EXPECT_TRUE(w.legs.empty());
}

}  // namespace
}  // namespace wy
