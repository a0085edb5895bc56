#pragma once

// What one hardware footswitch shows, and the rules for a footswitch that carries effect
// functions: its label, "MULTI" for several functions, or texts, layout and LED made from its
// one function's record. The display updater calls these for the footswitches of type Effect and
// keeps no state between calls.
//
// GUI thread only (they read the signal-chain model).

#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchFunctions.h"
#include "source/Builders/SdkValueTypes.h"

#include <QString>

#include "Core/EnumWrappers.h"
#include "FrontPanel/FrontPanelItems.h"

class FootswitchFunctionsList;
class SignalChainUiModel;

// The screen layouts of a footswitch display, as the plain ints the updater emits.
namespace display_format {
using Formats = AbstractFrontPanelItem::Formats;
constexpr int kBigCentered = static_cast<int>(Formats::BigCenteredFormat);
constexpr int kBigTopSmallBot = static_cast<int>(Formats::BigTopSmallBotFormat);
constexpr int kSmallTopSmallBot = static_cast<int>(Formats::SmallTopSmallBotFormat);
constexpr int kBigTopInvertedSmallBot = static_cast<int>(Formats::BigTopInvertedSmallBotFormat);
constexpr int kSmallTopBigBotInverted = static_cast<int>(Formats::SmallTopBigBotInvertedFormat);
constexpr int kSmallCentered = static_cast<int>(Formats::SmallCenteredFormat);
} // namespace display_format

// One footswitch's display and LED, as the updater emits them.
struct FootswitchDisplayState {
    QString displayString1;
    QString displayString2;
    int displayFormat = 0; // an AbstractFrontPanelItem::Formats value; 0 BigCenteredFormat
    int ledColor = 0;      // a FootswitchColors::Rgb value; 0 Off
    // The LED's blink period (the tap tempo's beat); 0 for a LED set without a period, -1 where
    // no tempo is set at all.
    int ledTempoMs = -1;
};

// The looper's activity as the footswitches name and colour it: recording RedFull, overdubbing
// PurpleFull, playing GreenFull, stopped BlueFull; any other state an empty text and Off.
struct LooperStateLabel {
    QString text;
    FootswitchColors::Rgb color = FootswitchColors::Off;
};
LooperStateLabel looperStateLabel(vlx::LooperState state);

// What the effect rules read besides the functions list.
struct EffectDisplayContext {
    const SignalChainUiModel* signalChain = nullptr; // null: no block names
    float tapTempoBpm = 0.0f;
    vlx::LooperData looperData;
    bool singleLooperStopped = false;
};

struct EffectDisplay {
    FootswitchDisplayState state;
    // A single-footswitch looper is recording or overdubbing: its LED should blink.
    bool looperBlink = false;
};

// The display of a footswitch whose functions are `list` (null: nothing assigned).
EffectDisplay effectFootswitchDisplay(const FootswitchFunctionsList* list, const EffectDisplayContext& context);
// The display of one function's record, as when it is alone on its footswitch and unlabelled.
EffectDisplay functionDisplay(const vlx::FootswitchFunction& record, const EffectDisplayContext& context);
