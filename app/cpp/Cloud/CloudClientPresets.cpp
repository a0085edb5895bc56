// The cloud client's shared-preset requests: category pages, the user's uploads, search, detail,
// download, share, delete, like and unlike, and the handling of their replies.

#include "Cloud/CloudClient.h"

#include "Cloud/CloudSettings.h"
#include "Core/PresetGenre.h"
#include "Logging/AppLogger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>

#include <initializer_list>
#include <utility>

namespace {

// Each page size serves twice in a request: as the quantity asked for and as the factor that turns
// a page index into an offset. Two different values there would skip or repeat presets between
// pages.
constexpr int kCategoryPageSize = 100;
constexpr int kSearchPageSize = 50;

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

// "key=value&..." in the order given, every value percent-encoded ('+' and the other reserved
// characters too, so that the service never reads a '+' as a blank).
QByteArray encodeQuery(std::initializer_list<std::pair<const char*, QString>> items) {
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // Keys go in as they are, so they must be plain URL text; values are encoded. For example
        // {"text", "a+b c"} comes out as text=a%2Bb%20c.
        query += QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}

// Every segment between slashes percent-encoded on its own.
QByteArray encodePath(const QString& path) {
    QByteArray encoded;
    // Encoding the whole path in one go would turn its slashes into %2F and merge the segments,
    // hence the split. For example "genre/r&b" becomes "genre/r%26b".
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (!encoded.isEmpty())
            encoded += '/';
        encoded += QUrl::toPercentEncoding(segment);
    }
    return encoded;
}

} // namespace

void CloudClient::requestFeaturedPresets() { requestCategoryPresets(QStringLiteral("featured"), 0); }

void CloudClient::requestArtistPresets() { requestCategoryPresets(QStringLiteral("artist"), 0); }

void CloudClient::requestPopularPresets() { requestCategoryPresets(QStringLiteral("popular"), 0); }

void CloudClient::requestRecentPresets() { requestCategoryPresets(QStringLiteral("recent"), 0); }

// Goes straight to requestPresets, as its query differs from a category page: it adds a sort
// order, asks for its own quantity and sends no offset. Page 0 makes the reply reset the list.
void CloudClient::requestUploadedPresets() {
    requestPresets(QStringLiteral("user"),
                   encodeQuery({{"model", QStringLiteral("pro")},
                                {"sort", QStringLiteral("recent")},
                                {"quantity", QStringLiteral("504")}}),
                   0);
}

// Undefined is passed over silently, whereas a number with no key is logged as a warning; neither
// sends a request, so the current category and its list stay. The cast does no range check: the
// empty key is the test for an unknown genre.
void CloudClient::requestGenrePresets(int genre) {
    if (genre == static_cast<int>(PresetGenre::Genre::Undefined))
        return;
    const QString key = PresetGenre::keyForGenre(static_cast<PresetGenre::Genre>(genre));
    if (key.isEmpty()) {
        logCloud(spdlog::level::warn, "Invalid genre provided: " + std::to_string(genre));
        return;
    }
    requestCategoryPresets(QStringLiteral("genre/") + key, 0);
    logCloud(spdlog::level::debug, key.toStdString() + " presets requested");
}

// The path comes back out of the model, where handlePresetList stored it as the query text
// together with page 0.
void CloudClient::requestNextBunchOfCurrentCategoryPresets() {
    requestCategoryPresets(currentCloudListModel_.queryText(), currentCloudListModel_.nextPageIndex());
}

// The offset counts presets, not pages: page 0 starts at 0 and page 2 at 2 * 100 = 200. The page
// index also travels on to the reply handler, which decides by it between resetting and appending.
void CloudClient::requestCategoryPresets(const QString& categoryPath, quint64 pageIndex) {
    requestPresets(categoryPath,
                   encodeQuery({{"model", QStringLiteral("pro")},
                                {"quantity", QString::number(kCategoryPageSize)},
                                {"offset", QString::number(pageIndex * kCategoryPageSize)}}),
                   pageIndex);
}

