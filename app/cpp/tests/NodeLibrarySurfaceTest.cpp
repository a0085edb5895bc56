/*
 * Compares what Qt's meta-object system publishes about eight classes of the node library and node
 * selection with a written description of it. One table holds, for each class, its static
 * meta-object, the name of its base class and the expected text; one loop passes these to
 * surfaceMismatch and expects an empty answer. Just the static meta-objects are read, so no model,
 * repository or device has to be constructed. A change to a property, signal, invokable or enum of
 * these classes has to be made in the table as well.
 */
#include "NodeLibrary/CategoryNodesLoader.h"

#include <gtest/gtest.h>

#include <vector>

#include "MetaObjectSurface.h"
#include "SignalChain/NodeSelectionRestrictions.h"
#include "NodeLibrary/NodesContainer.h"

namespace {

// The node library's and the node selection helpers' surfaces as the screens bind to them.
// The signal chain, the category lookup and the user-IR list appear as the interfaces these
// classes read of them.
TEST(NodeLibrarySurface, MatchesTheScreensContract) {
    // One row of the table. The three pointers own nothing: staticMetaObject is a static member
    // and the strings are literals, so both outlive the vector that refers to them and rows can be
    // copied freely.
    struct Case {
        const QMetaObject* meta;
        // The direct base as the table names it. NodeListFilterModel gives NodeListModel here, and
        // its text leaves out inherited members such as at and disclose; setBlockPresetFavorite
        // stands in both rows because the derived class declares it again. Moving a member between
        // the two classes therefore changes both texts.
        const char* base;
        // One member on a line, each ended by a newline. Adjacent literals are joined by the
        // compiler, so enabledRestrictions and the Restriction enum, split over two literals, are
        // still one line each. Parameter names and type spellings are part of the text: the
        // enabledRestrictions property has NodeSelectionRestrictions::Restriction, while its
        // signal has plain Restriction. Enumerators carry their numbers too, as in Nested=0, so a
        // renumbered enum no longer fits its row.
        const char* golden;
    };
    // moc records a method once for each argument list it can be called with, default arguments
    // included, so a shorter form, such as presetListIndex without a type or loadCategory without
    // an option, needs a line of its own. A property that cannot be written has no write in its
    // line: canBeSelected offers a read and a notify signal, and appears again further down as an
    // invokable.
    const std::vector<Case> cases{
        {&NodeListModel::staticMetaObject, "QAbstractListModel",
         "invokable QVariant at(uint index)\n"
         "invokable int blockListIndex(QString velmarId)\n"
         "invokable int baseBlockListIndex(QString velmarId)\n"
         "invokable int nestedPresetListIndex(QString velmarId, int index)\n"
         "invokable int standalonePresetListIndex(QString velmarId, int index)\n"
         "invokable int presetListIndex(QString velmarId, int index, BlockType type)\n"
         "invokable int presetListIndex(QString velmarId, int index)\n"
         "invokable int irListIndex(QString name, int irFileIndex)\n"
         "invokable int blockPresetIndex(int listIndex)\n"
         "invokable bool contains(QString velmarId)\n"
         "invokable bool disclose(QString velmarId)\n"
         "invokable bool disclose(int index)\n"
         "invokable bool close(int index)\n"
         "invokable void closeAll()\n"
         "invokable void removePreset(int index)\n"
         "invokable void moveBlockPreset(QString velmarId, int oldIndex, int newIndex)\n"
         "invokable QStringList getNodes()\n"
         "invokable void setBlockPresetFavorite(QString velmarId, int index, bool favorite)\n"
         "enum BlockType: Nested=0, Standalone=1, All=2\n"},
        {&NodeListFilterModel::staticMetaObject, "NodeListModel",
         "property UserIRCategoryModel* irSource read write notify irSourceChanged\n"
         "property QString filter read write notify filterUpdated\n"
         "signal irSourceChanged(UserIRCategoryModel* source)\n"
         "signal filterUpdated(bool)\n"
         "signal updated()\n"
         "invokable void refresh()\n"
         "invokable void setBlockPresetFavorite(QString velmarId, int index, bool favorite)\n"
         "invokable void filterBlocks()\n"
         "invokable void filterFavoriteBlocks()\n"},
        {&NodeListElement::staticMetaObject, "",
         "property QString velmarId read\n"
         "property QString name read\n"
         "property bool dualCabinetEnabled read\n"
         "property bool isDualCabinet read\n"
         "property bool isDualCabinetBaseBlock read\n"
         "property int blockPresetCount read\n"
         "property int presetIndex read\n"
         "property int irFileIndex read\n"
         "property bool nested read write\n"
         "property bool opened read write\n"},
        {&CategoryNodesLoader::staticMetaObject, "QObject",
         "property NodeListModel* model read constant\n"
         "property NodeListFilterModel* filterModel read constant\n"
         "property int offset read notify offsetChanged\n"
         "property uint length read notify lengthChanged\n"
         "property bool showFavoritesOnly read write notify showFavoritesOnlyChanged\n"
         "signal offsetChanged(uint)\n"
         "signal lengthChanged(uint length)\n"
         "signal showFavoritesOnlyChanged(bool)\n"
         "invokable bool isCategoryLoaded(QString categoryDisplayName)\n"
         "invokable bool isLastCategoryInGroup(QString categoryDisplayName)\n"
         "invokable bool loadCategory(QString categoryDisplayName, LoadOption loadOption)\n"
         "invokable bool loadCategory(QString categoryDisplayName)\n"
         "invokable QString getNodeCategoryName(QString velmarId)\n"
         "invokable uint getPresetsCount(QString velmarId)\n"
         "invokable NodeListModel* getNodesListModelForCategory(QString categoryDisplayName)\n"
         "invokable QStringList getNodesForCategory(QString categoryDisplayName)\n"},
        {&CategoryRepository::staticMetaObject, "QObject", "signal categoryContentChanged(node_library::CategoryId id)\n"},
        {&NodesFilterWrapper::staticMetaObject, "NodesFilter",
         "property NodesFilter* filter read write notify filterChanged\n"
         "property std::vector<NodeId> exclude read write notify excludeChanged\n"
         "property std::vector<NodeId> include read write notify includeChanged\n"
         "signal filterChanged(NodesFilter* filter)\n"
         "signal excludeChanged(std::vector<NodeId> nodes)\n"
         "signal includeChanged(std::vector<NodeId> nodes)\n"},
        {&NodesContainer::staticMetaObject, "QObject",
         "property QVector<NodeId> nodeIds read notify nodeIdsChanged\n"
         "property bool multipleSelectionModeEnabled read write notify multipleSelectionModeEnabledChanged\n"
         "property int maxNumOfNodes read write notify maxNumOfNodesChanged\n"
         "property NodesFilter* filter read write notify filterChanged\n"
         "property bool isEmpty read notify isEmptyChanged\n"
         "signal nodeIdsChanged()\n"
         "signal multipleSelectionModeEnabledChanged()\n"
         "signal maxNumOfNodesChanged()\n"
         "signal filterChanged(NodesFilter* filter)\n"
         "signal isEmptyChanged()\n"
         "invokable void resetNodes(QVector<NodeId> nodeIds)\n"
         "invokable void clear()\n"
         "invokable void addNode(NodeId nodeId)\n"
         "invokable void replaceFirstNode(NodeId nodeId)\n"
         "invokable bool tryRemoveNode(NodeId nodeId)\n"
         "invokable bool canAddNode(NodeId nodeId)\n"
         "invokable bool contains(NodeId nodeId)\n"
         "invokable bool acceptable(NodeId nodeId)\n"
         "invokable void discardCurrentError()\n"},
        {&NodeSelectionRestrictions::staticMetaObject, "QObject",
         "property SignalChainUiModel* signalChain read write notify signalChainChanged\n"
         "property QString velmarId read write notify velmarIdChanged\n"
         "property QString velmarIdToReplace read write notify velmarIdToReplaceChanged\n"
         "property GroupType::Type signalChainLineType read write notify signalChainLineTypeChanged\n"
         "property bool dualCabEnabled read write notify dualCabEnabledChanged\n"
         "property bool blockToReplaceDualCabEnabled read write notify blockToReplaceDualCabEnabledChanged\n"
         "property QList<NodeSelectionRestrictions::Restriction> enabledRestrictions read write notify "
         "enabledRestrictionsChanged\n"
         "property NodeCategoriesProvider* categoriesProvider read write notify categoriesProviderChanged\n"
         "property ProcessorUtilizationProvider* utilizationProvider read write notify utilizationProviderChanged\n"
         "property bool canBeSelected read notify canBeSelectedChanged\n"
         "property bool enableAutomaticRecalculations read write notify enableAutomaticRecalculationsChanged\n"
         "signal signalChainChanged(SignalChainUiModel* signalChain)\n"
         "signal velmarIdChanged(QString velmarId)\n"
         "signal signalChainLineTypeChanged(int signalChainLineType)\n"
         "signal velmarIdToReplaceChanged(QString velmarId)\n"
         "signal dualCabEnabledChanged(bool enabled)\n"
         "signal blockToReplaceDualCabEnabledChanged(bool enabled)\n"
         "signal enabledRestrictionsChanged(QList<Restriction> restrictions)\n"
         "signal categoriesProviderChanged(NodeCategoriesProvider* categoriesProvider)\n"
         "signal utilizationProviderChanged(ProcessorUtilizationProvider* utilizationProvider)\n"
         "signal canBeSelectedChanged(bool canBeSelected)\n"
         "signal enableAutomaticRecalculationsChanged(bool)\n"
         "invokable bool canBeSelected()\n"
         "enum Restriction: ProcessorUtilization=0, FXLoopCoexistence=1, ConvolutionReverbLimit=2, "
         "ComboHalfStackCabinetsLimit=3, RavellEffectsLimit=4\n"},
    };
    for (const Case& c : cases) {
        // surfaceMismatch describes the difference and gives an empty text when there is none. The
        // QString becomes a std::string so that a failure prints it readably. EXPECT instead of
        // ASSERT lets the loop go on, so one run reports all classes that differ, and className
        // tells which class a message belongs to.
        EXPECT_EQ(surfaceMismatch(*c.meta, c.base, QString::fromUtf8(c.golden)).toStdString(), "")
            << c.meta->className();
    }
}

} // namespace
