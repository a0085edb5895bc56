// The effect-footswitch half of the executor: the press of an effect footswitch with its link
// groups, the functions of each kind, the single-footswitch looper with its double tap and hold,
// the momentary release and the device's own footswitch state reports.

#include "Footswitches/FootswitchFunctionExecutor.h"

#include <exception>
#include <type_traits>
#include <variant>

#include "Core/FxLoopBlocks.h"
#include "Core/NodeId.h"
#include "Device/ScenesManager.h"
#include "FootswitchFunctions/AbstractFootswitchFunction.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FootswitchUiModel.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Looper/LooperManager.h"
#include "Parameters/DiscreteParameters.h"
#include "Parameters/ParametersModel.h"
#include "SignalChain/NodeUiModel.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

using LooperState = vlx::LooperState;

// The slot that executeFunction loads when a scene function is switched off, so switching a scene
// off means going back to the base scene. The cast puts the plain number into the wire enum.
constexpr auto kBaseScene = static_cast<vlx::SceneSlot>(8);

// The mode and tap footswitches of both assignment pages are never switched off by a group.
bool isModeOrTapAddress(unsigned int address) {
    // Addresses come in rows of five and the last of a row is excluded: 4, 9, 14 and 19 give true,
    // while 15 % 5 is 0 and gives false.
    return address % 5 == 4;
}

// The explicit bool& return type matters: without it the lambda would return a copy and the
// assignments in the press and group code would not reach the record. Every alternative of the
// variant must have an isActive member for this to compile.
bool& activeOf(vlx::FootswitchFunction& record) {
    return std::visit([](auto& r) -> bool& { return r.isActive; }, record);
}

bool activeOf(const vlx::FootswitchFunction& record) {
    return std::visit([](const auto& r) { return r.isActive; }, record);
}

// Works for every record kind, so each alternative must also carry a linkGroup. LinkGroup::Off,
// compared as 0 in the press code, means the function is not linked.
vlx::LinkGroup groupOf(const vlx::FootswitchFunction& record) {
    return std::visit([](const auto& r) { return r.linkGroup; }, record);
}

// countNodes writes and switchNode looks up with this same key, so both must build it here.
// Joining the group in keeps equal node names in different groups apart.
std::string nodeKey(const std::string& groupId, const std::string& nodeId) {
    return groupId + "$" + nodeId;
}

// The records of the list's places in order; an empty place (placeholder) has none.
std::array<std::optional<vlx::FootswitchFunction>, 5> recordsOf(const FootswitchFunctionsList* list) {
    // A record keeps the index of its place, because that index is later sent in the
    // AssignmentSlot. The records are copies: changing one does not change the list, the change
    // has to go out through setFootswitchAssignment. A null list gives five empty places.
    std::array<std::optional<vlx::FootswitchFunction>, 5> records;
    if (list == nullptr) {
        return records;
    }
    const auto functions = list->functions();
    for (std::size_t i = 0; i < functions.size() && i < records.size(); ++i) {
        if (functions[i] != nullptr) {
            records[i] = functions[i]->toFootswitchFunction();
        }
    }
    return records;
}

} // namespace

bool FootswitchFunctionExecutor::isFunctionActive(unsigned int address, std::size_t functionIndex) const {
    const auto records = recordsOf(assignments_->list(address));
    // The order of the tests is needed: the bounds check guards the array access and the second
    // test guards the dereference of an empty place.
    return functionIndex < records.size() && records[functionIndex] && activeOf(*records[functionIndex]);
}

// Counts on/off nodes alone, since switchNode is the one reader. A new key starts at 0 in the map,
// so the first use gives 1 and a second function with the same node gives 2.
void FootswitchFunctionExecutor::countNodes(const vlx::FootswitchFunction& record) {
    if (const auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&record)) {
        for (const vlx::FtswOnOffNode& node : onOff->nodes) {
            ++nodeUseCounts_[nodeKey(node.groupId, node.nodeId)];
        }
    }
}

