#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// How a table row recognises a scene object: by its tag or by its object name, exactly.
enum class TestKind : std::uint8_t { tag, name };

struct Match {
  TestKind test;
  std::string_view text;

  constexpr bool matches(std::string_view tag, std::string_view name) const {
    return (test == TestKind::tag ? tag : name) == text;
  }
};

constexpr Match by_tag(std::string_view text) { return {TestKind::tag, text}; }
constexpr Match by_name(std::string_view text) { return {TestKind::name, text}; }

// The three HUD buttons that car-interaction handlers are bound to.
enum class Button : std::uint8_t { action, take_out, drop };

// A text in the two languages the car-interaction component knows.
struct Text {
  std::string_view ru;
  std::string_view en;
};

}  // namespace game
