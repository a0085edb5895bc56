#pragma once

// The screens' one entry to the maker's cloud: sign-in URLs and state, the account operations
// (passed to the token provider), the connectivity probe, and the REST requests of the shared
// presets and the device backups with the list models they fill.
//
// Files: CloudClient.cpp holds construction, sign-in state, connectivity and the REST plumbing
// (decoration, sending, reply reading); CloudClientPresets.cpp the shared-preset requests;
// CloudClientBackups.cpp the backup requests.
//
// With the REST API not configured, or TLS needed and not available, nothing is sent: every
// request logs why and then fails the way a failed reply does (queued, like a real reply).
//
// Threading: GUI thread only (QML calls, the network access manager and its replies, the probe
// timer, the token provider's signals). Nothing is locked.

#include "Cloud/CloudBackupRestoreRequest.h"
#include "Cloud/PresetData.h"
#include "Cloud/RequestTracker.h"
#include "Cloud/TokenProvider.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "UiModels/BackupsListModel.h"
#include "Cloud/CloudPresetListModel.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Receives the sign-in redirects of the "brevik" scheme from the desktop services.
class CloudClientHandler : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void oAuth2CodeArrived(QUrl url);
};

class CloudClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl instructionsUrl READ instructionsUrl CONSTANT)
    Q_PROPERTY(QUrl appUpdateUrl READ appUpdateUrl CONSTANT)
    Q_PROPERTY(QString loginUrl READ loginUrl CONSTANT)
    Q_PROPERTY(QString googleLoginUrl READ googleLoginUrl CONSTANT)
    Q_PROPERTY(QString appleLoginUrl READ appleLoginUrl CONSTANT)
    Q_PROPERTY(QString facebookLoginUrl READ facebookLoginUrl CONSTANT)
    Q_PROPERTY(QString userDisplayName READ userDisplayName NOTIFY userDisplayNameChanged)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(CloudPresetListModel* currentCloudListModel READ currentCloudListModel CONSTANT)
    Q_PROPERTY(CloudPresetListModel* globalSearchResultsListModel READ globalSearchResultsListModel CONSTANT)
    Q_PROPERTY(CloudPresetListModel* localSearchResultsListModel READ localSearchResultsListModel CONSTANT)
    Q_PROPERTY(BackupsListModel* backupsListModel READ backupsListModel CONSTANT)
    Q_PROPERTY(bool isUserLoggedIn READ isUserLoggedIn NOTIFY isUserLoggedInChanged)
    Q_PROPERTY(bool isAwsTokenType READ isAwsTokenType NOTIFY isAwsTokenTypeChanged)
    Q_PROPERTY(bool isInternetConnected READ isInternetConnected NOTIFY isInternetConnectedChanged)