void FootswitchFunctionExecutor::executeEffectFootswitch(unsigned int address) {
    const TimePoint now = timing_.now();
    // A press less than 500 ms after the last preset load is dropped: after a load at 1000 ms,
    // 1499 ms is ignored and 1500 ms is executed. Momentary releases and device reports also come
    // through here, so the guard applies to them too.
    if (now - lastPresetLoad_ < kPresetLoadGuard) {
        return;
    }
    auto records = recordsOf(assignments_->list(address));
    bool executed = false;

    // First pass: the link debounce, and the blocks this press switches through a group.
    for (const auto& record : records) {
        if (!record) {
            continue;
        }
        const int group = static_cast<int>(groupOf(*record));
        // Compares with the last press that ran to the end, whichever footswitch it was on. After
        // a group 2 press at 0 ms, another group 2 function at 30 ms ends the press, while at 50
        // ms it runs. Group 0 is exempt, so unlinked footswitches can follow each other at once.
        if (now - lastEffectPress_ < kLinkDebounce && group == lastLinkGroup_ && group != 0) {
            lastLinkGroup_ = group;
            return; // a second press of a group member within the debounce
        }
        lastLinkGroup_ = group;
        // Must happen before any group member is switched off. If this press uses block X and an
        // active member of the same group uses it too, X counts 1 here and 2 in
        // deactivateLinkGroup, and then switchNode leaves it alone in both places.
        if (group != 0) {
            countNodes(*record);
        }
    }

    // Second pass: switch each function over, tell the device, perform it.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) {
            continue;
        }
        vlx::FootswitchFunction& record = *records[i];
        const bool active = activeOf(record);
        const vlx::LinkGroup group = groupOf(record);
        // The function in the first place decides for the whole footswitch: only when it is about
        // to go on, and is linked, are the others in its group released. Switching it off leaves
        // the group as it is. The loop covers both pages, not just the visible one.
        if (i == 0 && !active && group != vlx::LinkGroup::Off) {
            for (unsigned int other = 0; other < kAddresses; ++other) {
                if (other != address && !isModeOrTapAddress(other)) {
                    deactivateLinkGroup(other, group);
                }
            }
        }
        // Looper functions are performed without flipping isActive and without sending an
        // assignment; what they do depends on the looper's state instead.
        if (std::holds_alternative<vlx::FtswLooperFunction>(record)) {
            executeFunction(record);
        } else {
            // The flip comes first because both the assignment sent to the device and
            // executeFunction read the new state from the record.
            activeOf(record) = !active;
            services_.assignments->setFootswitchAssignment(
                AssignmentSlot{static_cast<vlx::FootswitchAddress>(address), static_cast<std::uint32_t>(i)}, record,
                false);
            executeFunction(record);
        }
        executed = true;
    }

    if (executed) {
        // The counts hold for one press. Left in place, they would add up over presses and
        // switchNode would skip blocks that are no longer shared.
        nodeUseCounts_.clear();
        if (ui_->closeTunerOnPresetLoad()) {
            tunerCheck();
        }
    }
    // Stored at the end, so that the first pass above measured against the previous press and not
    // against this one. It is also stored when the footswitch has no functions.
    lastEffectPress_ = now;
}

// Looks at all five places, not just the first, and leaves functions of other groups and inactive
// ones untouched. The nodes are counted before executeFunction runs, because switchNode needs the
// raised count to recognise a block shared with the press in progress.
void FootswitchFunctionExecutor::deactivateLinkGroup(unsigned int address, vlx::LinkGroup group) {
    auto records = recordsOf(assignments_->list(address));
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i] || groupOf(*records[i]) != group || !activeOf(*records[i])) {
            continue;
        }
        vlx::FootswitchFunction& record = *records[i];
        countNodes(record);
        activeOf(record) = false;
        executeFunction(record);
        services_.assignments->setFootswitchAssignment(
            AssignmentSlot{static_cast<vlx::FootswitchAddress>(address), static_cast<std::uint32_t>(i)}, record, false);
    }
}

