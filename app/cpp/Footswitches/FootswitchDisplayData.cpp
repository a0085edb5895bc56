/*
 * Turns a footswitch's first function, its number of functions and the looper state into two texts
 * and a layout. Nothing is cached: topText(), bottomText() and format() compute from the inputs on
 * each call, and refresh() sends all three results when an input or a followed function signals.
 * For the looper functions the three must agree, since format() inverts the half whose text the
 * other two have chosen. Each getter returns early on unset inputs, so refresh() can run while QML
 * has assigned only some of them.
 */
#include "SignalChain/SignalChainUiModel.h"

#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "Footswitches/FootswitchDisplayData.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FunctionsListFollowing.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"
#include "Looper/LooperManager.h"
#include "Parameters/ParametersModel.h"
#include "SignalChain/NodeUiModel.h"

namespace {

using Format = AbstractFrontPanelItem::Formats;
using LooperState = vlx::LooperState;

// A node id that the chain no longer knows gives "N/A" instead of a null access, so a function may
// outlive the block it points to.
QString shortNodeNameIn(const SignalChainUiModel& chain, const NodeId& node) {
    const NodeUiModel* model = chain.nodeModelForId(node);
    return model != nullptr ? model->shortNodeName() : QStringLiteral("N/A");
}

// Only PlayStop and RecDub look at the state; the other types have a fixed text. There is no
// default case, so a value outside the listed types falls through to the empty string below the
// switch.
QString looperTopText(LooperFunctionTypes::Type type, LooperState state) {
    switch (type) {
    case LooperFunctionTypes::Single:
        return QStringLiteral("EZ LOOPER");
    case LooperFunctionTypes::PlayStop:
        return state == LooperState::S_PLAY ? QStringLiteral("PLAYING") : QStringLiteral("PLAY");
    case LooperFunctionTypes::RecDub:
        return state == LooperState::S_RECORD ? QStringLiteral("RECORDING") : QStringLiteral("RECORD");
    case LooperFunctionTypes::OneShot:
        return QStringLiteral("1-SHOT");
    case LooperFunctionTypes::Undo:
        return QStringLiteral("UNDO");
    case LooperFunctionTypes::HalfSpeed:
        return QStringLiteral("1/2 SPEED");
    case LooperFunctionTypes::Reverse:
        return QStringLiteral("REVERSE");
    }
    return {};
}

} // namespace

FootswitchDisplayData::FootswitchDisplayData(QObject* parent) : QObject(parent) {
    registerFootswitchMetaTypes();
}

FootswitchFunctionsList* FootswitchDisplayData::assignments() const {
    return assignments_;
}

SignalChainUiModel* FootswitchDisplayData::signalChain() const {
    return signalChain_;
}

LooperManager* FootswitchDisplayData::looperManager() const {
    return looperManager_;
}

void FootswitchDisplayData::setAssignments(FootswitchFunctionsList* assignments) {
    // The texts go out before the new first function is connected.
    const auto onListChange = [this] {
        refresh();
        connectFirstFunction(true);
    };
    if (!followFunctionsList(assignments_, assignments, this, onListChange,
                             &AbstractFootswitchFunction::labelChanged)) {
        return;
    }
    // Connecting comes first here, unlike in the list-change handler, and the texts go out before
    // assignmentsChanged.
    connectFirstFunction(false);
    refresh();
    Q_EMIT assignmentsChanged(assignments_);
}

void FootswitchDisplayData::setSignalChain(SignalChainUiModel* signalChain) {
    if (signalChain_ == signalChain) {
        return;
    }
    if (signalChain_ != nullptr) {
        // Without this, a replaced chain that still lives would go on triggering refreshes for
        // texts it no longer supplies.
        disconnect(signalChain_, &SignalChainUiModel::nodeReplaced, this, nullptr);
    }
    signalChain_ = signalChain;
    if (signalChain_ != nullptr) {
        connect(signalChain_, &SignalChainUiModel::nodeReplaced, this, &FootswitchDisplayData::refresh);
    }
    // Both texts depend on the chain being set, so assigning or clearing it can fill or empty them
    // at once.
    refresh();
    Q_EMIT signalChainChanged(signalChain_);
}