public:
    struct Dependencies {
        // Null: the credential store of the system (in memory when none is reachable).
        std::unique_ptr<CredentialStore> store;
        // Seconds since the Unix epoch; null: the system clock.
        std::function<qint64()> nowSeconds;
        // Null: the snackbar mailbox handed to the constructor.
        std::function<void(CloudMessageId)> postMessage;
        std::function<void(CloudMessageId)> withdrawMessage;
        // The connectivity probe's period; 0 probes once at construction only (tests probe by call).
        int probeIntervalMs = 10'000;
        // How long any request of the client or its token provider may go without receiving a
        // byte before it is aborted and fails.
        int requestTimeoutMs = 30'000;
    };

    // The largest REST reply body read; a longer reply is aborted and fails. Backups are the
    // largest replies, a few MiB of base64 text.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024 * 1024;

    CloudClient(const CloudSettings& settings, Dependencies dependencies, QObject* parent = nullptr,
                SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());
    ~CloudClient() override;

    QUrl instructionsUrl() const;
    QUrl appUpdateUrl() const;
    QString loginUrl() const;
    QString googleLoginUrl() const;
    QString appleLoginUrl() const;
    QString facebookLoginUrl() const;
    QString userDisplayName() const;
    QString username() const;
    CloudPresetListModel* currentCloudListModel() { return &currentCloudListModel_; }
    CloudPresetListModel* globalSearchResultsListModel() { return &globalSearchResultsListModel_; }
    CloudPresetListModel* localSearchResultsListModel() { return &localSearchResultsListModel_; }
    BackupsListModel* backupsListModel() { return &backupsListModel_; }
    bool isUserLoggedIn() const;
    bool isAwsTokenType() const;
    bool isInternetConnected() const { return isInternetConnected_; }

    TokenProvider& tokenProvider() { return tokenProvider_; }
    // The receiver of the sign-in redirects; the program entry feeds it the URLs the system opens.
    CloudClientHandler* handler() { return &handler_; }
    // Every cloud request travels through it (the token provider's too).
    std::shared_ptr<QNetworkAccessManager> networkAccessManager() const { return network_; }
    // Sends one probe now; its reply sets isInternetConnected.
    void probeConnectivity();

    Q_INVOKABLE void authenticate(QString name, QString password);
    Q_INVOKABLE void signUp(QString firstName, QString lastName, QString name, QString pass);
    Q_INVOKABLE void changePassword(QString oldPassword, QString newPassword);
    Q_INVOKABLE void resetPassword(QString email);
    Q_INVOKABLE void confirmResetPassword(QString email, QString confirmationCode, QString newPassword);
    Q_INVOKABLE void revokeToken();
    Q_INVOKABLE void globalSignOut();
    Q_INVOKABLE void deleteUser();
    Q_INVOKABLE void logOut();
    Q_INVOKABLE cloud::PresetData getEmptyPresetData() const { return {}; }
    Q_INVOKABLE QString getIdToken() const;
    Q_INVOKABLE void requestFeaturedPresets();
    Q_INVOKABLE void requestArtistPresets();
    Q_INVOKABLE void requestPopularPresets();
    Q_INVOKABLE void requestRecentPresets();
    Q_INVOKABLE void requestUploadedPresets();
    Q_INVOKABLE void requestGenrePresets(int genre);
    Q_INVOKABLE void requestNextBunchOfCurrentCategoryPresets();
    Q_INVOKABLE RequestTracker* searchPresetsRequest(QString text, size_t pageIndex = 0);
    Q_INVOKABLE RequestTracker* requestNextBunchOfSearchResults();
    Q_INVOKABLE void requestPresetDetail(cloud::PresetId presetId);
    Q_INVOKABLE void requestPresetDSP(QString sharedPresetId);
    Q_INVOKABLE void getBackup(int timestamp);
    Q_INVOKABLE void deleteBackup(int timestamp);
    Q_INVOKABLE CloudBackupRequest* makeBackupRequest(QString title);
    Q_INVOKABLE void executeRestoreRequest(CloudRestoreRequest* request);
    Q_INVOKABLE void sharePreset(cloud::PresetData presetData);
    Q_INVOKABLE void likePreset(cloud::PresetId presetId);
    Q_INVOKABLE void unlikePreset(cloud::PresetId presetId);
    Q_INVOKABLE void requestBackupsList(int nextTimestamp = 0);
    Q_INVOKABLE void deleteSharedPreset(QString presetId);

Q_SIGNALS:
    void presetDSPReceivingError(QString sharedPresetId);
    void backupReceived(QByteArray data);
    void isUserLoggedInChanged(bool);
    void isAwsTokenTypeChanged(bool);
    void isInternetConnectedChanged(bool);
    void userDisplayNameChanged(QString);
    void usernameChanged(QString);
    void iDTokenChanged(QByteArray iDtoken);
    void accessTokenChanged(QByteArray accessToken);
    void refreshTokenChanged(QByteArray refreshToken);
    void tokensRequestFailed();
    void restoreStarted();
    void restoreFailed();
    void presetShared(QVariantMap data);
    void backupsListChanged(QVariantMap data);
    void backupSaved();
    void backupFailed();
    void sharedPresetDeleted(QString presetId);
    void backupDeleted(); // part of the screens' surface; never emitted here
    void resetPasswordCodeWasSentToEmail();
    void passwordChanged();
    void loginFailed();

