#pragma once

// Value types shared by the assignment models and the SDK's message builders. All are 32-bit
// enumerations with a signed underlying type: JSON and the application carry their plain
// numbers. The messages, the documents and the application pass any value through unchanged, so
// a value need not have a name: the device may send a colour, a link group or a scene slot that
// the lists below do not hold. The assignment models check an address or pedal type where they
// index their lists with it.

#include <cstdint>

namespace vlx {

// 0 to 7 the scenes 1 to 8, 8 the base scene.
enum class SceneSlot : int32_t {};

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

enum class SwitchType : int32_t { Latching = 0, Momentary = 1 };

// 0 no link group, 1 to 4 the link groups A to D.
enum class LinkGroup : int32_t { Off = 0 };

// 0 to 9 the footswitches, 10 + N the second set of footswitch N.
enum class FootswitchAddress : int32_t {};

enum class ExpPedalType : int32_t { Exp1 = 0, Exp2 = 1, ExpMidi1 = 2, ExpMidi2 = 3, ToeSwitch = 4 };

} // namespace vlx