// The kind is chosen at compile time for each alternative of the variant. The record must already
// hold its new state: nothing here flips or stores it, so a caller that forgets the flip performs
// the old state again.
void FootswitchFunctionExecutor::executeFunction(const vlx::FootswitchFunction& record) {
    std::visit(
        [this](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, vlx::FtswAmpControl1Function>) {
                // With a scene loaded the amp control is changed in the scene's settings; in the
                // base scene it is changed in the preset's own.
                if (scenesManager_->currentSceneSlot() != PresetSceneSlot::BaseScene) {
                    services_.presetSettings->setSceneAmpControl1(r.isActive);
                } else {
                    services_.presetSettings->setAmpControl1(r.isActive);
                }
            } else if constexpr (std::is_same_v<R, vlx::FtswAmpControl2Function>) {
                if (scenesManager_->currentSceneSlot() != PresetSceneSlot::BaseScene) {
                    services_.presetSettings->setSceneAmpControl2(r.isActive);
                } else {
                    services_.presetSettings->setAmpControl2(r.isActive);
                }
            } else if constexpr (std::is_same_v<R, vlx::FtswMidiFunction>) {
                services_.assignments->sendMidiCCMessage(r.channel, r.cc, r.isActive ? r.valueA : r.valueB);
            } else if constexpr (std::is_same_v<R, vlx::FtswMidiPCFunction>) {
                // The record numbers programs from 1, the wire from 0. Switched off, the program one
                // above the highest (128) is sent. A stored number 0 has no program below it: it
                // selects the lowest program (0) rather than wrapping to 4294967295, which no device
                // could take as a program.
                const std::uint32_t program = r.pc > 0 ? r.pc - 1 : 0u;
                services_.assignments->sendMidiPCMessage(r.channel, r.isActive ? program : 128u);
            } else if constexpr (std::is_same_v<R, vlx::FtswOnOffFunction>) {
                for (const vlx::FtswOnOffNode& node : r.nodes) {
                    switchNode(node.groupId, node.nodeId);
                }
            } else if constexpr (std::is_same_v<R, vlx::FtswParameterChangeFunction>) {
                const vlx::FtswParameterValue& value = r.isActive ? r.valueA : r.valueB;
                // Unwraps the value variant so that changeParameterWire receives the concrete type
                // the parameter was stored with.
                std::visit(
                    [this, &r](const auto& v) {
                        services_.signalChain->changeParameterWire(r.groupId, r.nodeId, r.parameterId, v);
                    },
                    value);
            } else if constexpr (std::is_same_v<R, vlx::FtswSceneFunction>) {
                services_.scenes->loadScene(r.isActive ? r.sceneSlot : kBaseScene);
            } else if constexpr (std::is_same_v<R, vlx::FtswLooperFunction>) {
                switch (r.looperType) {
                case vlx::LooperFunctionType::Single:
                    executeSingleLooper();
                    break;
                case vlx::LooperFunctionType::PlayStop:
                    looper_->playStop();
                    break;
                case vlx::LooperFunctionType::RecDub:
                    looper_->recDub();
                    break;
                case vlx::LooperFunctionType::OneShot:
                    looper_->oneShot();
                    break;
                case vlx::LooperFunctionType::Undo:
                    looper_->undo();
                    break;
                case vlx::LooperFunctionType::HalfSpeed:
                    looper_->halfSpeedToggle();
                    break;
                case vlx::LooperFunctionType::Reverse:
                    looper_->fwdRwdToggle();
                    break;
                }
            }
            // tap, tap-tuner, tuner and mode functions do nothing here
        },
        record);
}

// Takes no target state: the value sent comes from the block's own bypass parameter, not from the
// function's isActive. An unknown group, a missing node or a node without a bypass parameter ends
// the call with nothing sent.
void FootswitchFunctionExecutor::switchNode(const std::string& groupId, const std::string& nodeId) {
    NodeUiModel* node = nullptr;
    try {
        node = signalChain_->nodeModelForId(NodeId(nodeId, groupId));
    } catch (const std::exception&) {
        return; // not a group this chain knows: nothing to switch
    }
    if (node == nullptr || node->parametersModel() == nullptr || node->parametersModel()->bypass() == nullptr) {
        return;
    }
    // A block switched on by this press and off by a group member in the same press keeps its
    // state instead of being switched twice.
    const auto count = nodeUseCounts_.find(nodeKey(groupId, nodeId));
    // A node without an entry, as with an unlinked function, or with a count of 1 is switched
    // normally.
    if (count != nodeUseCounts_.end() && count->second > 1) {
        return;
    }
    const bool bypassed = !node->parametersModel()->bypass()->toggled();
    // The two FX loops are switched by their own requests; every other block gets its "bypass"
    // parameter changed.
    if (nodeId == FX_LOOP_1_BLOCK_ID.nodeId.name) {
        services_.setFxLoop1Bypass(bypassed);
    } else if (nodeId == FX_LOOP_2_BLOCK_ID.nodeId.name) {
        services_.setFxLoop2Bypass(bypassed);
    } else {
        services_.signalChain->changeParameterWire(groupId, nodeId, "bypass", bypassed);
    }
}

