#pragma once
// The engine stand's parts, one row each, in the order the stand offers and relays them: the
// ghost it outlines, the stages it needs and sets, the model it shows and the one it replaces,
// how it changes the car's top speed, and the order of the steps of its relay.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "shared/fit_table.h"
#include "shared/part.h"
#include "shared/part_table.h"
#include "shared/remote_calls.h"

namespace game {

inline constexpr std::size_t kStageCount = 7;        // `first1` .. `first7`
inline constexpr std::size_t kEngineFlagCount = 14;  // `engine1` .. `engine14`

enum class StandGhost : std::uint8_t {
  FakeCzulindr, FakeCrunk, FakeClutch, FakeCylHead, FakeCamVal, FakeBelt, FakeOilPan,
  FakeValvesCover, FakeHeadCover, FakeIntMan, FakeExMan, FakeCarbur, FakeAirFilter,
  FakeIgnSys, FakeCompressor,
};
inline constexpr std::array<std::string_view, 15> kStandGhostFields{
    "FakeCzulindr", "FakeCrunk", "FakeClutch", "FakeCylHead", "FakeCamVal", "FakeBelt", "FakeOilPan",
    "FakeValvesCover", "FakeHeadCover", "FakeIntMan", "FakeExMan", "FakeCarbur", "FakeAirFilter",
    "FakeIgnSys", "FakeCompressor",
};

enum class StandModel : std::uint8_t {
  Czulindr, Crunk, Clutch, CylHead, CamVal, Belt, OilPan, ValvesCover, HeadCover,
  IntMan, ExMan, Carbur, AirFilter, IgnSys, Compressor, CamSport, PistonsSport,
  none,
};
inline constexpr std::array<std::string_view, 17> kStandModelFields{
    "Czulindr", "Crunk", "Clutch", "CylHead", "CamVal", "Belt", "OilPan", "ValvesCover", "HeadCover",
    "IntMan", "ExMan", "Carbur", "AirFilter", "IgnSys", "Compressor", "CamSport", "PistonsSport",
};

// A model that another part replaces. Its mark is set while the replacing part is carried to
// the stand with this model shown; relaying that fit hands this loose part back.
struct SwapMark {
  std::string_view field;
  StandModel model;
  Part hand_back;  // by its pick handler
};
inline constexpr std::array kSwapMarks{
    SwapMark{"isFilter", StandModel::AirFilter, Part::AirFilter},          // `PickAirFilter`
    SwapMark{"isCompressor", StandModel::Compressor, Part::Detal01},       // `pickDetal01`
    SwapMark{"isCam", StandModel::CamVal, Part::CamVal},                   // `PickCamVal`
    SwapMark{"isCamSport", StandModel::CamSport, Part::Detal02},           // `pickDetal02`
    SwapMark{"isPistons", StandModel::Czulindr, Part::czulindr},           // `Czulindr`
    SwapMark{"isPistonsSport", StandModel::PistonsSport, Part::Detal03},   // `pickDetal03`
};
inline constexpr std::size_t kNoSwap = kSwapMarks.size();

constexpr std::size_t swap_of(StandModel replaced) {
  for (std::size_t i = 0; i < kSwapMarks.size(); ++i)
    if (kSwapMarks[i].model == replaced) return i;
  return kNoSwap;
}

// The three sport bonuses on the top speed. Each is counted at most once: the sport part adds
// it only while it is not counted, its stock counterpart takes it back.
enum class Bonus : std::uint8_t { compressor, cam, pistons, none };
inline constexpr std::array<std::string_view, 3> kBonusFields{
    "compressorCounted", "camSportCounted", "pistonsSportCounted",
};

struct SpeedRule {
  Bonus bonus = Bonus::none;
  bool sport = false;
  float change = 0;  // km/h, signed
  // Stock parts change the speed only at these exact values or at and above `at_least`.
  std::array<float, 2> equals{};
  std::uint8_t equals_count = 0;
  float at_least = std::numeric_limits<float>::infinity();

  constexpr bool applies() const { return bonus != Bonus::none; }
  constexpr bool holds(float kmh) const {
    if (sport) return true;
    for (std::uint8_t i = 0; i < equals_count; ++i)
      if (kmh == equals[i]) return true;
    return kmh >= at_least;
  }
};

// The order of a relay step's actions when its fit event is set.
enum class RelayOrder : std::uint8_t {
  back_send_clear,  // hand back, send, clear the event
  send_back_clear,  // send, hand back, clear the event
  clear_back_send,  // clear the event, hand back, send
};

constexpr std::uint8_t stages(std::initializer_list<int> firsts) {
  std::uint8_t bits = 0;
  for (int n : firsts) bits = static_cast<std::uint8_t>(bits | (1u << (n - 1)));
  return bits;
}
inline constexpr int kNoStage = 0;

struct StandRow {
  Part part;
  StandGhost ghost;
  std::uint8_t needs;   // bit n-1 for `first<n>`
  int sets_stage;       // n of `first<n>`, or kNoStage
  int engine_flag;      // n of `engine<n>`
  StandModel shows;
  StandModel hides;
  SpeedRule speed;
  RelayOrder order;
  // The sport parts: one of them is relayed per tick at most, the first set in table order.
  bool one_per_tick;