void CloudClient::requestPresets(const QString& categoryPath, const QByteArray& encodedQuery, quint64 pageIndex) {
    // Set before the request goes out, since the reply handler compares its captured path with
    // this member. If the user opens "popular" and then "recent", a late "popular" reply finds
    // "recent" here and leaves the list alone.
    currentCategoryPath_ = categoryPath;
    sendRest("GET", "/sorin/" + encodePath(categoryPath), encodedQuery, nullptr, nullptr,
             [this, categoryPath, pageIndex](const RestReply& reply) {
                 // A reply for a category the user has left is dropped unread.
                 if (currentCategoryPath_ == categoryPath)
                     handlePresetList(reply, currentCloudListModel_, categoryPath, pageIndex);
             });
}

// Shared by the category lists and the search, which pass their own model and text. True means the
// reply was read, even if it held no presets; false means it failed or was malformed, and the
// model is untouched. searchPresetsRequest turns this result into the tracker's outcome.
bool CloudClient::handlePresetList(const RestReply& reply, CloudPresetListModel& model, const QString& queryText,
                                   quint64 pageIndex) {
    if (!reply.ok()) {
        logFailure(reply);
        return false;
    }
    // Checked whole before the model is touched: a malformed page leaves the list as it was.
    const std::optional<QJsonObject> page = reply.validObject("a preset list");
    if (!page)
        return false;
    // A page without "results" has no presets; one whose "results" is not a list is malformed.
    const QJsonValue results = page->value(QLatin1String("results"));
    if (!results.isUndefined() && !results.isArray()) {
        logCloud(spdlog::level::err, "Malformed reply to a preset list: \"results\" is not an array");
        return false;
    }
    std::vector<cloud::PresetData> presets;
    for (const QJsonValue& preset : results.toArray())
        presets.push_back(cloud::presetDataFromJson(preset.toObject()));
    // Page 0 starts the list afresh and brings the total and the page size that the model needs
    // for paging; a missing number reads as 0. Later pages add rows and leave both numbers as page
    // 0 set them.
    if (pageIndex == 0) {
        model.resetWithPresets(std::move(presets), queryText, page->value(QLatin1String("total-results")).toInt(),
                               page->value(QLatin1String("quantity")).toInt());
    } else if (!presets.empty()) {
        model.appendPresets(std::move(presets));
    }
    return true;
}

// Starts a search and hands back a tracker that is completed when the reply has been handled. Page
// 0 replaces the results and a later page extends them, at an offset of page times 50, so page 3
// starts at 150.
RequestTracker* CloudClient::searchPresetsRequest(QString text, size_t pageIndex) {
    logCloud(spdlog::level::info, "Searching presets for text: " + text.toStdString());
    // The trackers stay with the client (the screens never own them); those of ended searches go
    // when a new search starts, by which time the screens have moved on to the new tracker.
    for (RequestTracker* old : findChildren<RequestTracker*>(QString(), Qt::FindDirectChildrenOnly))
        if (old->completed())
            old->deleteLater();
    auto* tracker = new RequestTracker(this);
    QQmlEngine::setObjectOwnership(tracker, QQmlEngine::CppOwnership);
    const QByteArray query = encodeQuery({{"model", QStringLiteral("pro")},
                                          {"sort", QStringLiteral("recent")},
                                          {"quantity", QString::number(kSearchPageSize)},
                                          {"offset", QString::number(pageIndex * kSearchPageSize)},
                                          {"type", QStringLiteral("match")},
                                          {"text", text}});
    const quint64 index = pageIndex;
    // Each search, a further page included, takes the next number, and the handler keeps its own
    // copy. If search 5 is answered after search 6 was sent, 5 no longer equals latestSearch_ and
    // its rows stay out of the list; its tracker is still completed, by whether the reply was ok.
    const quint64 search = ++latestSearch_;
    sendRest("GET", "/sorin/search", query, nullptr, nullptr,
             [this, text, index, search, guarded = QPointer<RequestTracker>(tracker)](const RestReply& reply) {
                 // The results of a search the user has replaced by a newer one are dropped.
                 const bool read =
                     search == latestSearch_ ? handlePresetList(reply, globalSearchResultsListModel_, text, index)
                                             : reply.ok();
                 // Tested after the reply has been handled, so results reach the list even when
                 // the tracker is gone. The guarded pointer reads null once the tracker is
                 // destroyed, where a plain one would dangle.
                 if (!guarded) {
                     logCloud(spdlog::level::warn, "Request tracker is destroyed");
                     return;
                 }
                 guarded->complete(!read);
             });
    return tracker;
}

