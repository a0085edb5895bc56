#include "SignalChain/SignalChainUiModel.h"

#include "Footswitches/PresetFootswitchAssignmentsExecutor.h"

#include <algorithm>

#include "Device/ScenesManager.h"
#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Looper/LooperManager.h"
#include "Parameters/ContinuousParameters.h"
#include "Parameters/DiscreteParameters.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/Translator.h"
#include "SignalChain/NodeUiModel.h"

namespace {

bool isPlaceholder(const AbstractFootswitchFunction* function) {
    return function == nullptr || qobject_cast<const PlaceholderFootswitchFunction*>(function) != nullptr;
}

// Stores the new target and notifies when it differs; a destroyed target reads as none.
template <typename T, typename Notify> void assignInput(QPointer<T>& input, T* value, Notify notify) {
    if (input.data() == value) {
        return;
    }
    input = value;
    notify(value);
}

} // namespace

PresetFootswitchAssignmentsExecutor::PresetFootswitchAssignmentsExecutor(QObject* parent) : QObject(parent) {
    registerFootswitchMetaTypes();
    qRegisterMetaType<SignalChainUiModel*>("SignalChainUiModel*");
    qRegisterMetaType<Translator*>("Translator*");
    qRegisterMetaType<ScenesManager*>("ScenesManager*");
    qRegisterMetaType<LooperManager*>("LooperManager*");
}

PresetFootswitchAssignmentsExecutor::~PresetFootswitchAssignmentsExecutor() = default;

FootswitchFunctionsList* PresetFootswitchAssignmentsExecutor::assignments() const {
    return assignments_;
}

void PresetFootswitchAssignmentsExecutor::setAssignments(FootswitchFunctionsList* assignments) {
    assignInput(assignments_, assignments, [this](auto* value) { Q_EMIT assignmentsChanged(value); });
}

SignalChainUiModel* PresetFootswitchAssignmentsExecutor::signalChain() const {
    return signalChain_;
}

void PresetFootswitchAssignmentsExecutor::setSignalChain(SignalChainUiModel* signalChain) {
    assignInput(signalChain_, signalChain, [this](auto* value) { Q_EMIT signalChainChanged(value); });
}

Translator* PresetFootswitchAssignmentsExecutor::translator() const {
    return translator_;
}

void PresetFootswitchAssignmentsExecutor::setTranslator(Translator* translator) {
    assignInput(translator_, translator, [this](auto* value) { Q_EMIT translatorChanged(value); });
}

ScenesManager* PresetFootswitchAssignmentsExecutor::scenesManager() const {
    return scenesManager_;
}

void PresetFootswitchAssignmentsExecutor::setScenesManager(ScenesManager* scenesManager) {
    assignInput(scenesManager_, scenesManager, [this](auto* value) { Q_EMIT scenesManagerChanged(value); });
}

LooperManager* PresetFootswitchAssignmentsExecutor::looperManager() const {
    return looperManager_;
}

void PresetFootswitchAssignmentsExecutor::setLooperManager(LooperManager* looperManager) {
    assignInput(looperManager_, looperManager, [this](auto* value) { Q_EMIT looperManagerChanged(value); });
}

void PresetFootswitchAssignmentsExecutor::onFootswitchStateChanged(bool state) {
    nodeUseCounts_.clear();
    if (assignments_ == nullptr || signalChain_ == nullptr) {
        return;
    }
    const auto functions = assignments_->functions();
    for (const AbstractFootswitchFunction* function : functions) {
        const auto* onOff = qobject_cast<const FootswitchOnOffFunction*>(function);
        if (onOff != nullptr && onOff->switchLink() != SwitchLink::Off) {
            countLinkedNodes(*onOff);
        }
    }
    deactivateLinkedFootswitches();
    // The guarded pointers may have been cleared by what the deactivation set off.
    if (assignments_ == nullptr || signalChain_ == nullptr) {
        return;
    }
    for (AbstractFootswitchFunction* function : assignments_->functions()) {
        if (isPlaceholder(function)) {
            break;
        }
        if (const auto* change = qobject_cast<const FootswitchParamChangeFunction*>(function)) {
            executeParamChange(*change, state);
        } else if (const auto* onOff = qobject_cast<const FootswitchOnOffFunction*>(function)) {
            executeOnOff(*onOff);
        } else if (qobject_cast<const FootswitchAmpControl1Function*>(function) != nullptr) {
            executeAmpControl(1, state);
        } else if (qobject_cast<const FootswitchAmpControl2Function*>(function) != nullptr) {
            executeAmpControl(2, state);
        } else if (const auto* cc = qobject_cast<const FootswitchMidiFunction*>(function)) {
            executeMidiCC(*cc, state);
        } else if (const auto* pc = qobject_cast<const FootswitchMidiPCFunction*>(function)) {
            executeMidiPC(*pc, state);
        } else if (const auto* looper = qobject_cast<const FootswitchLooperFunction*>(function)) {
            executeLooper(*looper);
        }
        // Scene and unsupported functions have nothing to carry out here.
    }
}

void PresetFootswitchAssignmentsExecutor::countLinkedNodes(const FootswitchOnOffFunction& function) {
    for (const NodeId& node : function.nodes()) {
        ++nodeUseCounts_[node];
    }
}