  constexpr std::size_t swap() const { return swap_of(hides); }
  constexpr bool sport() const { return one_per_tick; }
  constexpr const Match& fit_point() const { return fit_row(part).point.match; }
  constexpr std::string_view install_call() const { return part_row(part).fit_event; }
};

namespace stand_rows {
constexpr SpeedRule stock(Bonus b, float minus, std::initializer_list<float> equals,
                          float at_least = std::numeric_limits<float>::infinity()) {
  SpeedRule r{b, false, -minus, {}, 0, at_least};
  for (float e : equals) r.equals[r.equals_count++] = e;
  return r;
}
constexpr SpeedRule sport(Bonus b, float plus) { return {b, true, plus, {}, 0}; }
inline constexpr SpeedRule none{};
using G = StandGhost;
using M = StandModel;
inline constexpr auto kBack = RelayOrder::back_send_clear;
inline constexpr auto kSend = RelayOrder::send_back_clear;
inline constexpr auto kClear = RelayOrder::clear_back_send;
}  // namespace stand_rows

inline constexpr std::array<StandRow, 17> kStandRows = [] {
  using namespace stand_rows;
  return std::array<StandRow, 17>{{
      {Part::czulindr, G::FakeCzulindr, stages({1}), 7, 1, M::Czulindr, M::PistonsSport,
       stock(Bonus::pistons, 25, {185}, 200), kBack, false},
      {Part::Crunk, G::FakeCrunk, 0, 1, 2, M::Crunk, M::none, none, kSend, false},
      {Part::Clutch, G::FakeClutch, stages({1}), kNoStage, 3, M::Clutch, M::none, none, kSend, false},
      {Part::CylHead, G::FakeCylHead, stages({1, 7}), 2, 4, M::CylHead, M::none, none, kSend, false},
      {Part::CamVal, G::FakeCamVal, stages({1, 2}), 3, 5, M::CamVal, M::CamSport,
       stock(Bonus::cam, 15, {175}, 200), kBack, false},
      {Part::Belt, G::FakeBelt, stages({1, 2, 3}), kNoStage, 6, M::Belt, M::none, none, kSend, false},
      {Part::OilPan, G::FakeOilPan, stages({1}), kNoStage, 7, M::OilPan, M::none, none, kSend, false},
      {Part::ValvesCover, G::FakeValvesCover, stages({1, 2, 3}), 4, 8, M::ValvesCover, M::none, none, kSend, false},
      {Part::HeadCover, G::FakeHeadCover, stages({1, 2, 3, 4}), kNoStage, 9, M::HeadCover, M::none, none, kSend,
       false},
      {Part::IntMan, G::FakeIntMan, stages({1, 2}), kNoStage, 10, M::IntMan, M::none, none, kSend, false},
      {Part::ExMan, G::FakeExMan, stages({1, 2}), 5, 11, M::ExMan, M::none, none, kSend, false},
      {Part::Carbur, G::FakeCarbur, stages({1, 2, 3, 4, 5}), 6, 12, M::Carbur, M::none, none, kSend, false},
      {Part::AirFilter, G::FakeAirFilter, stages({1, 2, 3, 4, 5, 6}), kNoStage, 13, M::AirFilter, M::Compressor,
       stock(Bonus::compressor, 30, {190, 230}), kSend, false},
      {Part::IgnSys, G::FakeIgnSys, stages({1, 2, 3, 4}), kNoStage, 14, M::IgnSys, M::none, none, kSend, false},
      {Part::Detal01, G::FakeCompressor, stages({6}), kNoStage, 13, M::Compressor, M::AirFilter,
       sport(Bonus::compressor, 30), kSend, true},
      {Part::Detal02, G::FakeCamVal, stages({1, 2}), 3, 5, M::CamSport, M::CamVal, sport(Bonus::cam, 15), kClear,
       true},
      {Part::Detal03, G::FakeCzulindr, stages({1}), 7, 1, M::PistonsSport, M::Czulindr,
       sport(Bonus::pistons, 25), kClear, true},
  }};
}();

// The table agrees with the vocabulary: every row's fit point is on the stand, the install
// calls are the stand's in relay order, and a part that replaces a model can hand it back.
static_assert([] {
  for (std::size_t i = 0; i < kStandRows.size(); ++i) {
    const StandRow& r = kStandRows[i];
    if (fit_row(r.part).point.site != FitSite::stand) return false;
    if (r.install_call() != kStandInstallCalls[i]) return false;
    if ((r.hides == StandModel::none) != (r.swap() == kNoSwap)) return false;
    if (r.speed.applies() != (r.swap() != kNoSwap)) return false;
    if (r.engine_flag < 1 || r.engine_flag > static_cast<int>(kEngineFlagCount)) return false;
    if (r.sets_stage < 0 || r.sets_stage > static_cast<int>(kStageCount)) return false;
  }
  return true;
}());

}  // namespace game
