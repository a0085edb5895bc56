#pragma once

// The current preset's signal chain as the screens see it: one GroupUiModel per guitar group and
// per microphone group of the chain and one each for the splitter and mixer nodes, the preset's
// name, dirty and favourite state, the chain's template, and the models that live exactly as
// long as this one (expression-pedal and footswitch assignments, outputs, preset settings, preset
// MIDI settings, tap tempo, current scene).
//
// Rebuilds its groups whenever a whole chain arrives, applies single node events in place,
// passes the screens' audition and move requests to the signal-chain manager, and relays every
// parameter update to the node and parameters models, which keep their own. Its slots are fed by
// the device model; it subscribes to no SDK event itself.
//
// GUI thread only. Pointers the screens took from group and node models are dead after
// signalChainLoaded and splitMixGroupsChanged of the next rebuild.

#include <memory>
#include <optional>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Core/EnumWrappers.h"
#include "Core/SignalPathTemplate.h"
#include "ExpressionPedals/ExpPedalAssignments.h"
#include "Core/SelectionSources.h"
#include "PresetSettings/PresetMidiSettingsUiModel.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "PresetSettings/TapTempoUiModel.h"
#include "Scenes/CurrentSceneInfo.h"
#include "SignalChain/GroupUiModel.h"
#include "SignalChain/OutputsListModel.h"

#include <QStringList>
#include <QVector>

class AssetsProvider;
class PresetFootswitchAssignments;
class PresetsProvider;
class Translator;

// The text written for the manager's active display parameters (one log record).
std::string describeActiveDisplayParameters(const std::vector<vlx::DisplayParameterData>& parameters);

class SignalChainUiModel : public QObject, public SignalChainContents {
    Q_OBJECT
    Q_PROPERTY(GroupUiModel* mixerGroupModel READ mixerGroupModel NOTIFY splitMixGroupsChanged)
    Q_PROPERTY(GroupUiModel* splitterGroupModel READ splitterGroupModel NOTIFY splitMixGroupsChanged)
    Q_PROPERTY(ExpPedalAssignments* expPedalAssignments READ expPedalAssignments CONSTANT)
    Q_PROPERTY(PresetFootswitchAssignments* assignments READ assignments CONSTANT)
    Q_PROPERTY(OutputsListModel* outputs READ outputs CONSTANT)
    Q_PROPERTY(PresetSettingsUiModel* currentPresetSettingsModel READ currentPresetSettingsModel CONSTANT)
    Q_PROPERTY(PresetMidiSettingsUiModel* currentPresetMidiSettings READ currentPresetMidiSettings CONSTANT)
    Q_PROPERTY(TapTempoUiModel* tapTempoModel READ tapTempoModel CONSTANT)
    // The group counts change with every rebuild: they notify so that bindings stay true.
    Q_PROPERTY(int numOfGuitarGroups READ numOfGuitarGroups NOTIFY groupCountsChanged)
    Q_PROPERTY(int numOfMicGroups READ numOfMicGroups NOTIFY groupCountsChanged)
    Q_PROPERTY(SignalPathTemplate::Type templateType READ templateType NOTIFY templateTypeChanged)
    Q_PROPERTY(QString presetName READ presetName NOTIFY presetNameChanged)
    Q_PROPERTY(QStringList fxLoopVelmarIds READ fxLoopVelmarIds CONSTANT)
    Q_PROPERTY(QString parametricEq5VelmarId READ parametricEq5VelmarId CONSTANT)
    Q_PROPERTY(QString drovin800HalfStackVelmarId READ drovin800HalfStackVelmarId CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY isDirtyChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)

public:
    // The pointers are not owned. All may be null except the two assignment managers, which the
    // assignment models subscribe to at once.
    SignalChainUiModel(AssetsProvider* assets, ISignalChainManager* signalChainManager, INodeInfoProvider* nodeInfo,
                       IExpPedalAssignmentsManager* expPedalManager,
                       IPresetFootswitchAssignmentsManager* footswitchAssignmentsManager,
                       IPresetSettingsManager* presetSettings,
                       IPresetMidiSettingsManager* presetMidiSettings, ITapTempoManager* tapTempo,
                       IOutputAssignManager* outputAssign, IScenesManager* scenesManager,
                       PresetsProvider* presetsProvider, Translator* translator);
    ~SignalChainUiModel() override;

    Translator* translator() const { return translator_; }
    CurrentSceneInfo* currentSceneInfo() { return &currentSceneInfo_; }

    GroupUiModel* mixerGroupModel() const { return mixerGroup_.get(); }
    GroupUiModel* splitterGroupModel() const { return splitterGroup_.get(); }
    ExpPedalAssignments* expPedalAssignments() { return &expPedalAssignments_; }
    PresetFootswitchAssignments* assignments() { return assignments_.get(); }
    OutputsListModel* outputs() { return &outputs_; }
    PresetSettingsUiModel* currentPresetSettingsModel() { return &currentPresetSettingsModel_; }
    PresetMidiSettingsUiModel* currentPresetMidiSettings() { return &currentPresetMidiSettings_; }
    TapTempoUiModel* tapTempoModel() { return &tapTempoModel_; }
    int numOfGuitarGroups() const { return static_cast<int>(guitarGroups_.size()); }
    int numOfMicGroups() const { return static_cast<int>(micGroups_.size()); }
    SignalPathTemplate::Type templateType() const { return templateType_; }
    QString presetName() const { return presetName_; }
    QStringList fxLoopVelmarIds() const override;
    QString parametricEq5VelmarId() const { return QStringLiteral("ACD_FiveBandParamEQ"); }
    QString drovin800HalfStackVelmarId() const { return QStringLiteral("ACD_BVDrovinV3CabIR"); }
    bool isEmpty() const;
    bool isDirty() const { return isDirty_; }
    bool isFavorite() const { return isFavorite_; }

