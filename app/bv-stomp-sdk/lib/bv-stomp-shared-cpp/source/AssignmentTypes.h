#pragma once

// Value types shared by the assignment models and the SDK's message builders. All are 32-bit
// enumerations with a signed underlying type: JSON and the application carry their plain
// numbers. The messages and the application pass any value through unchanged; a document read
// from outside is checked against each enumeration's `validRange` (its first and last valid
// number, found by argument-dependent lookup) and refused when a value lies outside it.

#include <cstdint>
#include <utility>

namespace vlx {

// 0 to 7 the scenes 1 to 8, 8 the base scene.
enum class SceneSlot : int32_t {};
constexpr std::pair<int32_t, int32_t> validRange(SceneSlot) {
    return {0, 8};
}

enum class RgbColor : int32_t {
    Off = 0,
    PinkFull = 1,
    PinkDimmed = 2,
    RedFull = 3,
    RedDimmed = 4,
    OrangeFull = 5,
    OrangeDimmed = 6,
    YellowFull = 7,
    YellowDimmed = 8,
    GreenFull = 9,
    GreenDimmed = 10,
    CyanFull = 11,
    CyanDimmed = 12,
    BlueFull = 13,
    BlueDimmed = 14,
    PurpleFull = 15,
    PurpleDimmed = 16,
    WhiteFull = 17,
    WhiteDimmed = 18,
    Dim = 19,
    NotSet = 20,
};
constexpr std::pair<int32_t, int32_t> validRange(RgbColor) {
    return {0, 20};
}

enum class SwitchType : int32_t { Latching = 0, Momentary = 1 };
constexpr std::pair<int32_t, int32_t> validRange(SwitchType) {
    return {0, 1};
}

// 0 no link group, 1 to 4 the link groups A to D.
enum class LinkGroup : int32_t { Off = 0 };
constexpr std::pair<int32_t, int32_t> validRange(LinkGroup) {
    return {0, 4};
}

// 0 to 9 the footswitches, 10 + N the second set of footswitch N.
enum class FootswitchAddress : int32_t {};
constexpr std::pair<int32_t, int32_t> validRange(FootswitchAddress) {
    return {0, 19};
}

enum class ExpPedalType : int32_t { Exp1 = 0, Exp2 = 1, ExpMidi1 = 2, ExpMidi2 = 3, ToeSwitch = 4 };
constexpr std::pair<int32_t, int32_t> validRange(ExpPedalType) {
    return {0, 4};
}

} // namespace vlx
