#pragma once

// The one read-only record of the cloud endpoints, templates, client identification and user-pool
// values. No host or client id is built in: they are per-user settings under the group "cloud"
// (keys named like the fields below). With a party's values missing, its features report that
// they are not configured and nothing is sent to it.
//
// Built once, on first use of cloudSettings(), before the cloud objects exist; never changed
// afterwards, so any thread may read it.

#include <string>

class QNetworkReply;
class QSettings;

struct CloudSettings {
    // Configured values (empty when not set).
    std::string signInServerUrl; // scheme and host, no path, no trailing slash
    std::string oauthClientId;
    std::string restApiUrl;
    std::string userServiceUrl;
    std::string connectivityProbeUrl;
    std::string productPageUrl;
    std::string userPoolName; // the pool id after its region prefix and underscore
    std::string userPoolClientId;
    std::string userPoolRegion = "us-east-1";
    std::string userPoolEndpoint; // base URL of the user pool's JSON API
    // The longest any one cloud request may take, however steadily its bytes arrive.
    int requestDeadlineMs = 120'000;

    // Fixed values.
    std::string redirectScheme = "brevik";
    std::string oauthScope = "openid+profile"; // already form-encoded
    std::string clientName = "varnock_windows";
    std::string clientVersion = "1.8.2";

    // Derived values, concatenated exactly in this order with no encoding of the constant parts.
    std::string redirectUri;
    std::string authorizeUrlTemplate; // %1: "Google", "SignInWithApple" or "Facebook"
    std::string loginUrl;
    std::string tokenEndpointUrl;
    std::string authorizationCodeGrantBody; // the code is appended
    std::string refreshTokenGrantBody;      // the refresh token is appended
    std::string userAgent;

    // The hosted sign-in server's values are all set.
    bool signInConfigured() const { return !signInServerUrl.empty() && !oauthClientId.empty(); }
    // The user pool's values are all set.
    bool userPoolConfigured() const {
        return !userPoolRegion.empty() && !userPoolName.empty() && !userPoolClientId.empty() &&
               !userPoolEndpoint.empty();
    }
    bool restApiConfigured() const { return !restApiUrl.empty(); }

    // Reads the configured values from `settings` (group "cloud") and derives the rest.
    static CloudSettings fromSettings(QSettings& settings);
    // Derives the templates from the configured and fixed values.
    void derive();
};

// The process-wide record, read from the per-user settings store on first call.
const CloudSettings& cloudSettings();

// Attaches the reply diagnostics to `reply`, whose object name the issuer has set to the
// signature of the issuing operation. The handlers only log (to the "Cloud" logger): they never
// abort the reply, retry or ignore a TLS error. They run on the reply's thread (the GUI thread).
void logReplyErrors(QNetworkReply* reply);
