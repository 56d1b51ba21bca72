/*
 * Checks how scenario text becomes typed values and how two typed values are compared. parse_value
 * fills a variant according to the requested field kind, and compare applies an operator to a
 * found and an expected value. Both return false with a message when the input does not fit, which
 * compare keeps apart from a comparison that ran and did not hold.
 */
#include <gtest/gtest.h>

#include "app/scenario/values.h"

namespace wy::scenario {
namespace {

TEST(ScenarioValues, ParseByKind) {
  // The same variant serves every parse, so each one is asserted before std::get reads it;
  // otherwise a failed parse would leave the previous value to be read.
  Value v;
  std::string e;
  ASSERT_TRUE(parse_value("true", FieldKind::Bool, v, e));
  EXPECT_EQ(std::get<bool>(v), true);
  ASSERT_TRUE(parse_value("-3", FieldKind::Int, v, e));
  EXPECT_EQ(std::get<int>(v), -3);
  ASSERT_TRUE(parse_value("2.5", FieldKind::Float, v, e));
  EXPECT_FLOAT_EQ(std::get<float>(v), 2.5f);
  ASSERT_TRUE(parse_value("(1, -2.5, 3)", FieldKind::Vec3, v, e));
  EXPECT_EQ(std::get<Vec3>(v), (Vec3{1, -2.5f, 3}));
  ASSERT_TRUE(parse_value("[1 2 3]", FieldKind::Vec3, v, e));
  // Three components are enough for a colour: alpha is filled in as 1.
  ASSERT_TRUE(parse_value("1,0,0", FieldKind::Color, v, e));
  EXPECT_EQ(std::get<Color>(v), (Color{1, 0, 0, 1}));
  // Three numbers for a rotation are Euler angles in degrees, not part of a quaternion.
  ASSERT_TRUE(parse_value("0,90,0", FieldKind::Quat, v, e));
  EXPECT_TRUE(approx(std::get<Quat>(v), euler(0, 90, 0)));
  ASSERT_TRUE(parse_value("Пердняя", FieldKind::String, v, e));
  EXPECT_EQ(std::get<std::string>(v), "Пердняя");
  ASSERT_TRUE(parse_value("none", FieldKind::Template, v, e));
  EXPECT_TRUE(std::get<TemplateRef>(v).empty());

  struct Bad {
    const char* text;
    FieldKind kind;
    const char* message;
  };
  // 3000000000 is above 2147483647, the top of a 32-bit int, and must be refused, not wrapped. A
  // rotation takes neither two numbers nor a bad fifth item.
  const Bad bad[] = {
      {"yes", FieldKind::Bool, "not true or false"},
      {"1.5", FieldKind::Int, "not a whole number"},
      {"3000000000", FieldKind::Int, "not a whole number"},
      {"fast", FieldKind::Float, "not a number"},
      {"nan", FieldKind::Float, "not a number"},
      {"1,2", FieldKind::Vec3, "not a vector"},
      {"1,2,x", FieldKind::Vec3, "not a vector"},
      {"1,2", FieldKind::Color, "not a colour"},
      {"0,0,0,1,x", FieldKind::Quat, "not a rotation"},
      {"0,90", FieldKind::Quat, "not a rotation"},
      {"/Car", FieldKind::List, "cannot be written"},
  };
  for (const auto& b : bad) {
    // Cleared so that the message of an earlier row cannot satisfy this one.
    e.clear();
    EXPECT_FALSE(parse_value(b.text, b.kind, v, e)) << b.text;
    EXPECT_NE(e.find(b.message), std::string::npos) << b.text << " -> " << e;
  }
}

TEST(ScenarioValues, CompareWithEachOperator) {
  struct Case {
    Value found;
    Op op;
    Value expected;
    bool holds;
  };
  // With the tolerance of 1e-3 used below, 1.0004 is 0.0004 from 1 and matches approx, while 1.01
  // is 0.01 away and does not. The negated quaternion equals the original because both are the
  // same rotation.
  const Case cases[] = {
      {3, Op::eq, 3, true},
      {3, Op::eq, 3.0f, true},  // numbers compare across int and float
      {3, Op::ne, 4, true},
      {2.5f, Op::gt, 2, true},
      {2.5f, Op::lt, 2, false},
      {1.0004f, Op::approx, 1.0f, true},
      {1.01f, Op::approx, 1.0f, false},
      {1.0004f, Op::eq, 1.0f, false},
      {true, Op::eq, true, true},
      {std::string("Взять"), Op::eq, std::string("Взять"), true},
      {std::string("a"), Op::ne, std::string("b"), true},
      {Vec3{1, 2, 3}, Op::approx, Vec3{1, 2, 3.0005f}, true},
      {Vec3{1, 2, 3}, Op::eq, Vec3{1, 2, 3.0005f}, false},
      {euler(0, 90, 0), Op::eq, Quat{-euler(0, 90, 0).x, -euler(0, 90, 0).y, -euler(0, 90, 0).z, -euler(0, 90, 0).w}, true},
      {Color{1, 0, 0, 1}, Op::approx, Color{1, 0, 0.0005f, 1}, true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the wanted result, so a compare that succeeds without writing it
    // fails the check.
    bool holds = !c.holds;
    std::string e;
    ASSERT_TRUE(compare(c.found, c.op, c.expected, 1e-3f, holds, e)) << format_value(c.found) << " " << e;
    EXPECT_EQ(holds, c.holds) << format_value(c.found) << " " << to_string(c.op) << " " << format_value(c.expected);
  }
  // Operators that do not apply are errors, not failed or passed checks.
  bool holds = false;
  std::string e;
  EXPECT_FALSE(compare(std::string("a"), Op::lt, std::string("b"), 1e-3f, holds, e));
  EXPECT_FALSE(compare(std::string("a"), Op::approx, std::string("a"), 1e-3f, holds, e));
  // A bool is not taken as a number, although int and float compare with each other.
  EXPECT_FALSE(compare(true, Op::eq, 1, 1e-3f, holds, e));
  EXPECT_NE(e.find("cannot compare"), std::string::npos);
}

}  // namespace
}  // namespace wy::scenario