void FootswitchDisplayData::setLooperManager(LooperManager* looperManager) {
    if (looperManager_ == looperManager) {
        return;
    }
    if (looperManager_ != nullptr) {
        disconnect(looperManager_, &LooperManager::looperDataChanged, this, nullptr);
    }
    looperManager_ = looperManager;
    if (looperManager_ != nullptr) {
        connect(looperManager_, &LooperManager::looperDataChanged, this, &FootswitchDisplayData::refresh);
    }
    // Needed even if the looper never reports again: the looper texts and the layout also depend
    // on whether a manager is set at all.
    refresh();
    Q_EMIT looperManagerChanged(looperManager_);
}

void FootswitchDisplayData::connectFirstFunction(bool withLooperType) {
    if (assignments_ == nullptr || assignments_->firstFunction() == nullptr) {
        return;
    }
    // Unique connections: a function already heard is not connected twice.
    AbstractFootswitchFunction* first = assignments_->firstFunction();
    connect(first, &AbstractFootswitchFunction::labelChanged, this, &FootswitchDisplayData::refresh,
            Qt::UniqueConnection);
    // What the texts read differs by type: an on/off function supplies blocks, a parameter change
    // a block and a parameter. Each signal behind such a text needs its connection here, or the
    // display keeps the old name.
    if (auto* onOff = qobject_cast<FootswitchOnOffFunction*>(first)) {
        connect(onOff, &FootswitchOnOffFunction::nodesChanged, this, &FootswitchDisplayData::refresh,
                Qt::UniqueConnection);
    } else if (auto* change = qobject_cast<FootswitchParamChangeFunction*>(first)) {
        connect(change, &FootswitchParamChangeFunction::nodeChanged, this, &FootswitchDisplayData::refresh,
                Qt::UniqueConnection);
        connect(change, &FootswitchParamChangeFunction::parameterChanged, this, &FootswitchDisplayData::refresh,
                Qt::UniqueConnection);
    } else if (auto* looper = qobject_cast<FootswitchLooperFunction*>(first); looper != nullptr && withLooperType) {
        connect(looper, &FootswitchLooperFunction::looperTypeChanged, this, &FootswitchDisplayData::refresh,
                Qt::UniqueConnection);
    }
}

void FootswitchDisplayData::refresh() {
    Q_EMIT topTextChanged(topText());
    Q_EMIT bottomTextChanged(bottomText());
    Q_EMIT formatChanged(format());
}

// Counts up to the first placeholder or null, so two functions followed by a placeholder give 2
// whatever comes after. It dereferences assignments_ unchecked: callers must test the list first,
// as topText() and bottomText() do.
int FootswitchDisplayData::functionCount() const {
    int count = 0;
    for (AbstractFootswitchFunction* function : assignments_->functions()) {
        if (function == nullptr || qobject_cast<PlaceholderFootswitchFunction*>(function) != nullptr) {
            break;
        }
        ++count;
    }
    return count;
}

// Picks the text by priority: the user's label, then the number of functions, then the type of the
// single function.
QString FootswitchDisplayData::topText() const {
    if (assignments_ == nullptr || signalChain_ == nullptr || assignments_->firstFunction() == nullptr) {
        return {};
    }
    const AbstractFootswitchFunction* first = assignments_->firstFunction();
    // Tested before the count, so a labelled footswitch with three functions shows its label and
    // not "MULTI".
    if (!first->label().isEmpty()) {
        return first->label();
    }
    const int count = functionCount();
    // The first place is not null at this point, so a count of 0 means that it holds a
    // placeholder: an empty footswitch.
    if (count == 0) {
        return QStringLiteral("+");
    }
    if (count > 1) {
        return QStringLiteral("MULTI");
    }
    if (const auto* onOff = qobject_cast<const FootswitchOnOffFunction*>(first)) {
        // One on/off function can switch several blocks, so "MULTI" can also appear with a
        // function count of 1. The empty case must return first, because front() on an empty
        // vector is undefined.
        const std::vector<NodeId> nodes = onOff->nodes();
        if (nodes.empty()) {
            return QStringLiteral("N/A");
        }
        return nodes.size() > 1 ? QStringLiteral("MULTI") : shortNodeNameIn(*signalChain_, nodes.front());
    }
    if (const auto* change = qobject_cast<const FootswitchParamChangeFunction*>(first)) {
        return shortNodeNameIn(*signalChain_, change->node());
    }
    if (qobject_cast<const FootswitchMidiFunction*>(first) != nullptr ||
        qobject_cast<const FootswitchMidiPCFunction*>(first) != nullptr ||
        qobject_cast<const FootswitchSceneFunction*>(first) != nullptr) {
        return first->name();
    }
    if (const auto* looper = qobject_cast<const FootswitchLooperFunction*>(first)) {
        // The state is read only when a manager is set; without one the text is empty, even for
        // types whose text is fixed.
        return looperManager_ == nullptr ? QString()
                                         : looperTopText(looper->looperType(), looperManager_->looperData().state);
    }
    if (qobject_cast<const FootswitchAmpControl1Function*>(first) != nullptr ||
        qobject_cast<const FootswitchAmpControl2Function*>(first) != nullptr) {
        return first->shortName();
    }
    return QStringLiteral("N/A");
}

