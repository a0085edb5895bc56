// The preset handler's part for the current preset: the whole preset document, its name and
// flags, its JSON text, the product profile, and the events that change one setting or
// assignment at a time.
//
// Every write to the current-preset model holds its mutex, since the preset interface's direct
// queries read the model on the GUI thread. What a signal carries is copied under the lock and
// the signal is raised after the lock is released.

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "PresetMessage.pb.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Handlers/CurrentPresetPart.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Models/OutsideValues.h"
#include "source/Shared/ChainRules.h"

namespace vlx {
namespace {

using Json = nlohmann::json;
// Keeps the members in the order of the text: the device's preset JSON is handed on as it came.
using OrderedJson = nlohmann::ordered_json;

// The output-mixer keys in OutputType order, and each output's destinations in the order of
// its three routing flags.
constexpr const char* kOutputKeys[] = {"instrumentOutput", "comboOutput", "USB12Input"};
constexpr const char* kDestinationKeys[] = {"headphones", "out1", "out2"};
enum Destination : std::size_t { Headphones = 0, Output1 = 1, Output2 = 2 };
constexpr std::uint32_t kOutputTypeCount = 3;

// Everything a preset document sets in the model, read in full before any of it is applied.
struct PresetSections {
    const Json* audioGraph = nullptr;
    FootswitchAssignments footswitchAssignments;
    FxLoopState fxLoopState;
    ExpPedalAssignments expPedalAssignments;
    bool ampControl1 = false;
    bool ampControl2 = false;
    OutputRouting outputRouting{};
    std::string inputImpedanceMode;
    OnLoadMidiMsgAssignments onLoadMidiMsgAssignments;
    RgbColor colorActive = RgbColor::NotSet;
    RgbColor colorInactive = RgbColor::NotSet;
};

RgbColor optionalColor(const Json& preset, const char* key) {
    const auto found = preset.find(key);
    return found == preset.end() ? RgbColor::NotSet : jsonnumbers::readEnum<RgbColor>(*found);
}

// Throws the JSON library's exceptions or vlx::Exception for a missing or malformed section.
PresetSections readPresetSections(const Json& preset) {
    PresetSections sections;
    sections.audioGraph = &preset.at("audioGraph");
    from_json(preset.at("ftsw"), sections.footswitchAssignments);
    const Json& fxLoop = preset.at("fxLoop");
    sections.fxLoopState = {fxLoop.at("fxLoop1Enabled").get<bool>(), fxLoop.at("fxLoop2Enabled").get<bool>(),
                            fxLoop.at("fxLoop1Bypassed").get<bool>(), fxLoop.at("fxLoop2Bypassed").get<bool>()};
    from_json(preset.at("exp"), sections.expPedalAssignments);
    const Json& ampControl = preset.at("ampControl");
    sections.ampControl1 = ampControl.at("ampControl1").get<bool>();
    sections.ampControl2 = ampControl.at("ampControl2").get<bool>();
    const Json& outputs = preset.at("outputMixerSettings");
    for (std::size_t type = 0; type < kOutputTypeCount; ++type) {
        const Json& output = outputs.at(kOutputKeys[type]);
        for (std::size_t destination = 0; destination < 3; ++destination) {
            sections.outputRouting[3 * type + destination] = output.at(kDestinationKeys[destination]).get<bool>();
        }
    }
    sections.inputImpedanceMode = preset.at("inputImpedanceMode").get<std::string>();
    from_json(preset.at("onLoadMidiMsgs"), sections.onLoadMidiMsgAssignments);
    sections.colorActive = optionalColor(preset, "presetFootswitchColorActive");
    sections.colorInactive = optionalColor(preset, "presetFootswitchColorInactive");
    return sections;
}

// The pedal function of the kind "func" names; nothing for a kind without a reader. Throws the
// JSON library's exceptions or vlx::Exception for a document that cannot be read.
std::optional<ExpressionPedalFunction> readPedalFunctionOfKind(const std::string& text) {
    const Json json = parseJsonInput<Json>(text);
    const std::string func = json.at("func").get<std::string>();
    if (func == "on-off") {
        ExpOnOffFunction function;
        from_json(json, function);
        return function;
    }
    if (func == "param") {
        ExpParamFunction function;
        from_json(json, function);
        return function;
    }
    if (func == "midi") {
        ExpMidiFunction function;
        from_json(json, function);
        return function;
    }
    return std::nullopt;
}

// The function of an expression-pedal event, or nothing (logged) when the event must be dropped.
std::optional<ExpressionPedalFunction> readPedalFunction(const std::string& text) {
    try {
        auto function = readPedalFunctionOfKind(text);
        if (!function) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Unknown exp pedal function type.");
        }
        return function;
    } catch (const std::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to read exp pedal function: %s", error.what());
        return std::nullopt;
    }
}

std::optional<OnLoadMidiMessageFunction> readMidiFunction(const std::string& text) {
    try {
        OnLoadMidiMessageFunction function;
        from_json(parseJsonInput<Json>(text), function);
        return function;
    } catch (const std::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to parse for MIDI function: %s", error.what());
        return std::nullopt;
    }
}

// One routing flag of an output event; an output type the model has no row for is ignored.
void applyOutputState(CurrentPresetModel& model, bool enable, std::uint32_t output, Destination destination,
                      Signal<void(bool, OutputType)>& signal) {
    if (output >= kOutputTypeCount) {
        return;
    }
    const bool stored = model.withLock([&](CurrentPresetModel& m) {
        bool& flag = m.outputRouting[3 * output + destination];
        flag = enable;
        return flag;
    });
    signal(stored, static_cast<OutputType>(output));
}

} // namespace

