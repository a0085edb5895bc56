/*
 * Decides whether one candidate model may go into the current signal chain, either as an addition
 * or in place of another block. The setters store the inputs and announce real changes; with
 * automatic recalculation on, these lead to recalculate(), which signals only when the answer
 * differs from the last one. canBeSelected() needs a candidate id, a chain and both providers,
 * then walks the active checks and stops at the first refusal. The checks that count share one
 * pattern: weigh the candidate, add what the chain holds, and take off the block to be replaced.
 */
#include "NodeLibrary/NodeSelectionRestrictions.h"

#include <array>
#include <set>

#include "Logging/AppLogger.h"
#include "NodeLibrary/CategoryRepository.h"

namespace {

// The categories whose blocks carry a cabinet.
const std::set<CategoryId> kCabinetCategories{CategoryId::Combos, CategoryId::HalfStacks, CategoryId::BassAmps,
                                              CategoryId::Cabinets, CategoryId::ImpulseResponse};

// The device runs one convolution engine: at most one of these models per chain.
const std::set<QString> kConvolutionModelIds{
    QStringLiteral("ACD_SablinReverb65IvrelVibratoCabIRConvRvb"),
    QStringLiteral("ACD_SablinReverb65VibratoCabIRConvRvb"),
    QStringLiteral("ACD_KelderanReverb65CabIRConvRvb"),
    QStringLiteral("ACD_MorvelReverb65VibratoCabIRConvRvb"),
    QStringLiteral("ACD_MorvelReverb65IvrelVibratoCabIRConvRvb"),
    QStringLiteral("ACD_BVAlcornVibratoCabIRConRvb"),
    QStringLiteral("ACD_SablinReverb68CustomCabIRConvRvb"),
    QStringLiteral("ACD_MorvelReverbCustom15VibratoCabIRConvRvb"),
    QStringLiteral("ACD_BVSpring63Conv"),
    QStringLiteral("ACD_BVSpring65Conv"),
    QStringLiteral("ACD_BVCathedralConv"),
    QStringLiteral("ACD_BVHallOfDoomConv"),
    QStringLiteral("ACD_BVRichPlateConv"),
    QStringLiteral("ACD_BVAmbienceConv"),
    QStringLiteral("ACD_BVChamberConv"),
    QStringLiteral("ACD_BVNewAgeHallConv"),
    QStringLiteral("ACD_BVEtherealHallConv"),
    QStringLiteral("ACD_BVWarmPlateConv"),
    QStringLiteral("ACD_HarwickDriveConv"),
};

const QString kLooperModelId = QStringLiteral("ACD_Ravell");
constexpr int kMaxLoopers = 2;
constexpr int kMaxCabinets = 2;

// By position in the device's FX-loop list: whether the model at i may be chosen while the
// model at j is in the chain (the loops share the device's send and return jacks).
constexpr int kFxLoopCount = 5;
// The table is symmetric, so the order in which two loops are chosen does not matter, and its
// diagonal is false, so no loop is allowed twice. Besides that, index 4 excludes 2 and 3: with
// loop 4 in the chain, candidate 2 reads [2][4], which is false, while candidate 1 reads [1][4],
// which is true.
constexpr std::array<std::array<bool, kFxLoopCount>, kFxLoopCount> kFxLoopPairs{{
    {false, true, true, true, true},
    {true, false, true, true, true},
    {true, true, false, true, false},
    {true, true, true, false, false},
    {true, true, false, false, false},
}};
// Whether the model at i may sit on the guitar line (row 0) or the microphone line (row 1);
// the split and mix lines take no FX loop.
constexpr std::array<std::array<bool, kFxLoopCount>, 2> kFxLoopLines{{
    {true, true, true, true, true},
    {false, false, true, true, true},
}};

// Loops beyond the five of the tables (a newer device's list) may sit on either line and only
// exclude a second block of themselves.
bool fxLoopPairAllowed(int candidate, int present) {
    // Both indices must lie inside the table; a single one from 5 up sends the pair to the rule
    // below. Candidate 5 beside present 2 is allowed, 5 beside 5 is not.
    if (candidate < kFxLoopCount && present < kFxLoopCount) {
        return kFxLoopPairs[size_t(candidate)][size_t(present)];
    }
    return candidate != present;
}

bool fxLoopLineAllowed(int line, int candidate) {
    // Refusing the other lines first also keeps the row lookup below in range: the line's own
    // value is the row index, so Guitar and Mic must stay 0 and 1, as the table has them.
    if (line != GroupType::Guitar && line != GroupType::Mic) {
        return false;
    }
    // The count is tested first so that an index of 5 or more does not reach the table. On the
    // microphone line candidates 0 and 1 are refused, 2 and up accepted.
    return candidate >= kFxLoopCount || kFxLoopLines[size_t(line)][size_t(candidate)];
}

} // namespace