    // The group model that `nodeId` names: its guitar or microphone group, or for the
    // split-and-mix group the mixer or splitter group holding the node. Null when none.
    GroupUiModel* groupModelForNodeId(const NodeId& nodeId) const;

    Q_INVOKABLE GroupUiModel* guitarGroupModelForIndex(int index) const;
    Q_INVOKABLE GroupUiModel* micGroupModelForIndex(int index) const;
    Q_INVOKABLE GroupUiModel* groupModelForIndex(GroupType::Type groupType, int index) const;
    Q_INVOKABLE QVector<int> getNotEmptyGroupIndicies(GroupType::Type groupType) const;
    Q_INVOKABLE void moveNodeTo(NodeId nodeId, GroupType::Type groupType, int groupIndex, int position);
    Q_INVOKABLE NodeUiModel* nodeModelForId(NodeId nodeId) const;
    // Text that is not "<group>$<node>" with a known group is logged and answers null.
    Q_INVOKABLE NodeUiModel* nodeModelForStringId(QString nodeStringId) const;
    Q_INVOKABLE GroupUiModel* groupModelForNodeStringId(QString nodeStringId) const;
    Q_INVOKABLE bool containsNodeWithVelmarId(const QString& velmarId) const override;
    Q_INVOKABLE void auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId,
                                  QString name = QString(), int irIndex = -1, bool addMode = true,
                                  int blockIndex = -1);
    Q_INVOKABLE void cancelNodeAuditioning();
    Q_INVOKABLE void applyAuditionedNode();
    Q_INVOKABLE int getNodesCount(GroupType::Type groupType) const;
    // -1 for a node in no group of that kind, and for text that is no node id (logged).
    Q_INVOKABLE int getNodeIndex(GroupType::Type groupType, QString nodeStringId) const;
    Q_INVOKABLE void disableAllActiveDisplayParameters();
    Q_INVOKABLE void printAllActiveDisplayParameters();

    std::vector<ChainNode> guitarAndMicNodes() const override;

public Q_SLOTS:
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);
    void onCurrentPresetInfoChanged(QString presetName, bool isFavorite, bool isDirty);
    void onCurrentSignalChainChanged(vlx::SignalChain model, bool sceneLoaded);
    void onNodeRemoved(NodeId nodeId);
    void onNodeInserted(vlx::NodeData nodeData, NodeId position);
    void onNodeReplaced(vlx::NodeData nodeData, NodeId replacedNode);
    void onNodeMoved(NodeId node, NodeId inFrontOf, std::string newNodeId);
    void onParameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool isLocal);

Q_SIGNALS:
    void templateTypeChanged(SignalPathTemplate::Type);
    void presetNameChanged(QString);
    void currentPresetDSPChanged(QString);
    void isEmptyChanged(bool);
    void isDirtyChanged(bool);
    void isFavoriteChanged(bool);
    void signalChainAboutToBeLoaded(bool sceneLoaded);
    void signalChainLoaded(bool sceneLoaded);
    void splitMixGroupsChanged();
    void groupCountsChanged();
    void parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool);
    void cab2EnabledChanged();
    void modifiedFromAnotherDevice();
    void requestCurrentPresetDSP();
    void updated();
    void nodeInserted(QString velmarId, QString nodeId);
    void nodeAboutToBeDeleted(QString nodeId);
    void nodeDeleted(QString velmarId, QString nodeId);
    void nodeReplaced(QString oldVelmarId, QString newVelmarId);
    void nodeMoved(QString nodeId, QString inFrontOf);
    void allNodesReplaced(QStringList velmarIds);

private:
    using Groups = std::vector<std::unique_ptr<GroupUiModel>>;

    std::unique_ptr<GroupUiModel> createGroupModel(int groupType);
    void rebuildGroups(Groups& groups, const std::vector<std::vector<vlx::NodeData>>& chainGroups, int groupType);
    bool groupsMatch(const vlx::SignalChain& chain) const;
    const Groups& groupsOfKind(GroupType::Type groupType) const;
    void applyLocalMove(const NodeId& node, const NodeId& inFrontOf, const std::string& newNodeName);
    std::optional<NodeId> parseNodeId(const QString& text) const;

    Groups guitarGroups_;
    Groups micGroups_;
    std::unique_ptr<GroupUiModel> mixerGroup_;
    std::unique_ptr<GroupUiModel> splitterGroup_;
    AssetsProvider* assets_;
    ISignalChainManager* signalChainManager_;
    INodeInfoProvider* nodeInfo_;
    IScenesManager* scenesManager_;
    PresetsProvider* presetsProvider_;
    Translator* translator_;
    ExpPedalAssignments expPedalAssignments_;
    // Before assignments_, which keeps its address.
    CurrentSceneInfo currentSceneInfo_;
    // By pointer, so that this header needs no footswitch function header; made in the
    // constructor and destroyed in this place of the members as before.
    std::unique_ptr<PresetFootswitchAssignments> assignments_;
    OutputsListModel outputs_;
    PresetSettingsUiModel currentPresetSettingsModel_;
    PresetMidiSettingsUiModel currentPresetMidiSettings_;
    TapTempoUiModel tapTempoModel_;
    QString presetName_;
    bool isFavorite_ = false;
    bool isDirty_ = false;
    bool localMoveApplied_ = false;
    bool moveInProgress_ = false;
    SignalPathTemplate::Type templateType_ = SignalPathTemplate::Type::GtrSeries;
};
