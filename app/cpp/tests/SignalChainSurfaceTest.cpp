// The published surface of the signal-chain, group, node, node-element and outputs models,
// written by hand from their tables.

#include "SignalChain/SignalChainUiModel.h"

#include <gtest/gtest.h>

#include "MetaObjectSurface.h"

namespace {

// The group counts notify (they change with every rebuild).
const char* const kSignalChainSurface = R"(property GroupUiModel* mixerGroupModel read notify splitMixGroupsChanged
property GroupUiModel* splitterGroupModel read notify splitMixGroupsChanged
property ExpPedalAssignments* expPedalAssignments read constant
property PresetFootswitchAssignments* assignments read constant
property OutputsListModel* outputs read constant
property PresetSettingsUiModel* currentPresetSettingsModel read constant
property PresetMidiSettingsUiModel* currentPresetMidiSettings read constant
property TapTempoUiModel* tapTempoModel read constant
property int numOfGuitarGroups read notify groupCountsChanged
property int numOfMicGroups read notify groupCountsChanged
property SignalPathTemplate::Type templateType read notify templateTypeChanged
property QString presetName read notify presetNameChanged
property QStringList fxLoopVelmarIds read constant
property QString parametricEq5VelmarId read constant
property QString drovin800HalfStackVelmarId read constant
property bool isEmpty read notify isEmptyChanged
property bool isDirty read notify isDirtyChanged
property bool isFavorite read notify isFavoriteChanged
signal templateTypeChanged(SignalPathTemplate::Type)
signal presetNameChanged(QString)
signal currentPresetDSPChanged(QString)
signal isEmptyChanged(bool)
signal isDirtyChanged(bool)
signal isFavoriteChanged(bool)
signal signalChainAboutToBeLoaded(bool sceneLoaded)
signal signalChainLoaded(bool sceneLoaded)
signal splitMixGroupsChanged()
signal groupCountsChanged()
signal parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)
signal cab2EnabledChanged()
signal modifiedFromAnotherDevice()
signal requestCurrentPresetDSP()
signal updated()
signal nodeInserted(QString velmarId, QString nodeId)
signal nodeAboutToBeDeleted(QString nodeId)
signal nodeDeleted(QString velmarId, QString nodeId)
signal nodeReplaced(QString oldVelmarId, QString newVelmarId)
signal nodeMoved(QString nodeId, QString inFrontOf)
signal allNodesReplaced(QStringList velmarIds)
slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)
slot onCurrentPresetInfoChanged(QString presetName, bool isFavorite, bool isDirty)
slot onCurrentSignalChainChanged(vlx::SignalChain model, bool sceneLoaded)
slot onNodeRemoved(NodeId nodeId)
slot onNodeInserted(vlx::NodeData nodeData, NodeId position)
slot onNodeReplaced(vlx::NodeData nodeData, NodeId replacedNode)
slot onNodeMoved(NodeId node, NodeId inFrontOf, std::string newNodeId)
slot onParameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool isLocal)
invokable GroupUiModel* guitarGroupModelForIndex(int index)
invokable GroupUiModel* micGroupModelForIndex(int index)
invokable GroupUiModel* groupModelForIndex(GroupType::Type groupType, int index)
invokable QVector<int> getNotEmptyGroupIndicies(GroupType::Type groupType)
invokable void moveNodeTo(NodeId nodeId, GroupType::Type groupType, int groupIndex, int position)
invokable NodeUiModel* nodeModelForId(NodeId nodeId)
invokable NodeUiModel* nodeModelForStringId(QString nodeStringId)
invokable GroupUiModel* groupModelForNodeStringId(QString nodeStringId)
invokable bool containsNodeWithVelmarId(QString velmarId)
invokable void auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId, QString name, int irIndex, bool addMode, int blockIndex)
invokable void auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId, QString name, int irIndex, bool addMode)
invokable void auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId, QString name, int irIndex)
invokable void auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId, QString name)
invokable void auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId)
invokable void cancelNodeAuditioning()
invokable void applyAuditionedNode()
invokable int getNodesCount(GroupType::Type groupType)
invokable int getNodeIndex(GroupType::Type groupType, QString nodeStringId)
invokable void disableAllActiveDisplayParameters()
invokable void printAllActiveDisplayParameters()
)";