// Gives a second text only to a single, unlabelled function that changes a parameter or drives the
// looper. The order of the tests matters: functionCount() and label() are reached only after the
// null checks have passed.
QString FootswitchDisplayData::bottomText() const {
    if (assignments_ == nullptr || signalChain_ == nullptr || assignments_->firstFunction() == nullptr ||
        functionCount() != 1 || !assignments_->firstFunction()->label().isEmpty()) {
        return {};
    }
    const AbstractFootswitchFunction* first = assignments_->firstFunction();
    if (const auto* change = qobject_cast<const FootswitchParamChangeFunction*>(first)) {
        // The lookup goes from block to its parameters to the one parameter, and a miss at any
        // step leaves the lower half empty.
        const NodeUiModel* node = signalChain_->nodeModelForId(change->node());
        if (node == nullptr || node->parametersModel() == nullptr) {
            return {};
        }
        const AbstractRegularParameter* parameter = node->parametersModel()->parameterById(change->parameter());
        return parameter != nullptr ? parameter->shortName() : QString();
    }
    if (const auto* looper = qobject_cast<const FootswitchLooperFunction*>(first); looper && looperManager_) {
        const LooperState state = looperManager_->looperData().state;
        // Pairs with looperTopText(). A PlayStop function reads "PLAYING" over "STOP" in S_PLAY,
        // "PLAY" over "STOPPED" in S_STOP, and "PLAY" over "STOP" in any other state.
        switch (looper->looperType()) {
        case LooperFunctionTypes::PlayStop:
            return state == LooperState::S_STOP ? QStringLiteral("STOPPED") : QStringLiteral("STOP");
        case LooperFunctionTypes::RecDub:
            return state == LooperState::S_DUB ? QStringLiteral("OVERDUBBING") : QStringLiteral("OVERDUB");
        default:
            return {};
        }
    }
    return {};
}

AbstractFrontPanelItem::Formats FootswitchDisplayData::format() const {
    if (assignments_ == nullptr || signalChain_ == nullptr || looperManager_ == nullptr) {
        return Format::BigTopSmallBotFormat;
    }
    // qobject_cast gives null for a null pointer too, so an empty first place takes the plain
    // layout without a test of its own.
    const auto* looper = qobject_cast<const FootswitchLooperFunction*>(assignments_->firstFunction());
    if (looper == nullptr) {
        return Format::BigTopSmallBotFormat;
    }
    // The inverted half is the one whose text names what the looper is doing now.
    const LooperState state = looperManager_->looperData().state;
    switch (looper->looperType()) {
    case LooperFunctionTypes::PlayStop:
        // In S_PLAY the top half is big and inverted, matching "PLAYING"; in S_STOP the bottom
        // half is, matching "STOPPED". In other states, such as S_RECORD, neither half stands out.
        return state == LooperState::S_PLAY   ? Format::BigTopInvertedSmallBotFormat
               : state == LooperState::S_STOP ? Format::SmallTopBigBotInvertedFormat
                                              : Format::SmallTopSmallBotFormat;
    case LooperFunctionTypes::RecDub:
        return state == LooperState::S_RECORD ? Format::BigTopInvertedSmallBotFormat
               : state == LooperState::S_DUB  ? Format::SmallTopBigBotInvertedFormat
                                              : Format::SmallTopSmallBotFormat;
    default:
        return Format::BigCenteredFormat;
    }
}