void PresetFootswitchAssignmentsExecutor::deactivateLinkedFootswitches() {
    if (assignments_ == nullptr || signalChain_ == nullptr) {
        return;
    }
    const AbstractFootswitchFunction* own = assignments_->firstFunction();
    if (own == nullptr) {
        return;
    }
    // Link Off answers nothing.
    auto linked = signalChain_->assignments()->linkedFunctions(own->switchLink());
    linked.erase(std::remove_if(linked.begin(), linked.end(), [own](const auto& other) { return other[0] == own; }),
                 linked.end());

    // Every node count first, so a node switched by this footswitch and by a linked one is left
    // alone by both.
    for (const auto& other : linked) {
        for (const AbstractFootswitchFunction* function : other) {
            const auto* onOff = qobject_cast<const FootswitchOnOffFunction*>(function);
            if (onOff != nullptr && onOff->active()) {
                countLinkedNodes(*onOff);
            }
        }
    }
    for (const auto& other : linked) {
        for (AbstractFootswitchFunction* function : other) {
            if (isPlaceholder(function) || !function->active()) {
                continue;
            }
            if (const auto* change = qobject_cast<const FootswitchParamChangeFunction*>(function)) {
                executeParamChange(*change, false);
            } else if (const auto* onOff = qobject_cast<const FootswitchOnOffFunction*>(function)) {
                executeOnOff(*onOff);
            } else if (qobject_cast<const FootswitchAmpControl1Function*>(function) != nullptr) {
                executeAmpControl(1, false);
            } else if (qobject_cast<const FootswitchAmpControl2Function*>(function) != nullptr) {
                executeAmpControl(2, false);
            }
            // Through the property, as a QML write: the change goes to the device, and a scene
            // function returns to the base scene when its scene is the current one.
            function->setProperty("active", false);
        }
    }
}

void PresetFootswitchAssignmentsExecutor::executeOnOff(const FootswitchOnOffFunction& function) {
    for (const NodeId& id : function.nodes()) {
        const NodeUiModel* node = signalChain_->nodeModelForId(id);
        if (node == nullptr) {
            continue; // no longer in the chain: nothing to switch
        }
        if (node->isUnknown()) {
            return; // a block this application does not know ends the walk
        }
        BypassParameter* bypass = node->parametersModel() != nullptr ? node->parametersModel()->bypass() : nullptr;
        if (bypass != nullptr && nodeUseCounts_[id] <= 1) {
            bypass->setToggledState(!bypass->toggled());
        }
    }
}

void PresetFootswitchAssignmentsExecutor::executeParamChange(const FootswitchParamChangeFunction& function,
                                                             bool state) {
    const NodeUiModel* node = signalChain_->nodeModelForId(function.node());
    if (node == nullptr || node->isUnknown() || node->parametersModel() == nullptr) {
        return;
    }
    AbstractRegularParameter* parameter = node->parametersModel()->parameterById(function.parameter());
    if (parameter == nullptr) {
        return;
    }
    const QVariant value = state ? function.activeValue() : function.inactiveValue();
    // Knobs and sliders take the wire value as it is; lists and switches are matched by the text
    // the value shows as.
    if (qobject_cast<KnobParameter*>(parameter) != nullptr || qobject_cast<SliderParameter*>(parameter) != nullptr) {
        static_cast<ContinuousParameter*>(parameter)->setWireValue(function.node(), value.toFloat());
        return;
    }
    if (translator_ == nullptr) {
        return;
    }
    const QString shown = translator_->translateWireValue(node->velmarId(), function.parameter(), value).toString();
    if (auto* multi = qobject_cast<MultiParameter*>(parameter)) {
        multi->setSelectedIndexByValue(shown);
    } else if (auto* position = qobject_cast<SwitchParameter*>(parameter)) {
        position->setPositionByValue(shown);
    }
}

void PresetFootswitchAssignmentsExecutor::executeAmpControl(int control, bool state) {
    PresetSettingsUiModel* settings = signalChain_->currentPresetSettingsModel();
    const bool onBaseScene =
        scenesManager_ == nullptr || scenesManager_->currentSceneSlot() == PresetSceneSlot::BaseScene;
    if (onBaseScene) {
        control == 1 ? settings->setAmpControl1(state) : settings->setAmpControl2(state);
    } else {
        control == 1 ? settings->setSceneAmpControl1(state) : settings->setSceneAmpControl2(state);
    }
}

void PresetFootswitchAssignmentsExecutor::executeMidiCC(const FootswitchMidiFunction& function, bool state) {
    signalChain_->assignments()->sendMidiCCMessage(static_cast<unsigned>(function.channel()),
                                                   static_cast<unsigned>(function.number()),
                                                   static_cast<unsigned>(state ? function.activeValue()
                                                                               : function.inactiveValue()));
}

void PresetFootswitchAssignmentsExecutor::executeMidiPC(const FootswitchMidiPCFunction& function, bool state) {
    signalChain_->assignments()->sendMidiPCMessage(static_cast<unsigned>(function.channel()),
                                                   state ? static_cast<unsigned>(function.number()) : 0u);
}

void PresetFootswitchAssignmentsExecutor::executeLooper(const FootswitchLooperFunction& function) {
    if (looperManager_ == nullptr) {
        return;
    }
    // Sent on every change of state: the looper keeps its own state.
    switch (function.looperType()) {
    case LooperFunctionTypes::PlayStop:
        looperManager_->playStop();
        break;
    case LooperFunctionTypes::RecDub:
        looperManager_->recDub();
        break;
    case LooperFunctionTypes::OneShot:
        looperManager_->oneShot();
        break;
    case LooperFunctionTypes::Undo:
        looperManager_->undo();
        break;
    case LooperFunctionTypes::HalfSpeed:
        looperManager_->halfSpeedToggle();
        break;
    case LooperFunctionTypes::Reverse:
        looperManager_->fwdRwdToggle();
        break;
    case LooperFunctionTypes::Single:
        break;
    }
}
