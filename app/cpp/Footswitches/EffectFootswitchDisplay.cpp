/*
 * Computes the texts, layout and LED of a footswitch from its functions. effectFootswitchDisplay
 * first settles the cases that need no record: nothing assigned, a label, or several functions. A
 * single unlabelled function goes to functionDisplay, which branches on the kind of record and
 * leaves loopers to looperDisplay. The results depend on the arguments and the signal-chain model
 * at the time of the call, so a caller has to ask again when either changes.
 */
#include "SignalChain/SignalChainUiModel.h"

#include "Footswitches/EffectFootswitchDisplay.h"

#include <optional>

#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FootswitchLedData.h"
#include "Parameters/ParametersModel.h"
#include "SignalChain/NodeUiModel.h"

namespace {

using LooperState = vlx::LooperState;
using Rgb = FootswitchColors::Rgb;

using namespace display_format;

Rgb rgb(vlx::RgbColor color) {
    return static_cast<Rgb>(color);
}

int ledOf(Rgb activeColor, Rgb inactiveColor, bool active) {
    return footswitchLedColor(activeColor, inactiveColor, active);
}

// The node a record names, when the chain holds it; a group text that names no group is none.
const NodeUiModel* nodeIn(const SignalChainUiModel* chain, const std::string& nodeName, const std::string& groupName) {
    if (chain == nullptr) {
        return nullptr;
    }
    // Both building the NodeId and the chain lookup are inside the try, so an out_of_range from
    // either ends as null. Other exceptions pass through.
    try {
        return chain->nodeModelForId(NodeId(nodeName, groupName));
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

QString tapText(float bpm) {
    // Formatted without decimals, so 119.6 shows as "TAP 120 BPM".
    return QStringLiteral("TAP %1 BPM").arg(static_cast<double>(bpm), 0, 'f', 0);
}

template <typename Record> Rgb colorA(const Record& record) {
    return rgb(record.colorA);
}

void looperDisplay(const vlx::FtswLooperFunction& record, const EffectDisplayContext& context, EffectDisplay& out) {
    FootswitchDisplayState& s = out.state;
    s.displayFormat = kBigTopSmallBot;
    const LooperState state = context.looperData.state;
    const LooperStateLabel label = looperStateLabel(state);
    // In this function "running" covers a stopped loop too.
    const bool running = state == LooperState::S_PLAY || state == LooperState::S_STOP;
    switch (record.looperType) {
    case vlx::LooperFunctionType::Single:
        s.displayString1 = QStringLiteral("EZ LOOPER");
        // Tested first because it overrides the reported state: with the flag set, S_PLAY shows
        // RECORD and an unlit LED instead of PLAYING in green.
        if (context.singleLooperStopped && running) {
            // Stopped by a hold: the next press records anew.
            s.displayString2 = QStringLiteral("RECORD");
            s.ledColor = FootswitchColors::Off;
        } else if (running || state == LooperState::S_RECORD || state == LooperState::S_DUB) {
            // Recording and overdubbing show their text here but leave the LED Off; looperBlink
            // below tells the caller about them instead.
            s.displayString2 = label.text;
            s.ledColor = running ? label.color : FootswitchColors::Off;
        } else if (state == LooperState::S_ONE_SHOT) {
            // The second text stays empty during a one-shot.
            s.ledColor = FootswitchColors::Off;
        } else {
            s.displayString2 = QStringLiteral("RECORD");
            s.ledColor = FootswitchColors::Off;
        }
        // Set only for the single-footswitch looper; the other looper types leave it false.
        out.looperBlink = state == LooperState::S_RECORD || state == LooperState::S_DUB;
        break;
    case vlx::LooperFunctionType::PlayStop:
        // The half that matches the state changes its word and is the inverted one: S_PLAY gives
        // PLAYING over STOP, S_STOP gives PLAY over STOPPED. In any other state both halves are
        // small and plain.
        s.displayString1 = state == LooperState::S_PLAY ? label.text : QStringLiteral("PLAY");
        s.displayString2 = state == LooperState::S_STOP ? label.text : QStringLiteral("STOP");
        s.displayFormat = state == LooperState::S_PLAY   ? kBigTopInvertedSmallBot
                          : state == LooperState::S_STOP ? kSmallTopBigBotInverted
                                                         : kSmallTopSmallBot;
        // The record's colorA is the active colour and the looper state's own colour the inactive
        // one. While stopped, for example, the inactive colour is BlueFull; the record's colorB is
        // not used.
        s.ledColor = ledOf(colorA(record), label.color, state == LooperState::S_PLAY);
        break;
    case vlx::LooperFunctionType::RecDub:
        s.displayString1 = state == LooperState::S_RECORD ? QStringLiteral("RECORDING") : QStringLiteral("RECORD");
        s.displayString2 = state == LooperState::S_DUB ? QStringLiteral("OVERDUBBING") : QStringLiteral("OVERDUB");
        s.displayFormat = state == LooperState::S_RECORD ? kBigTopInvertedSmallBot
                          : state == LooperState::S_DUB  ? kSmallTopBigBotInverted
                                                         : kSmallTopSmallBot;
        s.ledColor = ledOf(colorA(record), label.color, state == LooperState::S_RECORD || state == LooperState::S_DUB);
        break;
    case vlx::LooperFunctionType::OneShot:
        s.displayString1 = QStringLiteral("1-SHOT");
        s.displayFormat = kBigCentered;
        s.ledColor = ledOf(colorA(record), label.color, state == LooperState::S_ONE_SHOT);
        break;
    case vlx::LooperFunctionType::Undo:
        s.displayString1 = QStringLiteral("UNDO");
        s.displayFormat = kBigCentered;
        // Replaces the LED colour that functionDisplay set from the record; undo has no active
        // state here.
        s.ledColor = FootswitchColors::Off;
        break;
    case vlx::LooperFunctionType::HalfSpeed:
        s.displayString1 = QStringLiteral("1/2 SPEED");
        s.displayFormat = kBigCentered;
        // Active depends on the speed alone, whatever the looper is doing; Reverse treats the
        // direction in the same way.
        s.ledColor = ledOf(colorA(record), label.color, context.looperData.speed == 1);
        break;
    case vlx::LooperFunctionType::Reverse:
        s.displayString1 = QStringLiteral("REVERSE");
        s.displayFormat = kBigCentered;
        s.ledColor = ledOf(colorA(record), label.color, context.looperData.direction == 1);
        break;
    }
}

} // namespace

LooperStateLabel looperStateLabel(vlx::LooperState state) {
    switch (state) {
    case LooperState::S_RECORD:
        return {QStringLiteral("RECORDING"), FootswitchColors::RedFull};
    case LooperState::S_DUB:
        return {QStringLiteral("OVERDUBBING"), FootswitchColors::PurpleFull};
    case LooperState::S_PLAY:
        return {QStringLiteral("PLAYING"), FootswitchColors::GreenFull};
    case LooperState::S_STOP:
        return {QStringLiteral("STOPPED"), FootswitchColors::BlueFull};
    // S_ONE_SHOT lands here as well, so a footswitch that uses this colour as its inactive one
    // gets Off during a one-shot.
    default:
        return {};
    }
}

EffectDisplay effectFootswitchDisplay(const FootswitchFunctionsList* list, const EffectDisplayContext& context) {
    EffectDisplay out;
    if (list == nullptr) {
        return out;
    }
    const uint count = list->actualAssignmentsCount();
    const AbstractFootswitchFunction* first = list->firstFunction();
    if (count == 0 || first == nullptr) {
        return out;
    }
    // A label on the first function wins even when it is the only one; without a label, two or
    // more functions show MULTI. The first function alone sets the LED, and the layout stays at
    // its default.
    if (!first->label().isEmpty() || count > 1) {
        out.state.displayString1 = first->label().isEmpty() ? QStringLiteral("MULTI") : first->label();
        out.state.ledColor = ledOf(first->colorA(), first->colorB(), first->active());
        return out;
    }
    // One function. The list keeps its functions from place 0 on; one that does not has no record
    // in place 0 and shows nothing.
    if (const std::optional<vlx::FootswitchFunction> record = first->toFootswitchFunction()) {
        return functionDisplay(*record, context);
    }
    return out;
}

EffectDisplay functionDisplay(const vlx::FootswitchFunction& record, const EffectDisplayContext& context) {
    EffectDisplay out;
    FootswitchDisplayState& s = out.state;
    // Runs for every kind before the branches, so a branch that sets no LED keeps this one, while
    // looperDisplay overwrites it. Each record type in the variant must have colorA, colorB and
    // isActive, or this does not compile.
    std::visit([&](const auto& r) { s.ledColor = ledOf(rgb(r.colorA), rgb(r.colorB), r.isActive); }, record);

    if (const auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&record)) {
        // No node gives ON OFF, several give MULTI and one gives its short name. If the chain does
        // not hold that one node, the text stays empty.
        if (onOff->nodes.empty()) {
            s.displayString1 = QStringLiteral("ON OFF");
        } else if (onOff->nodes.size() > 1) {
            s.displayString1 = QStringLiteral("MULTI");
        } else if (const NodeUiModel* node =
                       nodeIn(context.signalChain, onOff->nodes.front().nodeId, onOff->nodes.front().groupId)) {
            s.displayString1 = node->shortNodeName().toUpper();
        }
    } else if (const auto* change = std::get_if<vlx::FtswParameterChangeFunction>(&record)) {
        s.displayFormat = kBigTopSmallBot;
        // Each lookup may fail by itself: without the node both texts stay empty, without the
        // parameter only the second one does. The two-line layout is kept either way.
        if (const NodeUiModel* node = nodeIn(context.signalChain, change->nodeId, change->groupId)) {
            s.displayString1 = node->shortNodeName().toUpper();
            if (const ParametersModel* parameters = node->parametersModel()) {
                if (const AbstractRegularParameter* parameter = parameters->parameterById(change->parameterId)) {
                    s.displayString2 = parameter->shortName().toUpper();
                }
            }
        }
    } else if (std::holds_alternative<vlx::FtswTapFunction>(record)) {
        s.displayString1 = tapText(context.tapTempoBpm);
    } else if (std::holds_alternative<vlx::FtswTapTunerFunction>(record)) {
        s.displayString1 = tapText(context.tapTempoBpm);
        s.displayString2 = QStringLiteral("HOLD: TUNER");
        s.displayFormat = kBigTopSmallBot;
    } else if (std::holds_alternative<vlx::FtswModeFunction>(record)) {
        s.displayString1 = QStringLiteral("MODE");
        s.displayString2 = QStringLiteral("HOLD: LOOPER");
        s.displayFormat = kBigTopSmallBot;
    } else if (const auto* scene = std::get_if<vlx::FtswSceneFunction>(&record)) {
        // An empty customLabel leaves the display without text; there is no fallback name.
        s.displayString1 = QString::fromStdString(scene->customLabel).toUpper();
    } else if (const auto* looper = std::get_if<vlx::FtswLooperFunction>(&record)) {
        looperDisplay(*looper, context, out);
    } else {
        // Amp controls, MIDI messages and the tuner show their short kind name.
        s.displayString1 = AbstractFootswitchFunction::kindShortName(record.index());
    }
    return out;
}