NodeSelectionRestrictions::NodeSelectionRestrictions(QObject* parent) : QObject(parent) {
    // The list property's type, by the name the screens and the change signal use.
    qRegisterMetaType<QList<Restriction>>("QList<NodeSelectionRestrictions::Restriction>");
    // canBeSelected() runs the checks in this order. All of them must pass, so the order decides
    // which one refuses first, not the answer.
    for (Restriction restriction : {ProcessorUtilization, FXLoopCoexistence, ConvolutionReverbLimit,
                                    ComboHalfStackCabinetsLimit, RavellEffectsLimit}) {
        activeChecks_.push_back(RESTRICTION_CHECKS.at(restriction));
    }
    connect(this, &NodeSelectionRestrictions::enableAutomaticRecalculationsChanged, this,
            &NodeSelectionRestrictions::setUpRecalculation);
    // The signal fires only on a later change, so the initial state has to be set up by a direct
    // call.
    setUpRecalculation();
}

void NodeSelectionRestrictions::setUpRecalculation() {
    if (!enableAutomaticRecalculations_) {
        disconnect(this, nullptr, nullptr, nullptr);
        return;
    }
    // A chain's own signals are connected once it arrives through signalChainChanged. A null chain
    // is recalculated too, and canBeSelected() then answers false.
    connect(this, &NodeSelectionRestrictions::signalChainChanged, this, [this](SignalChainContents* chain) {
        recalculate();
        if (chain != nullptr) {
            // Connections to an earlier chain stay; they recalculate against the current one.
            connect(chain, &SignalChainContents::nodeInserted, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainContents::nodeDeleted, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainContents::nodeReplaced, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainContents::allNodesReplaced, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainContents::cab2EnabledChanged, this, &NodeSelectionRestrictions::recalculate);
        }
    });
    connect(this, &NodeSelectionRestrictions::velmarIdChanged, this, &NodeSelectionRestrictions::recalculate);
    connect(this, &NodeSelectionRestrictions::velmarIdToReplaceChanged, this, &NodeSelectionRestrictions::recalculate);
    connect(this, &NodeSelectionRestrictions::dualCabEnabledChanged, this, &NodeSelectionRestrictions::recalculate);
    connect(this, &NodeSelectionRestrictions::blockToReplaceDualCabEnabledChanged, this,
            &NodeSelectionRestrictions::recalculate);
    connect(this, &NodeSelectionRestrictions::categoriesProviderChanged, this, &NodeSelectionRestrictions::recalculate);
    connect(this, &NodeSelectionRestrictions::utilizationProviderChanged, this,
            &NodeSelectionRestrictions::recalculate);
    connect(this, &NodeSelectionRestrictions::enabledRestrictionsChanged, this,
            &NodeSelectionRestrictions::recalculate);
    // Only the FX-loop rule reads the line.
    connect(this, &NodeSelectionRestrictions::signalChainLineTypeChanged, this, [this] {
        if (signalChain_ && signalChain_->fxLoopVelmarIds().contains(velmarId_)) {
            recalculate();
        }
    });
}

// Serves signals with differing arguments, which Qt lets a slot ignore; all input is read from the
// members instead. That is why each setter stores its value before it emits: a direct connection
// runs this function inside the Q_EMIT.
void NodeSelectionRestrictions::recalculate() {
    const bool answer = canBeSelected();
    if (answer != lastAnswer_) {
        lastAnswer_ = answer;
        Q_EMIT canBeSelectedChanged(answer);
    }
}

void NodeSelectionRestrictions::setSignalChain(SignalChainContents* signalChain) {
    if (signalChain != signalChain_) {
        signalChain_ = signalChain;
        Q_EMIT signalChainChanged(signalChain);
    }
}

