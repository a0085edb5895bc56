/*
 * Pins what QML can see of the looper, backup and user impulse-response classes, so that a renamed
 * property, signal, invokable or role fails here and not in a screen at run time. The first test
 * compares the meta-object of each class with a golden text, where an empty result from
 * surfaceMismatch counts as a match. The second creates the models and checks their role tables,
 * the model id and how currentIndex is written. A deliberate change to one of these interfaces has
 * to be made in the golden text as well.
 */
#include "Backups/LocalBackupsModel.h"
#include "Looper/LooperManager.h"
#include "UserIRs/UserIRCategoryModel.h"
#include "UserIRs/UserIRs.h"

#include <gtest/gtest.h>

#include <vector>

#include <QMetaProperty>

#include "FakeUserIRsService.h"
#include "MetaObjectSurface.h"

namespace {

// The looper, SD-card backup and user impulse-response surfaces as the screens bind to them.
TEST(LooperUserIRsBackupsSurface, MatchesTheScreensContract) {
    // The base is the name of the expected direct superclass. The golden text holds one line per
    // member, each closed by a newline, with parameter names where the declaration has them.
    struct Case {
        const QMetaObject* meta;
        const char* base;
        const char* golden;
    };
    // Static meta-objects are enough for this comparison, so none of the classes is instantiated.
    // An empty golden text, as for LocalBackupList, says that the class adds nothing of its own to
    // its base.
    const std::vector<Case> cases{
        {&LooperManager::staticMetaObject, "QObject",
         "property bool isActive read notify looperActiveChanged\n"
         "property float volumePct read notify looperVolumeChanged\n"
         "property float volume read notify looperVolumeChanged\n"
         "signal looperActiveChanged()\n"
         "signal looperVolumeChanged(float)\n"
         "signal looperDataChanged()\n"
         "invokable void setVolume(float volume)\n"
         "invokable void incrementVolume()\n"
         "invokable void decrementVolume()\n"},
        {&LocalBackupsModel::staticMetaObject, "QObject",
         "property LocalBackupList* backupList read constant\n"
         "signal sdCardStatusReceived(bool isMounted)\n"
         "signal backupStarted()\n"
         "signal backupFinished()\n"
         "signal backupFailed()\n"
         "signal restoreStarted()\n"
         "signal restoreFinished()\n"
         "signal restoreFailed()\n"
         "signal restartNeeded()\n"
         "invokable void requestIsSdCardMounted()\n"
         "invokable void requestBackupToSdCard(QString filename)\n"
         "invokable void requestRestoreFromSdCard(QString filename)\n"
         "invokable void removeBackupFromSdCard(QString filename)\n"
         "invokable void requestListOfRestoreFilesOnSdCard()\n"},
        {&LocalBackupList::staticMetaObject, "QAbstractListModel", ""},
        {&UserIRs::staticMetaObject, "QObject",
         "property UserIRListModel* model read constant\n"
         "property QVector<int> indicesOfSelectedIRs read notify indicesOfSelectedIRsChanged\n"
         "property int currentIndex read write notify currentIndexChanged\n"
         "property QString irVelmarId read constant\n"
         "signal currentIndexChanged(int index)\n"
         "signal indicesOfSelectedIRsChanged(QVector<int> indices)\n"
         "slot onIsDeviceConnectedChanged(bool isConnected)\n"
         "invokable void import(QList<QUrl> fileUrls)\n"
         "invokable void removeSelected()\n"
         "invokable void move(uint sourceIndex, uint destinationIndex)\n"
         "invokable void resetSelectedIRs()\n"
         "invokable void addIRToSelection(int index)\n"
         "invokable void addManyIRsToSelection(int index)\n"
         "invokable void selectIR(int index)\n"
         "invokable QString getUserIRVelmarId()\n"},
        {&UserIRListModel::staticMetaObject, "StompListModel",
         "property bool isLoading read notify isLoadingChanged\n"
         "property int itemsCountToLoad read notify itemsCountToLoadChanged\n"
         "property int loadedItemsCount read notify loadedItemsCountChanged\n"
         "signal isLoadingChanged(bool)\n"
         "signal itemsCountToLoadChanged(int)\n"
         "signal loadedItemsCountChanged(int)\n"
         "invokable QString getFileName(int index)\n"
         "invokable int getFileIndex(QString name)\n"
         "enum Roles: Slot=256, Name=257\n"},
        {&UserIRCategoryModel::staticMetaObject, "QAbstractListModel",
         "property UserIRListModel* source read write notify sourceChanged\n"
         "signal sourceChanged(UserIRListModel* source)\n"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every class that differs,
    // each under its class name.
    for (const auto& c : cases) {
        EXPECT_EQ(surfaceMismatch(*c.meta, c.base, QString::fromLatin1(c.golden)), QString()) << c.meta->className();
    }
}

TEST(LooperUserIRsBackupsSurface, RolesAndTheUserIRModelId) {
    FakeUserIRsService service;
    UserIRs irs(&service);
    UserIRCategoryModel category;
    LocalBackupList backups;
    // Delegates use the role names while data() is asked by number, so both halves of each pair
    // matter. 256 is Qt::UserRole, the first number Qt leaves to applications.
    const QHash<int, QByteArray> irRoles{{256, "slot"}, {257, "name"}};
    // This model starts at 257, so the same number means velmarId here and name in the list model.
    // Role numbers cannot be carried from one model to the other.
    const QHash<int, QByteArray> categoryRoles{
        {257, "velmarId"}, {258, "nodeName"}, {259, "thumbnail"}, {260, "cabinet"}};
    // These two numbers coincide with Qt::DisplayRole and Qt::DecorationRole, so a generic view
    // asking for display text receives the name.
    const QHash<int, QByteArray> backupRoles{{0, "name"}, {1, "section"}};
    // The whole hash is compared, so an additional role fails as well as a missing or renamed one.
    EXPECT_EQ(irs.model()->roleNames(), irRoles);
    EXPECT_EQ(category.roleNames(), categoryRoles);
    EXPECT_EQ(backups.roleNames(), backupRoles);
    // The id is read once through the property system, as a binding does, and once through the
    // invokable; both routes must give the same text.
    EXPECT_EQ(irs.property("irVelmarId").toString(), QStringLiteral("ACD_UserIRBVS"));
    EXPECT_EQ(irs.getUserIRVelmarId(), QStringLiteral("ACD_UserIRBVS"));
    // Written through selectIR, so no standard setter.
    const QMetaObject& meta = UserIRs::staticMetaObject;
    // hasStdCppSet() is true when the WRITE function follows the setX naming pattern, here
    // setCurrentIndex. Giving the property such a setter would make this check fail.
    EXPECT_FALSE(meta.property(meta.indexOfProperty("currentIndex")).hasStdCppSet());
}

} // namespace
