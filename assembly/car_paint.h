#pragma once
// The car's two paint colours: `SetColorCar` sets them from the paint screen's presets and
// keeps them in the preferences store; `SyncColors` hands the stream owner's colours once to
// the clients present at the first exchange.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/net/stream.h"
#include "shared/prefs.h"

namespace game {

// A paint preset: the colour the paint screen's button gives both materials.
struct PaintPresetRow {
  std::string_view method;
  wy::Color color;
  std::array<int, 4> bytes;  // the same colour as 8-bit values
};

inline constexpr std::array kPaintPresets{
    PaintPresetRow{"SetColorRed", {0.43529412f, 0.12941177f, 0.007843138f, 0.3764706f}, {111, 33, 2, 96}},
    PaintPresetRow{"SetColorBlack", {0.0f, 0.0f, 0.0f, 1.0f}, {0, 0, 0, 255}},
    PaintPresetRow{"SetColorGreen", {0.07450981f, 0.20784314f, 0.09019608f, 1.0f}, {19, 53, 23, 255}},
};

// The preference keys of one paint colour, red, green and blue.
using PaintKeys = std::array<FloatPref, 3>;
extern const PaintKeys kPaintKeys1;
extern const PaintKeys kPaintKeys2;

// The colour stored under `keys` with alpha 1. A key holding another type reads 0 and a value
// outside [0, 1] is clamped, each with a warning naming the key, so that what is shown and
// what the next frame tick stores agree.
wy::Color stored_paint(wy::World& w, const PaintKeys& keys, const std::string& who);

class SetColorCar : public wy::Component {
  WY_COMPONENT(SetColorCar)
 public:
  static void describe(wy::TypeBuilder<SetColorCar>& t);

  std::string ColorRed1;  // shared material of the first colour
  std::string ColorRed2;  // shared material of the second colour

  void apply_preset(const PaintPresetRow& row);
  void on_first_tick() override;
  void on_tick() override;

 private:
  bool warned_unset_ = false;
  bool materials_set();
};

class SyncColors : public wy::StreamObserver {
  WY_COMPONENT(SyncColors)
 public:
  static void describe(wy::TypeBuilder<SyncColors>& t);

  std::string body1;  // shared material of the first colour
  std::string body2;  // shared material of the second colour
  bool isMain = true;  // while set, the stream handler carries nothing

  void on_first_tick() override;
  void on_stream(wy::NetStream& s) override;

 private:
  using Six = std::array<float, 6>;
  void write(wy::NetStream& s);
  std::optional<Six> read(wy::NetStream& s);
  void apply(const Six& v);
  bool started_ = false;      // the first tick has run
  std::optional<Six> early_;  // an update that came before the first tick
  bool warned_bad_ = false;
  bool warned_unset_ = false;
};

}  // namespace game