// Only the members added to the list model are written here. The role number is Qt::UserRole + 1,
// that is 256 + 1 = 257, which keeps it clear of the roles Qt reserves for itself.
const char* const kGroupSurface = R"(property int size read notify sizeChanged
signal sizeChanged(int)
invokable bool containsNodeWithId(QString nodeId)
invokable NodeUiModel* nodeModelForIndex(int nodeIndex)
enum GroupRoles: NodeModelRole=257
)";

// The two elements are constant: the node keeps the same objects for life, and changes show
// through their own signals. Every other property has a notify signal that carries the new value,
// so a new property needs two lines here, one for the property and one for its signal.
// sceneEditEnabled is the only one that can be written. The model checks from isSeventySixerPedal
// to isDrovin800Amp are plain calls with no notify signal, so a binding that uses one is not
// evaluated again just because the block changed.
const char* const kNodeSurface = R"(property NodeElement* indicator read constant
property NodeElement* footswitch read constant
property QString nodeName read notify nodeNameChanged
property QString shortNodeName read notify shortNodeNameChanged
property PanelStyle panelStyle read notify panelStyleChanged
property QString nodeCategory read notify nodeCategoryChanged
property QString nodeVisualCategory read notify nodeVisualCategoryChanged
property QString staticSeriesNodeImage read notify staticSeriesNodeImageChanged
property QString staticParallelNodeImage read notify staticParallelNodeImageChanged
property QString detailedNodeImage read notify detailedNodeImageChanged
property bool isAmp read notify isAmpChanged
property bool isEffect read notify isEffectChanged
property bool isEqPedal read notify isEqPedalChanged
property bool isSynthPedal read notify isSynthPedalChanged
property bool isIR read notify isIRChanged
property bool isExternalCabinet read notify isExternalCabinetChanged
property bool isStandaloneCabinet read notify isStandaloneCabinetChanged
property bool isDualCabinet read notify isDualCabinetChanged
property bool isSplitMix read notify isSplitMixChanged
property bool isFXLoop read notify isFXLoopChanged
property bool hasCabinet read notify hasCabinetChanged
property bool sceneEditEnabled read write notify sceneEditEnabledChanged
property bool isParametricEq read notify isParametricEqChanged
property bool isUnknown read notify isUnknownChanged
property NodeId nodeId read notify nodeIdChanged
property QString nodeIdAsString read notify nodeIdAsStringChanged
property QString velmarId read notify velmarIdChanged
property ParametersModel* parametersModel read notify parametersModelChanged
property ParametricEqBandListModel* parametricEqModel read notify parametricEqModelChanged
signal aboutToBeUpdated()
signal updated()
signal irFileUpdated()
signal nodeNameChanged(QString)
signal shortNodeNameChanged(QString)
signal panelStyleChanged(PanelStyle)
signal nodeCategoryChanged(QString)
signal nodeVisualCategoryChanged(QString)
signal staticSeriesNodeImageChanged(QString)
signal staticParallelNodeImageChanged(QString)
signal detailedNodeImageChanged(QString)
signal isAmpChanged(bool)
signal isEffectChanged(bool)
signal isEqPedalChanged(bool)
signal isSynthPedalChanged(bool)
signal isIRChanged(bool)
signal isExternalCabinetChanged(bool)
signal hasCabinetChanged(bool)
signal isStandaloneCabinetChanged(bool)
signal isDualCabinetChanged(bool)
signal isSplitMixChanged(bool)
signal isFXLoopChanged(bool)
signal sceneEditEnabledChanged(bool)
signal nodeIdChanged(NodeId)
signal nodeIdAsStringChanged(QString)
signal velmarIdChanged(QString)
signal parametersModelChanged(ParametersModel*)
signal parametricEqModelChanged(ParametricEqBandListModel*)
signal isUnknownChanged(bool)
signal isParametricEqChanged(bool)
slot onParameterUpdateReceived(NodeId nodeId, vlx::ParameterId paramId, vlx::DisplayDataVariant data, bool isLocal)
invokable void deleteFromSignalChain()
invokable void enableSecondCabinet()
invokable void disableSecondCabinet()
invokable void replaceWith(QString newVelmarId)
invokable bool isSeventySixerPedal()
invokable bool isStepPedal()
invokable bool isStepFilterDelayPedal()
invokable bool isRockbox100Pedal()
invokable bool isRackMultiplyDelayPedal()
invokable bool isMarksmanAmp()
invokable bool isRockBottomAmp()
invokable bool isDrovin800Amp()
enum PanelStyle: Unknown=0, Combo=1, Preamp=2, Head=3, Pedal=4, WidePedal=5, SynthPedal=6, Mixer=7, Splitter=8, PedalEQ=9, WidePedalEQ=10, AmpEQ=11, IR=12, ParametricEq=13
)";