void CurrentPresetPart::handleCurrentPresetDataChanged(const CurrentPresetDataChanged& message) {
    const bool sceneLoaded = message.sceneloaded();
    const std::optional<std::string> text = decompressionBuffer_.decompress(message.presetjson());
    if (!text) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to decompressed preset json.");
        return;
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    try {
        // The host and the assignment readers take the library's default JSON type; member
        // order does not matter to them.
        Json preset = parseJsonInput<Json>(*text);
        // Every number is checked before anything is read from the document: a refusal keeps
        // the whole previous preset, as a malformed document does.
        int clamped = 0;
        if (const std::optional<std::string> refusal =
                      outsidevalues::checkPresetDocument(preset, translator_, clamped)) {
            VLX_THROW_AT(kPresetHandlerSource, "%s", refusal->c_str());
        }
        if (clamped > 0) {
            VLX_LOG_WARN_AT(kPresetHandlerSource, "Preset values outside their controls' ranges clamped: %d", clamped);
        }
        PresetSections sections = readPresetSections(preset);

        std::lock_guard<std::mutex> lock(model.mutex);
        // The chain rules the model library keeps on every edit, checked on the whole document
        // before the host builds a single unit of it.
        if (const std::optional<std::string> broken = chainrules::brokenRule(
                    chainrules::blocksOf(*sections.audioGraph), chainrules::categoryTable(model.productProfile))) {
            VLX_THROW_AT(kPresetHandlerSource, "the chain has %s", broken->c_str());
        }
        // The host builds the new chain beside the old one and swaps only when it succeeds, so
        // when it throws here nothing of the document has been applied.
        model.host.loadPreset(*sections.audioGraph, model.tempoBpm);
        model.footswitchAssignments = std::move(sections.footswitchAssignments);
        model.fxLoopState = sections.fxLoopState;
        model.expPedalAssignments = std::move(sections.expPedalAssignments);
        model.ampControl1 = sections.ampControl1;
        model.ampControl2 = sections.ampControl2;
        model.outputRouting = sections.outputRouting;
        model.inputImpedanceMode = std::move(sections.inputImpedanceMode);
        model.onLoadMidiMsgAssignments = std::move(sections.onLoadMidiMsgAssignments);
        model.presetFootswitchColorActive = sections.colorActive;
        model.presetFootswitchColorInactive = sections.colorInactive;
        model.presetDataReceived = true;
    } catch (const std::exception& error) {
        // Against a chain rule, out of range or malformed: nothing was applied.
        const std::string refusal = formatString("Invalid preset received: %s", error.what());
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "%s", refusal.c_str());
        presetInterface_.deviceDataRefused(refusal);
    }

    // Reported whether or not the document was applied: the application shows what the model
    // holds now.
    SignalChain chain;
    FootswitchAssignments footswitchAssignments;
    ExpPedalAssignments expPedalAssignments;
    OnLoadMidiMsgAssignments onLoadMidiMsgAssignments;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        chain = model.getSignalChain();
        footswitchAssignments = model.footswitchAssignments;
        expPedalAssignments = model.expPedalAssignments;
        onLoadMidiMsgAssignments = model.onLoadMidiMsgAssignments;
    }
    presetInterface_.signalChainUpdated(std::move(chain), sceneLoaded);
    presetInterface_.footswitchAssignmentsChanged(std::move(footswitchAssignments));
    presetInterface_.expPedalAssignmentsUpdated(std::move(expPedalAssignments));
    presetInterface_.onLoadMidiMsgAssignmentsUpdated(std::move(onLoadMidiMsgAssignments));
}

