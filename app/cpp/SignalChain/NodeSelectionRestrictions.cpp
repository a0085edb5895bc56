/*
 * Answers whether a candidate model may be added to the chain, or may take the place of a given
 * block. The setters store the inputs and emit change signals; while automatic recalculation is
 * wired up, these signals and the chain's own node events lead to recalculate, which reports only
 * a changed answer. canBeSelected first requires all inputs and then runs the active checks, each
 * of which reads the stored inputs and leaves the actual limits to vlx::chainrules or the
 * utilization provider. The counting checks share one scheme: candidate plus chain, minus the
 * block being replaced.
 */
#include "SignalChain/NodeSelectionRestrictions.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Constants/SpecialBlockIds.h"
#include "Logging/AppLogger.h"
#include "NodeLibrary/CategoryRepository.h"
#include "source/Shared/ChainRules.h"

namespace {

// The categories whose blocks carry a cabinet, by the names the rules give them.
const std::set<CategoryId>& cabinetCategories() {
    // Built once on first use. The names are turned into CategoryId values because
    // findNodeCategory results are looked up in this set.
    static const std::set<CategoryId> categories = [] {
        std::set<CategoryId> ids;
        for (const std::string& name : vlx::chainrules::cabinetCategoryNames()) {
            ids.insert(categoryIdFromSdkName(name));
        }
        return ids;
    }();
    return categories;
}

bool isConvolutionModel(const QString& velmarId) {
    return vlx::chainrules::isConvolutionModel(velmarId.toStdString());
}

// Held as a QString so that the looper check can compare it directly with the stored model ids.
const QString kLooperModelId = QString::fromLatin1(vlx::chainrules::kLooperModelId);

// The blocks the cabinet-count rule exempts: it neither counts them nor refuses them. One id, the
// external cabinet, which sends the signal out of the device rather than modelling a cabinet;
// the list is the rule's own, filled from the fixed id on first use.
const std::vector<QString>& cabinetLimitExemptIds() {
    static const std::vector<QString> ids{QString::fromStdString(externalCabModelId)};
    return ids;
}

bool isCabinetLimitExempt(const QString& velmarId) {
    const auto& ids = cabinetLimitExemptIds();
    return std::find(ids.begin(), ids.end(), velmarId) != ids.end();
}

} // namespace

NodeSelectionRestrictions::NodeSelectionRestrictions(QObject* parent) : QObject(parent) {
    // The list property's type, by the name the screens and the change signal use.
    qRegisterMetaType<QList<Restriction>>("QList<NodeSelectionRestrictions::Restriction>");
    // All five restrictions, in the order of their values, named directly rather than looked up
    // in RESTRICTION_CHECKS: a new item does not depend on that table having been built.
    activeChecks_ = {&NodeSelectionRestrictions::checkProcessorUtilization,
                     &NodeSelectionRestrictions::checkFxLoopCoexistence,
                     &NodeSelectionRestrictions::checkConvolutionReverbLimit,
                     &NodeSelectionRestrictions::checkComboHalfStackCabinetsLimit,
                     &NodeSelectionRestrictions::checkRavellEffectsLimit};
    connect(this, &NodeSelectionRestrictions::enableAutomaticRecalculationsChanged, this,
            &NodeSelectionRestrictions::setUpRecalculation);
    // Called directly because the flag's initial value emits no change signal.
    setUpRecalculation();
}

