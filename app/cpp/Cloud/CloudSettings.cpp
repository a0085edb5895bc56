#include "Cloud/CloudSettings.h"

#include "Logging/AppLogger.h"

#include <QNetworkReply>
#include <QSettings>
#include <QSslError>

namespace {

std::string readValue(QSettings& settings, const char* key) {
    return settings.value(QLatin1String(key)).toString().toStdString();
}

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

} // namespace

CloudSettings CloudSettings::fromSettings(QSettings& settings) {
    CloudSettings s;
    settings.beginGroup(QStringLiteral("cloud"));
    s.signInServerUrl = readValue(settings, "signInServerUrl");
    s.oauthClientId = readValue(settings, "oauthClientId");
    s.restApiUrl = readValue(settings, "restApiUrl");
    s.userServiceUrl = readValue(settings, "userServiceUrl");
    s.connectivityProbeUrl = readValue(settings, "connectivityProbeUrl");
    s.productPageUrl = readValue(settings, "productPageUrl");
    s.userPoolName = readValue(settings, "userPoolName");
    s.userPoolClientId = readValue(settings, "userPoolClientId");
    s.userPoolEndpoint = readValue(settings, "userPoolEndpoint");
    if (settings.contains(QStringLiteral("userPoolRegion")))
        s.userPoolRegion = readValue(settings, "userPoolRegion");
    if (settings.contains(QStringLiteral("requestDeadlineMs"))) {
        bool ok = false;
        const int deadlineMs = settings.value(QStringLiteral("requestDeadlineMs")).toInt(&ok);
        if (ok && deadlineMs > 0)
            s.requestDeadlineMs = deadlineMs;
        else
            logCloud(spdlog::level::warn, "cloud/requestDeadlineMs is not a positive number of milliseconds: " +
                                              std::to_string(s.requestDeadlineMs) + " is used");
    }
    settings.endGroup();
    s.derive();
    return s;
}

void CloudSettings::derive() {
    redirectUri = redirectScheme + "://loggedin";
    const std::string codeQuery =
        "client_id=" + oauthClientId + "&response_type=code&redirect_uri=" + redirectUri + "&scope=" + oauthScope;
    authorizeUrlTemplate = signInServerUrl + "/oauth2/authorize?identity_provider=%1&" + codeQuery;
    loginUrl = signInServerUrl + "/login?" + codeQuery;
    tokenEndpointUrl = signInServerUrl + "/oauth2/token";
    authorizationCodeGrantBody = "grant_type=authorization_code&client_id=" + oauthClientId +
                                 "&redirect_uri=" + redirectUri + "&scope=" + oauthScope + "&code=";
    refreshTokenGrantBody = "grant_type=refresh_token&client_id=" + oauthClientId + "&refresh_token=";
    userAgent = clientName + " version " + clientVersion;
}

const CloudSettings& cloudSettings() {
    static const CloudSettings settings = [] {
        QSettings store;
        return CloudSettings::fromSettings(store);
    }();
    return settings;
}

void logReplyErrors(QNetworkReply* reply) {
    // Direct connections: the lines are written before the issuer's finished-handler runs.
    QObject::connect(
        reply, &QNetworkReply::errorOccurred, reply,
        [reply](QNetworkReply::NetworkError code) {
            const std::string name = reply->objectName().toStdString();
            logCloud(spdlog::level::warn, name + ": What: " + std::to_string(static_cast<int>(code)) +
                                              "Description: " + reply->errorString().toStdString());
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                logCloud(spdlog::level::debug, name + ": Reply code: " + std::to_string(status.toInt()));
            else
                logCloud(spdlog::level::critical, name + ": No status code available");
        },
        Qt::DirectConnection);
    QObject::connect(
        reply, &QNetworkReply::sslErrors, reply,
        [reply](const QList<QSslError>& errors) {
            const std::string name = reply->objectName().toStdString();
            for (const QSslError& error : errors)
                logCloud(spdlog::level::critical,
                         name + ": Reply sslError: " + std::to_string(static_cast<int>(error.error())));
        },
        Qt::DirectConnection);
}