RequestTracker* CloudClient::requestNextBunchOfSearchResults() {
    return searchPresetsRequest(globalSearchResultsListModel_.queryText(),
                                globalSearchResultsListModel_.nextPageIndex());
}

void CloudClient::requestPresetDetail(cloud::PresetId presetId) {
    sendRest("GET", "/sorin/detail/" + QUrl::toPercentEncoding(presetId), {}, nullptr, nullptr,
             [this](const RestReply& reply) { handlePresetDetail(reply); });
}

// Reply slots such as this one lead a raw network reply through readReply into the same handler
// that the request's own callback uses, so both ways treat it alike.
void CloudClient::onPresetDetailReply(QNetworkReply* reply) { handlePresetDetail(readReply(reply)); }

void CloudClient::handlePresetDetail(const RestReply& reply) {
    // A failed reply reads as an empty record, whose empty id matches no entry.
    currentCloudListModel_.updatePresetDetail(
        cloud::presetDataFromJson(reply.object().value(QLatin1String("preset")).toObject()));
}

void CloudClient::requestPresetDSP(QString sharedPresetId) {
    sendRest("GET", "/sorin/preset/" + QUrl::toPercentEncoding(sharedPresetId), {}, nullptr, nullptr,
             [this, sharedPresetId](const RestReply& reply) { handlePresetDSP(sharedPresetId, reply); });
}

void CloudClient::onPresetDSPReply(QString sharedPresetId, QNetworkReply* reply) {
    handlePresetDSP(sharedPresetId, readReply(reply));
}

// There is no success signal here: views learn of the text through the data change that a list
// holding the preset announces. A failed reply and a malformed document both emit
// presetDSPReceivingError with the id from the request.
void CloudClient::handlePresetDSP(const QString& sharedPresetId, const RestReply& reply) {
    if (!reply.ok()) {
        logFailure(reply);
        Q_EMIT presetDSPReceivingError(sharedPresetId);
        return;
    }
    // Only a preset document is stored: a malformed reply would store empty text as the preset.
    const std::optional<QJsonObject> preset = reply.validObject("a preset download");
    if (!preset) {
        Q_EMIT presetDSPReceivingError(sharedPresetId);
        return;
    }
    // The stored text is Qt's own rendering of the parsed object, so its layout may differ from
    // the bytes received.
    const QString document = QString::fromUtf8(QJsonDocument(*preset).toJson());
    for (CloudPresetListModel* model :
         {&currentCloudListModel_, &globalSearchResultsListModel_, &localSearchResultsListModel_})
        model->storePresetData(sharedPresetId, document);
}