void NodeSelectionRestrictions::setUpRecalculation() {
    if (!enableAutomaticRecalculations_) {
        disconnect(this, nullptr, nullptr, nullptr);
        return;
    }
    // setSignalChain stores the pointer before it emits, so this recalculation already reads the
    // new chain. With a null chain the answer becomes false and there is nothing to connect to.
    connect(this, &NodeSelectionRestrictions::signalChainChanged, this, [this](SignalChainUiModel* chain) {
        recalculate();
        if (chain != nullptr) {
            // Connections to an earlier chain stay; they recalculate against the current one.
            connect(chain, &SignalChainUiModel::nodeInserted, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainUiModel::nodeDeleted, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainUiModel::nodeReplaced, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainUiModel::allNodesReplaced, this, &NodeSelectionRestrictions::recalculate);
            connect(chain, &SignalChainUiModel::cab2EnabledChanged, this, &NodeSelectionRestrictions::recalculate);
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
        // For a candidate that is no FX loop the line cannot alter the answer, and without a chain
        // the answer is false whatever the line.
        if (signalChain_ && signalChain_->fxLoopVelmarIds().contains(velmarId_)) {
            recalculate();
        }
    });
}

// lastAnswer_ serves only to detect a change; canBeSelected works out its result afresh on every
// call. Several chain events in a row that leave the answer at true emit nothing.
void NodeSelectionRestrictions::recalculate() {
    const bool answer = canBeSelected();
    if (answer != lastAnswer_) {
        lastAnswer_ = answer;
        Q_EMIT canBeSelectedChanged(answer);
    }
}

// Like the other setters here, it stores the value before emitting, because directly connected
// slots such as recalculate read the member and not the signal's argument.
void NodeSelectionRestrictions::setSignalChain(SignalChainUiModel* signalChain) {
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

// An empty id means that the candidate is added rather than swapped in. A non-empty one makes the
// processor check ask about a replacement and lets the other rules discount the outgoing block.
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

// Describes the candidate, which then counts as two cabinets in the cabinet limit.
void NodeSelectionRestrictions::setDualCabEnabled(bool enabled) {
    if (enabled != dualCabEnabled_) {
        dualCabEnabled_ = enabled;
        Q_EMIT dualCabEnabledChanged(enabled);
    }
}

// Describes the outgoing block, which then takes two cabinets off the total. The value comes from
// the caller and is not compared with the chain, so it has to match the block named by
// velmarIdToReplace_.
void NodeSelectionRestrictions::setBlockToReplaceDualCabEnabled(bool enabled) {
    if (enabled != blockToReplaceDualCabEnabled_) {
        blockToReplaceDualCabEnabled_ = enabled;
        Q_EMIT blockToReplaceDualCabEnabledChanged(enabled);
    }
}

// Unlike the other setters it does not compare with the old value, so setting an equal list emits
// again. An empty list leaves no checks, and canBeSelected is then true as soon as its inputs are
// present. A repeated restriction merely runs its check twice.
void NodeSelectionRestrictions::setEnabledRestrictions(const QList<Restriction>& restrictions) {
    std::vector<Check> checks;
    for (Restriction restriction : restrictions) {
        const auto found = RESTRICTION_CHECKS.find(restriction);
        // A value with no table entry is refused rather than looked up with at(), which would
        // throw std::out_of_range out of a property write from the screens and end the program.
        // The list is checked whole before anything is stored, so a refused list leaves the
        // rules and the property as they were.
        if (found == RESTRICTION_CHECKS.end()) {
            AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                      "Refused node selection restrictions: " +
                                          std::to_string(static_cast<int>(restriction)) + " is no restriction");
            return;
        }
        checks.push_back(found->second);
    }
    // The list and the checks made from it change together, before the signal, so that a
    // recalculation started by it uses the new rules.
    enabledRestrictions_ = restrictions;
    activeChecks_ = std::move(checks);
    Q_EMIT enabledRestrictionsChanged(enabledRestrictions_);
}

void NodeSelectionRestrictions::setCategoriesProvider(NodeCategoriesProvider* provider) {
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
    // ahead of the loop. An incomplete setup therefore reads as "cannot be selected".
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
    // A replacement is asked about with both ids, so that the provider can take the outgoing block
    // into account.
    return velmarIdToReplace_.isEmpty() ? utilizationProvider_->canAddNode(velmarId_)
                                        : utilizationProvider_->canReplaceNode(velmarIdToReplace_, velmarId_);
}

// The position of a model in fxLoopVelmarIds is also the loop number handed to the chain rules, so
// the order of that list must agree with the numbering the rules use.
bool NodeSelectionRestrictions::checkFxLoopCoexistence() const {
    const QStringList loops = signalChain_->fxLoopVelmarIds();
    const int candidate = loops.indexOf(velmarId_);
    // A candidate that is not an FX loop is not subject to this rule.
    if (candidate < 0) {
        return true;
    }
    if (!vlx::chainrules::fxLoopLineAllowed(signalChainLineType_, candidate)) {
        return false;
    }
    // The candidate's own index is visited too, so a second copy of the same loop is also put to
    // the pair rule. A conflicting loop is tolerated when it is the one being replaced, since it
    // leaves the chain.
    for (int present = 0; present < loops.size(); ++present) {
        const QString& loop = loops.at(present);
        if (!vlx::chainrules::fxLoopPairAllowed(candidate, present) && signalChain_->containsNodeWithVelmarId(loop) &&
            loop != velmarIdToReplace_) {
            return false;
        }
    }
    return true;
}

// Counts the candidate, then one for the chain if it holds any convolution model, then takes one
// off if the outgoing block is such a model. A convolution candidate with another in the chain
// gives 2; if it replaces that other one, the count is 1.
bool NodeSelectionRestrictions::checkConvolutionReverbLimit() const {
    int count = isConvolutionModel(velmarId_) ? 1 : 0;
    for (const std::string& model : vlx::chainrules::convolutionModelIds()) {
        if (signalChain_->containsNodeWithVelmarId(QString::fromStdString(model))) {
            ++count;
            // The chain adds one at most, however many convolution models it holds.
            break;
        }
    }
    if (isConvolutionModel(velmarIdToReplace_)) {
        --count;
    }
    return vlx::chainrules::withinConvolutionLimit(count);
}

// A model with an unknown category is not a cabinet, and neither is an exempt one, even if its
// category is in the set. It dereferences categoriesProvider_, which canBeSelected has tested
// beforehand.
bool NodeSelectionRestrictions::isCabinetModel(const QString& velmarId) const {
    const auto category = categoriesProvider_->findNodeCategory(velmarId);
    return category && cabinetCategories().count(*category) != 0 && !isCabinetLimitExempt(velmarId);
}

// Combines the category lookup made here with the node's own second-cabinet state; the rules turn
// the two into a number.
int NodeSelectionRestrictions::cabinetWeight(const SignalChainContents::ChainNode& node) const {
    return vlx::chainrules::cabinetWeight(isCabinetModel(node.velmarId), node.velmarId.toStdString(),
                                          node.cab2Enabled);
}

bool NodeSelectionRestrictions::checkComboHalfStackCabinetsLimit() const {
    // Tested before the category lookup, so an exempt candidate passes even if its category is
    // unknown and however many cabinets the chain holds.
    if (isCabinetLimitExempt(velmarId_)) {
        return true;
    }
    const auto category = categoriesProvider_->findNodeCategory(velmarId_);
    // A candidate without a known category is refused, because its cabinets cannot be counted.
    if (!category) {
        return false;
    }
    // An enabled second cabinet counts as two without regard to the category; otherwise the
    // category decides between one and none. If the chain weighs 2 and the candidate 1, the total
    // is 3, and replacing a block with two cabinets brings it down to 1.
    int total = dualCabEnabled_ ? 2 : (cabinetCategories().count(*category) != 0 ? 1 : 0);
    for (const auto& node : signalChain_->guitarAndMicNodes()) {
        total += cabinetWeight(node);
    }
    // The outgoing block is still in the chain and was counted by the loop above, so its share has
    // to come off again.
    if (!velmarIdToReplace_.isEmpty()) {
        // A block to be replaced whose category is unknown weighs nothing.
        total -= blockToReplaceDualCabEnabled_ ? 2 : (isCabinetModel(velmarIdToReplace_) ? 1 : 0);
    }
    return vlx::chainrules::withinCabinetLimit(total);
}

// Only a looper candidate can fail this check; any other model passes without a look at the chain.
bool NodeSelectionRestrictions::checkRavellEffectsLimit() const {
    if (velmarId_ != kLooperModelId) {
        return true;
    }
    // Starts at one for the candidate itself. With one looper in the chain the count is 2, and
    // when the candidate replaces that looper it drops back to 1.
    int count = 1;
    for (const auto& node : signalChain_->guitarAndMicNodes()) {
        count += node.velmarId == kLooperModelId ? 1 : 0;
    }
    if (velmarIdToReplace_ == kLooperModelId) {
        --count;
    }
    return vlx::chainrules::withinLooperLimit(count);
}