// These two signals are what a view relies on after a block is replaced, because the node hands
// out the same element objects throughout. A cleared element has an empty asset and the position
// (0, 0), so both properties have to announce their changes.
const char* const kNodeElementSurface = R"(property QPoint position read notify positionChanged
property QString asset read notify assetChanged
signal positionChanged(QPoint)
signal assetChanged(QString)
)";

// The role enum is the only addition, so rows are read and edited through the item-model functions
// of the base class. The numbers run on from Qt::UserRole + 1. A role inserted before Headphones
// would move it from 259 to 260 and shift Out1 and Out2 as well, and this text would have to
// change with it.
const char* const kOutputsSurface = R"(enum Roles: InputName=257, InputEnabled=258, Headphones=259, Out1=260, Out2=261
)";

} // namespace

// Compares what Qt's meta-object system knows about each class with the text above. Interface code
// looks members up by name at run time, so a renamed property or a dropped signal would still
// compile in C++ and is caught here instead. A deliberate change to a published member has to be
// made in both places. An argument with a default value shows up as additional methods, which is
// why auditionNode is listed five times, with eight arguments down to four.
TEST(SignalChainSurface, TheModelsPublishTheirTables) {
    struct Case {
        // The meta-object is static data of the class, so the test needs no model instance and
        // none of the services that a model depends on.
        const QMetaObject* meta;
        // Names the Qt class that the model builds on. It has to agree with the class declaration,
        // for a list model brings the whole item-model interface with it.
        const char* base;
        // Points at one of the string constants above, which live as long as the program, so
        // nothing is copied or freed.
        const char* golden;
    };
    // The group and outputs models are lists and name QAbstractListModel; the other three name
    // QObject. A further model needs its own text and a row here, since nothing else in this test
    // would pick it up.
    const Case cases[] = {
        {&SignalChainUiModel::staticMetaObject, "QObject", kSignalChainSurface},
        {&GroupUiModel::staticMetaObject, "QAbstractListModel", kGroupSurface},
        {&NodeUiModel::staticMetaObject, "QObject", kNodeSurface},
        {&NodeElement::staticMetaObject, "QObject", kNodeElementSurface},
        {&OutputsListModel::staticMetaObject, "QAbstractListModel", kOutputsSurface},
    };
    // The check inside does not stop the test on failure, so one run reports the differences of
    // all five models.
    for (const Case& c : cases) {
        // An empty result means that class and text agree; otherwise the returned text describes
        // the difference. It is converted to std::string so that the test framework can print it
        // readably, and the class name added below tells which model it belongs to.
        EXPECT_EQ(surfaceMismatch(*c.meta, c.base, QString::fromUtf8(c.golden)).toStdString(), "")
            << c.meta->className();
    }
}