void CurrentPresetPart::handleCurrentPresetInfoChanged(const CurrentPresetInfoChanged& message) {
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.displayName = message.displayname();
        model.isDirty = message.isdirty();
        model.isFavorite = message.isfavorite();
        model.presetInfoReceived = true;
    });
    presetInterface_.currentPresetInfoChanged(message.displayname(), message.isdirty(), message.isfavorite());
}

void CurrentPresetPart::handleCurrentPresetDataJsonResponse(const CurrentPresetDataJsonResponse& message) {
    const std::optional<std::string> text = decompressionBuffer_.decompress(message.presetjson());
    if (!text) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to decompressed impoted preset json.");
        return;
    }
    std::string compact;
    try {
        // Compact, in the device's member order; invalid UTF-8 is refused by the parser.
        compact = parseJsonInput<OrderedJson>(*text).dump();
    } catch (const nlohmann::json::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Invalid preset received: %s", error.what());
        compact.clear();
    }
    presetInterface_.currentPresetDataReceived(std::move(compact));
}

void CurrentPresetPart::handleProductProfileResponse(const ProductProfileResponse& message) {
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    try {
        const OrderedJson document = parseJsonInput<OrderedJson>(message.profilejson());
        ProductProfile profile;
        for (const OrderedJson& category : document.at("effectCategories").get_ref<const OrderedJson::array_t&>()) {
            EffectCategory entry;
            entry.categoryName = category.at("categoryName").get<std::string>();
            // A unit is a model id, either alone or as a model entry {"VelmarId": id}.
            for (const OrderedJson& unit : category.at("dspUnits").get_ref<const OrderedJson::array_t&>()) {
                entry.dspUnits.push_back(unit.is_string() ? unit.get<std::string>()
                                                          : unit.at("VelmarId").get<std::string>());
            }
            profile.effectCategories.push_back(std::move(entry));
        }
        model.withLock([&](CurrentPresetModel& m) { m.productProfile = std::move(profile); });
    } catch (const nlohmann::json::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle ProductProfileResponse message %s", error.what());
    }
    ProductProfile stored = model.withLock([](CurrentPresetModel& m) { return m.productProfile; });
    presetInterface_.productProfileReceived(std::move(stored));
}

void CurrentPresetPart::handleFxLoop1EnableChanged(const FxLoop1EnableChanged& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        return model.fxLoopState.fxLoop1Enabled = message.enable();
    });
    presetInterface_.fxLoop1EnableChanged(stored);
}

void CurrentPresetPart::handleFxLoop2EnableChanged(const FxLoop2EnableChanged& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        return model.fxLoopState.fxLoop2Enabled = message.enable();
    });
    presetInterface_.fxLoop2EnableChanged(stored);
}

void CurrentPresetPart::handleFxLoop1BypassChanged(const FxLoop1BypassChanged& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        return model.fxLoopState.fxLoop1Bypassed = message.bypass();
    });
    presetInterface_.fxLoop1BypassChanged(stored);
}

void CurrentPresetPart::handleFxLoop2BypassChanged(const FxLoop2BypassChanged& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        return model.fxLoopState.fxLoop2Bypassed = message.bypass();
    });
    presetInterface_.fxLoop2BypassChanged(stored);
}

void CurrentPresetPart::handleAmpControl1Changed(const AmpControl1Changed& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock(
                                  [&](CurrentPresetModel& model) { return model.ampControl1 = message.ison(); });
    presetInterface_.ampControl1Changed(stored);
}

