#pragma once
// The ambient world's fixed values: the names its trigger scripts react to, the trap's landing
// point, the easter egg's call and animation value, and the bundle loader's defaults.
#include <array>
#include <string_view>

namespace game::ambient {

// Only the page-hunt scene's walker fires the one-shot trigger sounds.
inline constexpr std::string_view kWalkerName = "_FPSPlayer";
inline constexpr std::string_view kAnimSoundMissing = "TriggerAnimSound: Sound not specified for - ";

inline constexpr float kTrapDelay = 6;
inline constexpr float kTrapLanding[3] = {65, -18, -167};

inline constexpr std::string_view kPictureTag = "Mission3";
inline constexpr std::string_view kPictureBool = "isFun";
inline constexpr float kEasterEggDelay = 30;

// Remote calls of the ambient scripts: the easter egg sends the first; the trap's two are
// declared receivers that nothing sends.
inline constexpr std::string_view kPlayAnimCall = "playAnim";
inline constexpr std::array<std::string_view, 2> kTrapReceivers{"platforma", "SetNullAsParent"};

inline constexpr std::string_view kDefaultBundleUrl = "/assetbundles/testbundle";
inline constexpr std::string_view kDefaultBundleAsset = "BundledObject";
// One error line per failed load: the address, then the reason.
inline constexpr std::string_view kBundleLoadFailed = "BundleWebLoader: cannot load \"{}\" from \"{}\": {}";

inline constexpr float kViewerRayLength = 10000;

}  // namespace game::ambient