void NodeSelectionRestrictions::setVelmarId(const QString& velmarId) {
    if (velmarId != velmarId_) {
        velmarId_ = velmarId;
        Q_EMIT velmarIdChanged(velmarId_);
    }
}

// Changing both the candidate and the block to replace takes two calls. With automatic
// recalculation each is evaluated by itself, so between them the answer belongs to the mixed pair.
void NodeSelectionRestrictions::setVelmarIdToReplace(const QString& velmarId) {
    if (velmarId != velmarIdToReplace_) {
        velmarIdToReplace_ = velmarId;
        Q_EMIT velmarIdToReplaceChanged(velmarIdToReplace_);
    }
}

void NodeSelectionRestrictions::setSignalChainLineType(GroupType::Type line) {
    if (line != signalChainLineType_) {
        signalChainLineType_ = line;
        Q_EMIT signalChainLineTypeChanged(signalChainLineType_);
    }
}

// While this is on, the cabinet rule counts the candidate as two cabinets, whatever its category.
void NodeSelectionRestrictions::setDualCabEnabled(bool enabled) {
    if (enabled != dualCabEnabled_) {
        dualCabEnabled_ = enabled;
        Q_EMIT dualCabEnabledChanged(enabled);
    }
}

// Describes the block named by velmarIdToReplace_; the cabinet rule reads it only when that id is
// not empty.
void NodeSelectionRestrictions::setBlockToReplaceDualCabEnabled(bool enabled) {
    if (enabled != blockToReplaceDualCabEnabled_) {
        blockToReplaceDualCabEnabled_ = enabled;
        Q_EMIT blockToReplaceDualCabEnabledChanged(enabled);
    }
}

// Replaces the set of active checks, all or nothing: the new list is built aside, and one unknown
// value leaves the members as they were, without a signal. An empty list is accepted and leaves
// only the guard at the top of canBeSelected(). There is no comparison with the current list, so
// setting an equal one signals as well.
void NodeSelectionRestrictions::setEnabledRestrictions(const QList<Restriction>& restrictions) {
    std::vector<Check> checks;
    for (Restriction restriction : restrictions) {
        const auto found = RESTRICTION_CHECKS.find(restriction);
        if (found == RESTRICTION_CHECKS.end()) {
            AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                      "Refused node selection restrictions: " +
                                          std::to_string(static_cast<int>(restriction)) + " is no restriction");
            return;
        }
        checks.push_back(found->second);
    }
    enabledRestrictions_ = restrictions;
    activeChecks_ = std::move(checks);
    Q_EMIT enabledRestrictionsChanged(enabledRestrictions_);
}

void NodeSelectionRestrictions::setCategoriesProvider(NodeCategoriesSource* provider) {
    if (provider != categoriesProvider_) {
        categoriesProvider_ = provider;
        Q_EMIT categoriesProviderChanged(provider);
    }
}

void NodeSelectionRestrictions::setUtilizationProvider(ProcessorUtilizationProvider* provider) {
    if (provider != utilizationProvider_) {
        utilizationProvider_ = provider;
        Q_EMIT utilizationProviderChanged(provider);
    }
}

void NodeSelectionRestrictions::setEnableAutomaticRecalculations(bool enabled) {
    if (enabled != enableAutomaticRecalculations_) {
        enableAutomaticRecalculations_ = enabled;
        Q_EMIT enableAutomaticRecalculationsChanged(enabled);
    }
}

bool NodeSelectionRestrictions::canBeSelected() const {
    // The checks dereference these three pointers without testing them, so this guard has to stay
    // in front. It applies whatever checks are active: without a utilization provider the answer
    // is false even when the processor check is switched off.
    if (velmarId_.isEmpty() || !utilizationProvider_ || !signalChain_ || !categoriesProvider_) {
        return false;
    }
    for (Check check : activeChecks_) {
        if (!(this->*check)()) {
            return false;
        }
    }
    return true;
}

bool NodeSelectionRestrictions::checkProcessorUtilization() const {
    // An empty velmarIdToReplace_ stands for a plain addition; otherwise the provider judges the
    // exchange as a whole.
    return velmarIdToReplace_.isEmpty() ? utilizationProvider_->canAddNode(velmarId_)
                                        : utilizationProvider_->canReplaceNode(velmarIdToReplace_, velmarId_);
}