void CurrentPresetPart::handleAmpControl2Changed(const AmpControl2Changed& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock(
                                  [&](CurrentPresetModel& model) { return model.ampControl2 = message.ison(); });
    presetInterface_.ampControl2Changed(stored);
}

void CurrentPresetPart::handlePresetSpilloverChanged(const PresetSpilloverChanged& message) {
    const bool stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.host.setSpillover(message.ison());
        return model.host.getSpillover();
    });
    presetInterface_.presetSpilloverChanged(stored);
}

void CurrentPresetPart::handlePresetInputImpedanceModeChanged(const PresetInputImpedanceModeChanged& message) {
    std::string stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        return model.inputImpedanceMode = message.presetinputimpedancemode();
    });
    presetInterface_.inputImpedanceChanged(std::move(stored));
}

void CurrentPresetPart::handleExpAutoOffTimeSet(const ExpAutoOffTimeSet& message) {
    const float stored = modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        return model.expAutoOffTimeMs = message.expautoofftimems();
    });
    presetInterface_.expAutoOffTimeSet(stored);
}

void CurrentPresetPart::handleHeadphoneOutputStateChanged(const HeadphoneOutputStateChanged& message) {
    applyOutputState(*modelRefs_.currentPresetModel, message.enable(), message.output(), Headphones,
                     presetInterface_.headphoneOutputStateChanged);
}

void CurrentPresetPart::handleOutput1StateChanged(const Output1StateChanged& message) {
    applyOutputState(*modelRefs_.currentPresetModel, message.enable(), message.output(), Output1,
                     presetInterface_.output1StateChanged);
}

void CurrentPresetPart::handleOutput2StateChanged(const Output2StateChanged& message) {
    applyOutputState(*modelRefs_.currentPresetModel, message.enable(), message.output(), Output2,
                     presetInterface_.output2StateChanged);
}

// The colours, footswitch addresses, link groups and pedal types of the events below pass as the
// device sends them. The assignment models refuse (and log) an address or pedal type they hold no
// list for; the notifications carry the received numbers whatever the model did, and their
// receivers check them before they use them.
void CurrentPresetPart::handlePresetFootswitchColorActiveChanged(const PresetFootswitchColorActiveChanged& message) {
    presetInterface_.presetFootswitchColorActiveChanged(static_cast<RgbColor>(message.value()));
}

void CurrentPresetPart::handlePresetFootswitchColorInactiveChanged(const PresetFootswitchColorInactiveChanged& message) {
    presetInterface_.presetFootswitchColorInactiveChanged(static_cast<RgbColor>(message.value()));
}

void CurrentPresetPart::handleFootswitchLinkGroupSet(const FootswitchLinkGroupSet& message) {
    presetInterface_.footswitchLinkGroupSet(static_cast<FootswitchAddress>(message.footswitchaddress()),
                                            static_cast<LinkGroup>(message.linkgroup()));
}

void CurrentPresetPart::handleFootswitchEffectsStateChanged(const FootswitchEffectsStateChanged& message) {
    presetInterface_.footswitchEffectsStateChanged(static_cast<FootswitchAddress>(message.footswitchaddress()),
                                                   message.newisactive());
}

void CurrentPresetPart::handlePresetLevelChanged(const PresetLevelChanged& message) {
    if (!outsidevalues::isPresetLevel(message.presetlevel())) {
        const std::string refusal =
            formatString("Preset level refused, not a finite number: %g", static_cast<double>(message.presetlevel()));
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "%s", refusal.c_str());
        presetInterface_.deviceDataRefused(refusal);
        return;
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    const std::optional<float> applied = model.withLock([&](CurrentPresetModel& m) -> std::optional<float> {
        const int ownId = m.clientId;
        if ((ownId == 1 || ownId == 3) && message.originatorid() == static_cast<std::uint32_t>(ownId)) {
            // The echo of a level this client already applied and reported: drop it once.
            for (auto pending = echoes_.presetLevels.begin(); pending != echoes_.presetLevels.end(); ++pending) {
                if (*pending == message.presetlevel()) {
                    echoes_.presetLevels.erase(pending);
                    return std::nullopt;
                }
            }
        }
        m.host.setPresetLevel(message.presetlevel());
        return m.host.getPresetLevel();
    });
    if (applied) {
        presetInterface_.presetLevelChanged(*applied);
    }
}

