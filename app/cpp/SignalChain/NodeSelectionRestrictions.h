#pragma once

#include <unordered_map>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "Core/EnumWrappers.h"
#include "Core/ProcessorUtilizationProvider.h"
#include "Core/SelectionSources.h"
#include "SignalChain/SignalChainUiModel.h"
#include "UserIRs/NodeCategoriesProvider.h"

// Whether the model `velmarId` may be inserted into the current signal chain, or put in place of
// the block `velmarIdToReplace`, on the line `signalChainLineType`: up to five rules (processor
// budget, FX-loop coexistence, one convolution model, two cabinets, two loopers) run in the
// order of `enabledRestrictions`, the first refusal deciding. `canBeSelected` is recalculated
// whenever an input or the chain changes, while automatic recalculation is on.
//
// Created by the screens. GUI thread only. The sources are guarded and read as null once
// destroyed; the answer is false until the model id and all three sources are set. The screens
// hand the signal-chain and category models themselves; the rules read them only through the
// SignalChainContents and NodeCategoriesSource interfaces those models implement.
class NodeSelectionRestrictions : public QObject {
    Q_OBJECT
    Q_PROPERTY(SignalChainUiModel* signalChain READ signalChain WRITE setSignalChain NOTIFY signalChainChanged)
    Q_PROPERTY(QString velmarId READ velmarId WRITE setVelmarId NOTIFY velmarIdChanged)
    Q_PROPERTY(QString velmarIdToReplace READ velmarIdToReplace WRITE setVelmarIdToReplace NOTIFY
                   velmarIdToReplaceChanged)
    Q_PROPERTY(GroupType::Type signalChainLineType READ signalChainLineType WRITE setSignalChainLineType NOTIFY
                   signalChainLineTypeChanged)
    Q_PROPERTY(bool dualCabEnabled READ dualCabEnabled WRITE setDualCabEnabled NOTIFY dualCabEnabledChanged)
    Q_PROPERTY(bool blockToReplaceDualCabEnabled READ blockToReplaceDualCabEnabled WRITE
                   setBlockToReplaceDualCabEnabled NOTIFY blockToReplaceDualCabEnabledChanged)
    Q_PROPERTY(QList<NodeSelectionRestrictions::Restriction> enabledRestrictions READ enabledRestrictions WRITE
                   setEnabledRestrictions NOTIFY enabledRestrictionsChanged)
    Q_PROPERTY(NodeCategoriesProvider* categoriesProvider READ categoriesProvider WRITE setCategoriesProvider NOTIFY
                   categoriesProviderChanged)
    Q_PROPERTY(ProcessorUtilizationProvider* utilizationProvider READ utilizationProvider WRITE
                   setUtilizationProvider NOTIFY utilizationProviderChanged)
    Q_PROPERTY(bool canBeSelected READ canBeSelected NOTIFY canBeSelectedChanged)
    Q_PROPERTY(bool enableAutomaticRecalculations READ enableAutomaticRecalculations WRITE
                   setEnableAutomaticRecalculations NOTIFY enableAutomaticRecalculationsChanged)

public:
    // Int-sized, so that a number from the screens that names no rule is still a value the
    // rule-list write can look up and refuse.
    enum Restriction : int {
        ProcessorUtilization = 0,
        FXLoopCoexistence = 1,
        ConvolutionReverbLimit = 2,
        ComboHalfStackCabinetsLimit = 3,
        RavellEffectsLimit = 4,
    };
    Q_ENUM(Restriction)

    using Check = bool (NodeSelectionRestrictions::*)() const;
    using RestrictionCheck = Check;

    explicit NodeSelectionRestrictions(QObject* parent = nullptr);