void FootswitchFunctionExecutor::executeSingleLooper() {
    const LooperState state = ui_->looperData().state;
    // This path returns before the double-tap fields are set, so the tap that restarts recording
    // does not count as the first of a pair.
    if (ui_->singleLooperStopped()) {
        // A hold stopped the looper; the next tap records again.
        ui_->setSingleLooperStopped(false);
        looper_->recDub();
        return;
    }
    const TimePoint now = timing_.now();
    // Taps at 0 and 150 ms make a pair, a second tap at 200 ms starts a new one. The pair is
    // disarmed when used, so a quick third tap counts as a first tap again. In states other than
    // S_PLAY and S_DUB the second tap has no effect.
    if (doubleTapArmed_ && doubleTapStart_ && now - *doubleTapStart_ < kDoubleTapWindow) {
        doubleTapStart_.reset();
        doubleTapArmed_ = false;
        if (state == LooperState::S_PLAY) {
            looper_->playStop();
        } else if (state == LooperState::S_DUB) {
            // From overdub two calls are needed: the first goes back to playing, the second stops.
            looper_->playStop();
            pressedInOverdub_ = false;
            looper_->playStop();
        }
        return;
    }
    doubleTapStart_ = now;
    doubleTapArmed_ = true;
    switch (state) {
    case LooperState::S_INIT:
    case LooperState::S_PLAY:
        looper_->recDub();
        break;
    case LooperState::S_RECORD:
    case LooperState::S_STOP:
        looper_->playStop();
        break;
    case LooperState::S_DUB:
        // By the time a hold is recognised the state may already read S_PLAY. This flag tells
        // looperHold that the press ended an overdub, so that the hold undoes it instead of
        // stopping the loop.
        pressedInOverdub_ = true;
        looper_->playStop();
        break;
    default:
        break;
    }
}

// Starts a 750 ms timer whose action comes when it runs out; effectReleased stops it if the
// footswitch is let go earlier. Only a looper function in the first place counts, and states other
// than S_PLAY and S_DUB start nothing.
void FootswitchFunctionExecutor::looperHold(uint index) {
    const auto* list = assignments_->getFunctionsListForHwFootswitch(index).value<FootswitchFunctionsList*>();
    const auto first = recordsOf(list)[0];
    if (!first || !std::holds_alternative<vlx::FtswLooperFunction>(*first)) {
        return;
    }
    const LooperState state = ui_->looperData().state;
    if (state == LooperState::S_PLAY) {
        if (pressedInOverdub_) {
            undoAfterHold_->start(kLooperHoldMs);
            pressedInOverdub_ = false;
        } else {
            stopAfterHold_->start(kLooperHoldMs);
        }
    } else if (state == LooperState::S_DUB) {
        undoAfterHold_->start(kLooperHoldMs);
    }
}

void FootswitchFunctionExecutor::effectReleased(uint index) {
    const auto* list = ui_->functionsListForFootswitch(index).value<FootswitchFunctionsList*>();
    const auto first = recordsOf(list)[0];
    if (!first) {
        return;
    }
    const bool momentary =
        std::visit([](const auto& r) { return r.switchType == vlx::SwitchType::Momentary; }, *first);
    // Relies on the press having switched the function on: executing the same footswitch again
    // flips it back. The first function's switch type decides for all places.
    if (momentary) {
        // On while pressed, off after release.
        executeEffectFootswitch(ui_->footswitchAddress(index));
    }
    if (std::holds_alternative<vlx::FtswLooperFunction>(*first)) {
        // A hold shorter than its time has no hold effect.
        undoAfterHold_->stop();
        stopAfterHold_->stop();
    }
}

void FootswitchFunctionExecutor::onFootswitchEffectsStateChanged(vlx::FootswitchAddress address, bool newIsActive) {
    const auto at = static_cast<unsigned int>(address);
    // A report that matches the stored state is ignored; executing it would flip the function away
    // from what the device has. An address with no function reads as inactive, so a report of true
    // still reaches the executor, which then finds nothing to run.
    if (newIsActive != isFunctionActive(at, 0)) {
        executeEffectFootswitch(at);
    }
}
