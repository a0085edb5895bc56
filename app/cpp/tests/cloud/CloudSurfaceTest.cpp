// The screens bind to these classes by name: their meta-object surfaces, written by hand as the
// screens bind to them.

#include "Cloud/CloudClient.h"
#include "MetaObjectSurface.h"

#include <gtest/gtest.h>

// Compares the live meta-objects with listings kept as text. surfaceMismatch returns an empty
// string when class, base and listing agree, and otherwise a text that ends up in the failure
// output. QML looks members up by name at run time, so the compiler does not notice when a
// property, signal or method used by a screen is renamed or removed; this test does. Whoever
// changes such a member on purpose has to change its line here together with the screens that use
// it.
TEST(CloudSurface, ClassesShowTheScreensTheirPublishedSurface) {
    struct Case {
        // A meta-object is static data of its class and can be inspected without an instance, so
        // the test needs no client, server or event loop, and the pointers stay valid throughout.
        const QMetaObject* meta;
        // The direct base class. Inherited members are listed with the class that declares them
        // and are not repeated below it. hasEmptySlots, for example, can be read on a
        // CloudPresetListModel but stands only in the StompListModel entry. Moving a member
        // between those two classes therefore changes both listings, even though a screen could
        // still use it as before.
        const char* base;
        // One member per line, each ended by a line break. The compiler joins the adjacent
        // literals into a single string, so a break that is left out would merge two members into
        // one line; the long enum line uses this on purpose and has its only break at the end. A
        // property line gives type, name and access, and then its notify signal or the word
        // constant. A method line gives its kind, and its parameters with their names where they
        // have one.
        const char* golden;
    };
    // Types stand as they are declared, so cloud::PresetId and QString are different here. A
    // method that can be called with fewer arguments has a line for each form, as
    // searchPresetsRequest has with and without pageIndex, because moc records a default argument
    // as an additional, shorter method. Enum values are part of the listing too: a role inserted
    // in the middle of Roles would shift the numbers after it. CloudBackupRestoreRequest stands
    // for the backup and restore requests as well, since they appear under its name.
    const Case cases[] = {
        {&CloudClient::staticMetaObject, "QObject",
         "property QUrl instructionsUrl read constant\n"
         "property QUrl appUpdateUrl read constant\n"
         "property QString loginUrl read constant\n"
         "property QString googleLoginUrl read constant\n"
         "property QString appleLoginUrl read constant\n"
         "property QString facebookLoginUrl read constant\n"
         "property QString userDisplayName read notify userDisplayNameChanged\n"
         "property QString username read notify usernameChanged\n"
         "property CloudPresetListModel* currentCloudListModel read constant\n"
         "property CloudPresetListModel* globalSearchResultsListModel read constant\n"
         "property CloudPresetListModel* localSearchResultsListModel read constant\n"
         "property BackupsListModel* backupsListModel read constant\n"
         "property bool isUserLoggedIn read notify isUserLoggedInChanged\n"
         "property bool isAwsTokenType read notify isAwsTokenTypeChanged\n"
         "property bool isInternetConnected read notify isInternetConnectedChanged\n"
         "signal presetDSPReceivingError(QString sharedPresetId)\n"
         "signal backupReceived(QByteArray data)\n"
         "signal isUserLoggedInChanged(bool)\n"
         "signal isAwsTokenTypeChanged(bool)\n"
         "signal isInternetConnectedChanged(bool)\n"
         "signal userDisplayNameChanged(QString)\n"
         "signal usernameChanged(QString)\n"
         "signal iDTokenChanged(QByteArray iDtoken)\n"
         "signal accessTokenChanged(QByteArray accessToken)\n"
         "signal refreshTokenChanged(QByteArray refreshToken)\n"
         "signal tokensRequestFailed()\n"
         "signal restoreStarted()\n"
         "signal restoreFailed()\n"
         "signal presetShared(QVariantMap data)\n"
         "signal backupsListChanged(QVariantMap data)\n"
         "signal backupSaved()\n"
         "signal backupFailed()\n"
         "signal sharedPresetDeleted(QString presetId)\n"
         "signal backupDeleted()\n"
         "signal resetPasswordCodeWasSentToEmail()\n"
         "signal passwordChanged()\n"
         "signal loginFailed()\n"
         "slot onPresetDetailReply(QNetworkReply* reply)\n"
         "slot onPresetDSPReply(QString sharedPresetId, QNetworkReply* reply)\n"
         "slot onBackupReply(QNetworkReply* reply)\n"
         "slot onDeleteBackupReply(QNetworkReply* reply)\n"
         "slot onSharePresetReply(QNetworkReply* reply)\n"
         "slot saveBackup(QString title, QByteArray data)\n"
         "slot onSaveBackupReply(QNetworkReply* reply)\n"
         "slot onBackupsListReply(QNetworkReply* reply)\n"
         "slot onDeleteSharedPresetReply(QNetworkReply* reply, QString presetId)\n"
         "slot requestTokens(QUrl codeArray)\n"
         "slot onAllTokensReceived()\n"
         "slot onApplicationStateChanged(Qt::ApplicationState state)\n"
         "slot onIsDeviceConnectedChanged()\n"
         "invokable void authenticate(QString name, QString password)\n"
         "invokable void signUp(QString firstName, QString lastName, QString name, QString pass)\n"
         "invokable void changePassword(QString oldPassword, QString newPassword)\n"
         "invokable void resetPassword(QString email)\n"
         "invokable void confirmResetPassword(QString email, QString confirmationCode, QString newPassword)\n"
         "invokable void revokeToken()\n"
         "invokable void globalSignOut()\n"
         "invokable void deleteUser()\n"
         "invokable void logOut()\n"
         "invokable cloud::PresetData getEmptyPresetData()\n"
         "invokable QString getIdToken()\n"
         "invokable void requestFeaturedPresets()\n"
         "invokable void requestArtistPresets()\n"
         "invokable void requestPopularPresets()\n"
         "invokable void requestRecentPresets()\n"
         "invokable void requestUploadedPresets()\n"
         "invokable void requestGenrePresets(int genre)\n"
         "invokable void requestNextBunchOfCurrentCategoryPresets()\n"
         "invokable RequestTracker* searchPresetsRequest(QString text, size_t pageIndex)\n"
         "invokable RequestTracker* searchPresetsRequest(QString text)\n"
         "invokable RequestTracker* requestNextBunchOfSearchResults()\n"
         "invokable void requestPresetDetail(cloud::PresetId presetId)\n"
         "invokable void requestPresetDSP(QString sharedPresetId)\n"
         "invokable void getBackup(int timestamp)\n"
         "invokable void deleteBackup(int timestamp)\n"
         "invokable CloudBackupRequest* makeBackupRequest(QString title)\n"
         "invokable void executeRestoreRequest(CloudRestoreRequest* request)\n"
         "invokable void sharePreset(cloud::PresetData presetData)\n"
         "invokable void likePreset(cloud::PresetId presetId)\n"
         "invokable void unlikePreset(cloud::PresetId presetId)\n"
         "invokable void requestBackupsList(int nextTimestamp)\n"
         "invokable void requestBackupsList()\n"
         "invokable void deleteSharedPreset(QString presetId)\n"},
        {&RequestTracker::staticMetaObject, "QObject",
         "property bool finished read notify finishedChanged\n"
         "property bool failed read notify failedChanged\n"
         "signal finishedChanged(bool value)\n"
         "signal failedChanged(bool value)\n"},
        {&CloudBackupRestoreRequest::staticMetaObject, "QObject",
         "property QByteArray data read write notify dataChanged\n"
         "signal dataChanged(QByteArray)\n"},
        {&BackupsListModel::staticMetaObject, "QAbstractListModel",
         "property bool isFull read notify isFullChanged\n"
         "signal isFullChanged(bool)\n"
         "invokable bool contains(QString backupName)\n"
         "enum BackupRole: NameRole=0, TimestampRole=257\n"},
        {&StompListModel::staticMetaObject, "QAbstractListModel",
         "property bool isResetActive read constant\n"
         "property bool hasEmptySlots read notify hasEmptySlotsChanged\n"
         "property int maximumListSize read constant\n"
         "signal listPositionChanged(double)\n"
         "signal hasEmptySlotsChanged(bool)\n"
         "signal updated(bool onlyScenes)\n"
         "signal updated()\n"
         "invokable void requestEmptySlotsCheck()\n"},
        {&CloudPresetListModel::staticMetaObject, "StompListModel",
         "property int totalPresets read notify totalPresetsChanged\n"
         "property bool allPagesLoaded read notify allPagesLoadedChanged\n"
         "signal totalPresetsChanged(int)\n"
         "signal allPagesLoadedChanged(bool)\n"
         "invokable void changeLikedStatus(int presetIndex)\n"
         "invokable void changeFollowStatus(QString authorName)\n"
         "invokable void downloadPreset(int presetIndex)\n"
         "invokable void deletePreset(int presetIndex)\n"
         "invokable void deletePreset(QString presetId)\n"
         "invokable void resetOnAuditionForAll()\n"
         "invokable void reset(std::vector<cloud::PresetData> data)\n"
         "invokable void clear()\n"
         "invokable int getDisplayIndex(int row)\n"
         "invokable int getListIndexByDisplayIndex(int displayIndex)\n"
         "invokable int getPresetDisplayIndexBefore(int displayIndex)\n"
         "invokable int getPresetDisplayIndexAfter(int displayIndex)\n"
         "invokable std::vector<cloud::PresetData> getPresetsForFilter(QString text)\n"
         "invokable QString getListItemName(int index)\n"
         "invokable QString convertToDictionary()\n"
         "enum Roles: Id=257, UploadedDate=258, PresetName=259, AuthorId=260, AuthorName=261, FollowedByUser=262, "
         "Description=263, PresetLiked=264, VelmarPreset=265, Genre=266, LikesCount=267, DownloadsCount=268, "
         "PresetDownloaded=269, OnAudition=270, SignalPathData=271, PresetIndex=272, SongName=273, ArtistName=274, "
         "Section=275\n"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all classes that differ,
    // each under its own name. The result is turned into a std::string because gtest prints that
    // as readable text.
    for (const Case& c : cases)
        EXPECT_EQ(surfaceMismatch(*c.meta, c.base, QString::fromUtf8(c.golden)).toStdString(), "")
            << c.meta->className();
}