    SignalChainUiModel* signalChain() const { return signalChain_; }
    void setSignalChain(SignalChainUiModel* signalChain);
    QString velmarId() const { return velmarId_; }
    void setVelmarId(const QString& velmarId);
    QString velmarIdToReplace() const { return velmarIdToReplace_; }
    void setVelmarIdToReplace(const QString& velmarId);
    GroupType::Type signalChainLineType() const { return static_cast<GroupType::Type>(signalChainLineType_); }
    void setSignalChainLineType(GroupType::Type line);
    bool dualCabEnabled() const { return dualCabEnabled_; }
    void setDualCabEnabled(bool enabled);
    bool blockToReplaceDualCabEnabled() const { return blockToReplaceDualCabEnabled_; }
    void setBlockToReplaceDualCabEnabled(bool enabled);
    // Reads empty until first written, although all five rules are active from the start.
    QList<Restriction> enabledRestrictions() const { return enabledRestrictions_; }
    // Runs the listed rules, in that order (a rule listed twice runs twice). A list naming a
    // value that is no rule is refused with a warning and changes nothing.
    void setEnabledRestrictions(const QList<Restriction>& restrictions);
    NodeCategoriesProvider* categoriesProvider() const { return categoriesProvider_; }
    void setCategoriesProvider(NodeCategoriesProvider* provider);
    ProcessorUtilizationProvider* utilizationProvider() const { return utilizationProvider_; }
    void setUtilizationProvider(ProcessorUtilizationProvider* provider);
    bool enableAutomaticRecalculations() const { return enableAutomaticRecalculations_; }
    // Switching it off drops every connection of this object's signals, whoever the receiver;
    // automatic recalculation then stays off for the object's life.
    void setEnableAutomaticRecalculations(bool enabled);

    // Evaluated afresh on every call.
    Q_INVOKABLE bool canBeSelected() const;

    // The rules, each true when the candidate passes.
    bool checkProcessorUtilization() const;
    bool checkFxLoopCoexistence() const;
    bool checkConvolutionReverbLimit() const;
    bool checkComboHalfStackCabinetsLimit() const;
    bool checkRavellEffectsLimit() const;

Q_SIGNALS:
    void signalChainChanged(SignalChainUiModel* signalChain);
    void velmarIdChanged(QString velmarId);
    void signalChainLineTypeChanged(int signalChainLineType);
    void velmarIdToReplaceChanged(QString velmarId);
    void dualCabEnabledChanged(bool enabled);
    void blockToReplaceDualCabEnabledChanged(bool enabled);
    void enabledRestrictionsChanged(QList<Restriction> restrictions);
    void categoriesProviderChanged(NodeCategoriesProvider* categoriesProvider);
    void utilizationProviderChanged(ProcessorUtilizationProvider* utilizationProvider);
    void canBeSelectedChanged(bool canBeSelected);
    void enableAutomaticRecalculationsChanged(bool);

private:
    void setUpRecalculation();
    void recalculate();
    // 0 or 1 per block, plus 1 for an enabled second cabinet.
    int cabinetWeight(const SignalChainContents::ChainNode& node) const;
    bool isCabinetModel(const QString& velmarId) const;

    std::vector<Check> activeChecks_;
    QList<Restriction> enabledRestrictions_;
    QPointer<SignalChainUiModel> signalChain_;
    QPointer<ProcessorUtilizationProvider> utilizationProvider_;
    QPointer<NodeCategoriesProvider> categoriesProvider_;
    QString velmarId_;
    QString velmarIdToReplace_;
    int signalChainLineType_ = GroupType::Guitar;
    bool dualCabEnabled_ = false;
    bool blockToReplaceDualCabEnabled_ = false;
    bool lastAnswer_ = false;
    bool enableAutomaticRecalculations_ = true;
};

// Which check enforces which restriction: one entry per value of the enumeration, in its order.
inline const std::unordered_map<NodeSelectionRestrictions::Restriction, NodeSelectionRestrictions::Check>
    RESTRICTION_CHECKS{
        {NodeSelectionRestrictions::ProcessorUtilization, &NodeSelectionRestrictions::checkProcessorUtilization},
        {NodeSelectionRestrictions::FXLoopCoexistence, &NodeSelectionRestrictions::checkFxLoopCoexistence},
        {NodeSelectionRestrictions::ConvolutionReverbLimit, &NodeSelectionRestrictions::checkConvolutionReverbLimit},
        {NodeSelectionRestrictions::ComboHalfStackCabinetsLimit,
         &NodeSelectionRestrictions::checkComboHalfStackCabinetsLimit},
        {NodeSelectionRestrictions::RavellEffectsLimit, &NodeSelectionRestrictions::checkRavellEffectsLimit},
    };
// The same table under its second name.
inline const auto& restrictionChecks = RESTRICTION_CHECKS;