bool NodeSelectionRestrictions::checkFxLoopCoexistence() const {
    const QStringList loops = signalChain_->fxLoopVelmarIds();
    // The position in the device's list selects the row in both tables, so that list's order must
    // match theirs. A model that is not listed is no FX loop and passes.
    const int candidate = loops.indexOf(velmarId_);
    if (candidate < 0) {
        return true;
    }
    if (!fxLoopLineAllowed(signalChainLineType_, candidate)) {
        return false;
    }
    for (int present = 0; present < loops.size(); ++present) {
        const QString& loop = loops.at(present);
        // The candidate also meets its own index, where the pair is refused, so a second copy is
        // possible only in place of the first. A loop about to be replaced does not count: with
        // loop 4 in the chain, candidate 2 is refused as an addition and accepted in place of loop
        // 4.
        if (!fxLoopPairAllowed(candidate, present) && signalChain_->containsNodeWithVelmarId(loop) &&
            loop != velmarIdToReplace_) {
            return false;
        }
    }
    return true;
}

// Works on presence: the chain adds one whether it holds one such model or several. Adding a
// convolution model to a chain that has one gives 1 + 1 = 2 and is refused; putting it in place of
// that one gives 1 + 1 - 1 = 1 and passes. A candidate of another kind beside a convolution model
// gives 0 + 1 = 1 and passes.
bool NodeSelectionRestrictions::checkConvolutionReverbLimit() const {
    int count = kConvolutionModelIds.count(velmarId_) != 0 ? 1 : 0;
    for (const QString& model : kConvolutionModelIds) {
        if (signalChain_->containsNodeWithVelmarId(model)) {
            ++count;
            break;
        }
    }
    if (kConvolutionModelIds.count(velmarIdToReplace_) != 0) {
        --count;
    }
    return count == 0 || count == 1;
}

// A model without a known category counts as no cabinet, and so does an id that isExternalCabId()
// accepts, even when its category is in the set.
bool NodeSelectionRestrictions::isCabinetModel(const QString& velmarId) const {
    const auto category = categoriesProvider_->findNodeCategory(velmarId);
    return category && kCabinetCategories.count(*category) != 0 && !isExternalCabId(velmarId);
}

int NodeSelectionRestrictions::cabinetWeight(const SignalChainContents::ChainNode& node) const {
    if (!isCabinetModel(node.velmarId)) {
        return 0;
    }
    // The second cabinet matters only for a cabinet model; on other blocks cab2Enabled has been
    // ignored by the test above.
    return node.cab2Enabled ? 2 : 1;
}

bool NodeSelectionRestrictions::checkComboHalfStackCabinetsLimit() const {
    // These ids pass before the category lookup, so they need no category and are accepted even
    // when the chain is full.
    if (isExternalCabId(velmarId_)) {
        return true;
    }
    const auto category = categoriesProvider_->findNodeCategory(velmarId_);
    // A candidate without a category is refused, whereas such a block already in the chain merely
    // weighs nothing.
    if (!category) {
        return false;
    }
    // The dual setting wins over the category. A dual candidate beside one single-cabinet combo
    // gives 2 + 1 = 3 and is refused; in place of that combo it gives 3 - 1 = 2 and passes.
    int total = dualCabEnabled_ ? 2 : (kCabinetCategories.count(*category) != 0 ? 1 : 0);
    for (const auto& node : signalChain_->guitarAndMicNodes()) {
        total += cabinetWeight(node);
    }
    if (!velmarIdToReplace_.isEmpty()) {
        // A block to be replaced whose category is unknown weighs nothing.
        total -= blockToReplaceDualCabEnabled_ ? 2 : (isCabinetModel(velmarIdToReplace_) ? 1 : 0);
    }
    return total <= kMaxCabinets;
}

bool NodeSelectionRestrictions::checkRavellEffectsLimit() const {
    if (velmarId_ != kLooperModelId) {
        return true;
    }
    // The candidate counts itself first. With two loopers in the chain another one gives 3 and is
    // refused, while in place of one of them it gives 3 - 1 = 2 and passes.
    int count = 1;
    for (const auto& node : signalChain_->guitarAndMicNodes()) {
        count += node.velmarId == kLooperModelId ? 1 : 0;
    }
    if (velmarIdToReplace_ == kLooperModelId) {
        --count;
    }
    return count <= kMaxLoopers;
}