// Sends the preset's own document with its "info" object refreshed. Text that is not a JSON object
// parses to an empty one, in which case the document sent holds nothing but "info".
void CloudClient::sharePreset(cloud::PresetData presetData) {
    QJsonObject document = QJsonDocument::fromJson(presetData.signalPathData.toUtf8()).object();
    QJsonObject info = document.value(QLatin1String("info")).toObject();
    const QString userId = QString::fromUtf8(tokenProvider_.userId());
    info.insert(QStringLiteral("displayName"), presetData.name);
    info.insert(QStringLiteral("author"), userId);
    info.insert(QStringLiteral("product_id"), QStringLiteral("pro"));
    info.insert(QStringLiteral("created_at"), static_cast<double>(nowSeconds_()));
    info.insert(QStringLiteral("song_name"), presetData.songName);
    info.insert(QStringLiteral("artist_name"), presetData.artistName);
    const QByteArray given = tokenProvider_.userGivenName();
    const QByteArray family = tokenProvider_.userFamilyName();
    // With neither name known, no byline is written and one already in the document stays.
    if (!given.isEmpty() || !family.isEmpty())
        info.insert(QStringLiteral("byline"), QString::fromUtf8(given) + QLatin1Char(' ') + QString::fromUtf8(family));
    // info is a copy, as QJsonObject::value returns by value, so the edits reach the document only
    // through this insert.
    document.insert(QStringLiteral("info"), info);
    const QJsonObject body{{QStringLiteral("user_id"), userId},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("genre"), PresetGenre::keyForDisplayName(presetData.genre)},
                                        {QStringLiteral("description"), presetData.description},
                                        {QStringLiteral("preset"), document}}}};
    sendRest("POST", "/amp-share/share-preset", {}, &body,
             "void __cdecl CloudClient::sharePreset(const struct cloud::PresetData &)",
             [this](const RestReply& reply) { handleSharePreset(reply); });
}

void CloudClient::onSharePresetReply(QNetworkReply* reply) { handleSharePreset(readReply(reply)); }

void CloudClient::handleSharePreset(const RestReply& reply) {
    if (!reply.ok()) {
        logFailure(reply);
        return;
    }
    Q_EMIT presetShared(reply.object().toVariantMap());
}

void CloudClient::deleteSharedPreset(QString presetId) {
    const QJsonObject body{{QStringLiteral("user_id"), QString::fromUtf8(tokenProvider_.userId())},
                           {QStringLiteral("data"), QJsonObject{{QStringLiteral("shared_preset_id"), presetId}}}};
    sendRest("DELETE", "/amp-share/share-preset", {}, &body,
             "void __cdecl CloudClient::deleteSharedPreset(const class QString &)",
             [this, presetId](const RestReply& reply) { handleDeleteSharedPreset(reply, presetId); });
}

void CloudClient::onDeleteSharedPresetReply(QNetworkReply* reply, QString presetId) {
    handleDeleteSharedPreset(readReply(reply), presetId);
}

// The signal carries the id captured with the request, and no list is changed here.
void CloudClient::handleDeleteSharedPreset(const RestReply& reply, const QString& presetId) {
    if (!reply.ok()) {
        logFailure(reply);
        return;
    }
    Q_EMIT sharedPresetDeleted(presetId);
}

void CloudClient::likePreset(cloud::PresetId presetId) { sendLike(presetId, true); }

void CloudClient::unlikePreset(cloud::PresetId presetId) { sendLike(presetId, false); }

// Like and unlike send the same path and body; the HTTP method tells them apart.
void CloudClient::sendLike(const QString& presetId, bool like) {
    const QJsonObject body{{QStringLiteral("user-id"), QString::fromUtf8(tokenProvider_.userId())},
                           {QStringLiteral("entities"),
                            QJsonArray{QJsonObject{{QStringLiteral("data_type"), QStringLiteral("preset")},
                                                   {QStringLiteral("id"), presetId}}}}};
    // The outcome changes nothing: a failure is only logged by the diagnostics, and the marks
    // below stay.
    sendRest(like ? "POST" : "DELETE", "/like", {}, &body,
             like ? "void __cdecl CloudClient::likePreset(const class QString &)"
                  : "void __cdecl CloudClient::unlikePreset(const class QString &)",
             [](const RestReply&) {});
    // The marks are set without waiting for the reply, in whichever of the three lists hold the
    // preset, so that its copies agree.
    for (CloudPresetListModel* model :
         {&currentCloudListModel_, &globalSearchResultsListModel_, &localSearchResultsListModel_}) {
        if (like)
            model->markLiked(presetId);
        else
            model->markUnliked(presetId);
    }
}