public Q_SLOTS:
    void onPresetDetailReply(QNetworkReply* reply);
    void onPresetDSPReply(QString sharedPresetId, QNetworkReply* reply);
    void onBackupReply(QNetworkReply* reply);
    void onDeleteBackupReply(QNetworkReply* reply);
    void onSharePresetReply(QNetworkReply* reply);
    void saveBackup(QString title, QByteArray data);
    void onSaveBackupReply(QNetworkReply* reply);
    void onBackupsListReply(QNetworkReply* reply);
    void onDeleteSharedPresetReply(QNetworkReply* reply, QString presetId);
    void requestTokens(QUrl codeArray);
    void onAllTokensReceived();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onIsDeviceConnectedChanged();

private:
    // What a reply handler needs of a finished reply, read once; also made up for a request that
    // was never sent (not configured), which reads as a failure.
    struct RestReply {
        QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
        QString errorText;
        QByteArray body;
        bool ok() const { return error == QNetworkReply::NoError; }
        // The body's top-level object; empty when the body is not a JSON object.
        QJsonObject object() const;
        // The body's top-level object; nothing when the body is not a JSON object (malformed,
        // an array, HTML, binary), which is logged as a failure of `what`.
        std::optional<QJsonObject> validObject(const char* what) const;
    };
    using RestHandler = std::function<void(const RestReply&)>;

    // Decorates and sends one REST request for `encodedPath` (segments already percent-encoded)
    // and `encodedQuery`; `handler` runs once, when the reply finishes, with the client alive.
    // `diagnosticsName` non-null: the reply gets that object name and the reply diagnostics.
    void sendRest(const QByteArray& verb, const QByteArray& encodedPath, const QByteArray& encodedQuery,
                  const QJsonObject* body, const char* diagnosticsName, RestHandler handler);
    static RestReply readReply(QNetworkReply* reply);
    static void logFailure(const RestReply& reply);
    void post(CloudMessageId id);

    // Shared presets.
    void requestCategoryPresets(const QString& categoryPath, quint64 pageIndex);
    void requestPresets(const QString& categoryPath, const QByteArray& encodedQuery, quint64 pageIndex);
    // False when the reply failed or is malformed; the model then stays as it was.
    bool handlePresetList(const RestReply& reply, CloudPresetListModel& model, const QString& queryText,
                          quint64 pageIndex);
    void handlePresetDetail(const RestReply& reply);
    void handlePresetDSP(const QString& sharedPresetId, const RestReply& reply);
    void handleSharePreset(const RestReply& reply);
    void handleDeleteSharedPreset(const RestReply& reply, const QString& presetId);
    void sendLike(const QString& presetId, bool like);

    // Backups.
    QByteArray backupPath(int timestamp) const;
    void handleBackupsList(const RestReply& reply);
    void handleSaveBackup(const RestReply& reply);
    // The downloaded bytes, or nothing for a failed download or a reply without data.
    std::optional<QByteArray> handleBackup(const RestReply& reply);
    void handleDeleteBackup(const RestReply& reply);
    void downloadBackup(int timestamp, std::function<void(const RestReply&)> handler);

    const CloudSettings& settings_;
    std::function<void(CloudMessageId)> postMessage_;
    std::function<qint64()> nowSeconds_;
    std::shared_ptr<QNetworkAccessManager> network_;
    CloudClientHandler handler_;
    TokenProvider tokenProvider_;
    CloudPresetListModel currentCloudListModel_;
    CloudPresetListModel globalSearchResultsListModel_;
    CloudPresetListModel localSearchResultsListModel_;
    BackupsListModel backupsListModel_;
    QString currentCategoryPath_;
    quint64 latestSearch_ = 0; // numbers the searches; only the latest one's reply fills the model
    bool isInternetConnected_ = false;
    QTimer probeTimer_;
    // Why REST requests are not sent; empty when they are.
    std::string restUnavailableReason_;
    // The one backup hand-over the screens may hold; replaced by the next.
    QPointer<CloudBackupRequest> backupRequest_;
};