void CurrentPresetPart::handleSetFootswitchAssignment(const SetFootswitchAssignment& message) {
    const FootswitchAddress address = static_cast<FootswitchAddress>(message.footswitchaddress());
    // The amp-control-1 function until the document says otherwise; a document that cannot be
    // read leaves it, and it is placed all the same (the reader stores a kind only once it has
    // read all of it).
    FootswitchFunction function;
    try {
        from_json(parseJsonInput<Json>(message.functionjson()), function);
    } catch (const std::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to parse json: %s", error.what());
    }
    // The model refuses an address or place it has no list for, with its own log line.
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.footswitchAssignments.setFunction(address, message.functionindex(), function);
    });
    presetInterface_.footswitchAssignmentChanged(address, message.functionindex(), std::move(function));
}

void CurrentPresetPart::handleClearFootswitchAssignment(const ClearFootswitchAssignment& message) {
    const FootswitchAddress address = static_cast<FootswitchAddress>(message.footswitchaddress());
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.footswitchAssignments.clearFunction(address, message.functionindex());
    });
    presetInterface_.footswitchAssignmentCleared(address, message.functionindex());
}

// The pedal events below emit their notification whatever the model made of it: the model
// refuses (and logs) a pedal type or an index it holds no function for.
void CurrentPresetPart::handleExpPedalAssignmentAdded(const ExpPedalAssignmentAdded& message) {
    const ExpPedalType type = static_cast<ExpPedalType>(message.exppedaltypeenum());
    std::optional<ExpressionPedalFunction> function = readPedalFunction(message.exppedalfuncjson());
    if (!function) {
        return;
    }
    modelRefs_.currentPresetModel->withLock(
              [&](CurrentPresetModel& model) { model.expPedalAssignments.addFunction(type, *function); });
    presetInterface_.expPedalAssignmentAdded(type, std::move(*function));
}

void CurrentPresetPart::handleExpPedalAssignmentChanged(const ExpPedalAssignmentChanged& message) {
    const ExpPedalType type = static_cast<ExpPedalType>(message.exppedaltypeenum());
    std::optional<ExpressionPedalFunction> function = readPedalFunction(message.functionjson());
    if (!function) {
        return;
    }
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.expPedalAssignments.changeFunction(type, message.functionindex(), *function);
    });
    presetInterface_.expPedalAssignmentChanged(type, static_cast<int>(message.functionindex()), std::move(*function));
}

void CurrentPresetPart::handleExpPedalAssignmentRemoved(const ExpPedalAssignmentRemoved& message) {
    const ExpPedalType type = static_cast<ExpPedalType>(message.exppedaltypeenum());
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.expPedalAssignments.removeFunction(type, message.functionindex());
    });
    presetInterface_.expPedalAssignmentRemoved(type, static_cast<int>(message.functionindex()));
}

void CurrentPresetPart::handleOnLoadMidiMsgAssignmentAdded(const OnLoadMidiMsgAssignmentAdded& message) {
    const std::optional<OnLoadMidiMessageFunction> function = readMidiFunction(message.onloadmidimsgfuncjson());
    if (!function) {
        return;
    }
    modelRefs_.currentPresetModel->withLock(
              [&](CurrentPresetModel& model) { model.onLoadMidiMsgAssignments.add(*function); });
    presetInterface_.onLoadMidiMsgAssignmentAdded(*function);
}

void CurrentPresetPart::handleOnLoadMidiMsgAssignmentChanged(const OnLoadMidiMsgAssignmentChanged& message) {
    const std::optional<OnLoadMidiMessageFunction> function = readMidiFunction(message.messagejson());
    if (!function) {
        return;
    }
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) {
        model.onLoadMidiMsgAssignments.change(message.messageindex(), *function);
    });
    presetInterface_.onLoadMidiMsgAssignmentChanged(message.messageindex(), *function);
}

void CurrentPresetPart::handleOnLoadMidiMsgAssignmentRemoved(const OnLoadMidiMsgAssignmentRemoved& message) {
    modelRefs_.currentPresetModel->withLock(
              [&](CurrentPresetModel& model) { model.onLoadMidiMsgAssignments.remove(message.messageindex()); });
    presetInterface_.onLoadMidiMsgAssignmentRemoved(message.messageindex());
}

} // namespace vlx
