/*
 * Checks the preset side of the cloud client: browsing by category, searching, details and
 * downloads, sharing, deleting and likes. Calls go out through the client to a loopback server,
 * and the tests compare the recorded requests with the expected path, query and body, then read
 * the list models, trackers and signals the replies have changed. The current category list, the
 * global search results and the local search results are separate models that can hold the same
 * preset, so several tests look at more than one. Requests may overlap, and where they do, a
 * responder or order-independent checks are mostly used in place of queued replies.
 */
#include "cloud/CloudClientFixture.h"
#include "Core/PresetGenre.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>


namespace {

// The 5 likes are the starting value from which the like test counts.
QJsonObject presetObject(const QString& id) {
    return QJsonObject{{"shared_preset_id", id}, {"name", "Preset " + id}, {"likes", 5}};
}

// A list reply of `count` presets with ids from `firstId` on.
LoopbackHttpServer::Reply page(int count, int total, int quantity, int firstId = 0) {
    // The total and the page size are passed apart from the row count, so a reply can announce
    // more than it holds: page(100, 120, 100) is the first 100 of 120.
    QJsonArray results;
    for (int i = 0; i < count; ++i)
        results.append(presetObject(QString::number(firstId + i)));
    return CloudClientFixture::ok(QJsonObject{{"results", results}, {"total-results", total}, {"quantity", quantity}});
}

} // namespace

TEST(CloudClientPresets, CategoryRequestsAskForTheirPathAndPage) {
    struct Case {
        const char* name;
        std::function<void(CloudClient&)> call;
        QByteArray path;
        QByteArray query;
    };
    // The five category calls in the table share this query and differ only in their path. The
    // uploads row has its own: sorted by date, 504 at once and no offset.
    const QByteArray firstPage = "model=pro&quantity=100&offset=0";
    const Case cases[] = {
        {"featured", [](CloudClient& c) { c.requestFeaturedPresets(); }, "/sorin/featured", firstPage},
        {"popular", [](CloudClient& c) { c.requestPopularPresets(); }, "/sorin/popular", firstPage},
        {"recent", [](CloudClient& c) { c.requestRecentPresets(); }, "/sorin/recent", firstPage},
        {"artist", [](CloudClient& c) { c.requestArtistPresets(); }, "/sorin/artist", firstPage},
        {"genre", [](CloudClient& c) { c.requestGenrePresets(static_cast<int>(PresetGenre::Genre::Rock)); },
         "/sorin/genre/rock", firstPage},
        {"uploads", [](CloudClient& c) { c.requestUploadedPresets(); }, "/sorin/user",
         "model=pro&sort=recent&quantity=504"},
    };
    // With a fixture of its own, each case finds its request at index 0, and no list or category
    // is left over from the case before.
    for (const Case& c : cases) {
        CloudClientFixture f;
        f.build();
        c.call(*f.client);
        ASSERT_TRUE(f.waitForReplies(1)) << c.name;
        EXPECT_EQ(f.request(0).method, "GET") << c.name;
        EXPECT_EQ(f.request(0).path, c.path) << c.name;
        EXPECT_EQ(f.request(0).query, c.query) << c.name;
    }
}

TEST(CloudClientPresets, GenreZeroSendsNothingAndAnUnknownGenreIsLogged) {
    CloudClientFixture f;
    f.build();
    f.client->requestGenrePresets(0);
    f.client->requestGenrePresets(999);
    // Nothing can be waited for when no request is sent. This valid call comes last and gives the
    // wait something to end on; a request from either earlier call would upset the count or the
    // path below.
    f.client->requestFeaturedPresets(); // a marker: the only request
    ASSERT_TRUE(f.waitForReplies(1));
    ASSERT_EQ(f.rest.requests().size(), 1u);
    EXPECT_EQ(f.request(0).path, "/sorin/featured");
    EXPECT_TRUE(logFileText().contains("Invalid genre provided: 999"));
}

TEST(CloudClientPresets, PagesFillTheCurrentListAndTheNextBunchContinuesIt) {
    CloudClientFixture f;
    f.build();
    f.rest.enqueue(page(100, 120, 100));
    f.client->requestPopularPresets();
    ASSERT_TRUE(f.waitForReplies(1));
    // The reference is kept through all four replies, so the client is expected to refill this
    // same model object and not to swap it for another.
    CloudPresetListModel& list = *f.client->currentCloudListModel();
    EXPECT_EQ(list.rowCount(), 100);
    // 100 rows in pages of 100 make one page, so the next index is 1 and the next offset 1 × 100 =
    // 100. With 120 announced, 20 rows are still to come.
    EXPECT_EQ(list.nextPageIndex(), 1u);
    EXPECT_FALSE(list.allPagesLoaded());

    // The ids go on from 100, where the first page ended at 99, so the 20 rows are new ones and
    // bring the list to 120.
    f.rest.enqueue(page(20, 120, 100, 100));
    f.client->requestNextBunchOfCurrentCategoryPresets();
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(f.request(1).path, "/sorin/popular");
    EXPECT_EQ(f.request(1).query, "model=pro&quantity=100&offset=100");
    EXPECT_EQ(list.rowCount(), 120);
    EXPECT_TRUE(list.allPagesLoaded());

    f.rest.enqueue(page(0, 120, 100));
    f.client->requestNextBunchOfCurrentCategoryPresets();
    ASSERT_TRUE(f.waitForReplies(3));
    EXPECT_EQ(list.rowCount(), 120) << "an empty later page changes nothing";

    f.rest.enqueue({500, "{}"});
    // Asks for the category from its start again. The 120 rows survive the failure, so the list
    // must not be cleared when the request goes out, only when a good first page arrives.
    f.client->requestPopularPresets();
    ASSERT_TRUE(f.waitForReplies(4));
    EXPECT_EQ(list.rowCount(), 120) << "a failed page leaves the list";
}

TEST(CloudClientPresets, AfterTheUploadsTheNextBunchAsksForTheUserPathWithTheCategoryQuery) {
    CloudClientFixture f;
    f.build();
    // Three rows with a quantity of 3 out of 10 leave the list incomplete, so there is a next
    // bunch to ask for.
    f.rest.enqueue(page(3, 10, 3));
    f.client->requestUploadedPresets();
    ASSERT_TRUE(f.waitForReplies(1));
    f.client->requestNextBunchOfCurrentCategoryPresets();
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(f.request(1).path, "/sorin/user");
    // The path is still that of the uploads, but the sort order and the quantity of 504 are gone:
    // this is the query of page 1 in pages of 100.
    EXPECT_EQ(f.request(1).query, "model=pro&quantity=100&offset=100");
}

TEST(CloudClientPresets, AReplyForACategoryTheUserHasLeftIsDropped) {
    CloudClientFixture f;
    f.build();
    // Both requests are in flight together, so the reply depends on the path. The row counts (2
    // and 3) and first ids (0 and 50) show which one filled the list.
    f.rest.setResponder([](const LoopbackHttpServer::Request& request) {
        return request.path == "/sorin/featured" ? page(2, 2, 100, 0) : page(3, 3, 100, 50);
    });
    f.client->requestFeaturedPresets();
    // Sent without waiting for the first reply, which makes "popular" the current category before
    // either reply is handled. The outcome has to be the same whichever arrives first.
    f.client->requestPopularPresets();
    ASSERT_TRUE(f.waitForReplies(2));
    CloudPresetListModel& list = *f.client->currentCloudListModel();
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.queryText(), "popular");
    EXPECT_EQ(list.data(list.index(0), CloudPresetListModel::Id).toString(), "50");
}

TEST(CloudClientPresets, SearchEncodesTheTextFillsTheSearchListAndThenEndsTheTracker) {
    CloudClientFixture f;
    f.build();
    f.rest.enqueue(page(2, 2, 50));
    RequestTracker* tracker = f.client->searchPresetsRequest("AC/DC + 80s&more");
    ASSERT_NE(tracker, nullptr);
    bool listFilledFirst = false;
    // Connecting after the call is early enough, because the reply is handled only once the event
    // loop runs. The lambda looks at the list at the moment the tracker ends, so it records
    // whether the two rows were already in place.
    QObject::connect(tracker, &RequestTracker::finishedChanged,
                     [&] { listFilledFirst = f.client->globalSearchResultsListModel()->rowCount() == 2; });
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(f.request(0).path, "/sorin/search");
    // Each reserved character of the text is escaped: slash as %2F, space as %20, plus as %2B and
    // ampersand as %26. A raw ampersand would end the text at "80s" and start a new parameter
    // called "more", and a raw plus could be read as a space.
    EXPECT_EQ(f.request(0).query,
              "model=pro&sort=recent&quantity=50&offset=0&type=match&text=AC%2FDC%20%2B%2080s%26more");
    EXPECT_TRUE(tracker->finished());
    EXPECT_TRUE(listFilledFirst);
    EXPECT_EQ(QQmlEngine::objectOwnership(tracker), QQmlEngine::CppOwnership);

    f.rest.enqueue({503, "{}"});
    RequestTracker* failing = f.client->requestNextBunchOfSearchResults();
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(f.request(1).query, "model=pro&sort=recent&quantity=50&offset=50&type=match&text=AC%2FDC%20%2B%2080s%26more")
        << "a first page of 2 rows in pages of 50 is one page";
    // Failed and finished exclude each other here: a tracker whose request failed does not also
    // report that it finished.
    EXPECT_TRUE(failing->failed());
    EXPECT_FALSE(failing->finished());
}

TEST(CloudClientPresets, AnOlderSearchNeverOverwritesANewerOne) {
    CloudClientFixture f;
    f.build();
    // The two searches are told apart by the end of the query, which works because the text is its
    // last parameter. The old search would give 4 rows and the new one gives 1.
    f.rest.setResponder([](const LoopbackHttpServer::Request& request) {
        return request.query.endsWith("text=old") ? page(4, 4, 50, 100) : page(1, 1, 50, 200);
    });
    RequestTracker* old = f.client->searchPresetsRequest("old");
    RequestTracker* latest = f.client->searchPresetsRequest("new");
    ASSERT_TRUE(f.waitForReplies(2));
    CloudPresetListModel& results = *f.client->globalSearchResultsListModel();
    ASSERT_EQ(results.rowCount(), 1);
    EXPECT_EQ(results.queryText(), "new");
    EXPECT_TRUE(old->finished()); // its request ended; only its results were not wanted
    EXPECT_TRUE(latest->finished());
}

TEST(CloudClientPresets, ASearchWhoseTrackerIsGoneStillFillsTheList) {
    CloudClientFixture f;
    f.build();
    f.rest.enqueue(page(2, 2, 50));
    // Deletes the tracker before the event loop has run, so the reply is always handled without
    // it. The client must notice that the object is gone instead of using a dangling pointer, and
    // the results must still reach the list.
    delete f.client->searchPresetsRequest("gone");
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(f.client->globalSearchResultsListModel()->rowCount(), 2);
    EXPECT_TRUE(logFileText().contains("Request tracker is destroyed"));
}

TEST(CloudClientPresets, DetailAndDownloadKeepAnIdWithSlashAndQuestionMarkInOneSegment) {
    CloudClientFixture f;
    f.build();
    // A raw slash would split the id into two path segments, and a raw question mark would cut it
    // off and start a query. Escaped as %2F and %3F, it stays whole.
    const QString id = "a/b?c";
    f.client->currentCloudListModel()->reset({cloud::presetDataFromJson(presetObject(id))});
    // The local search list gets the same preset because a download has to store its document
    // there as well as in the current list.
    f.client->localSearchResultsListModel()->reset({cloud::presetDataFromJson(presetObject(id))});
    QJsonObject detail = presetObject(id);
    detail.insert("description", "fresh");
    f.rest.enqueue(CloudClientFixture::ok(QJsonObject{{"preset", detail}}));
    f.client->requestPresetDetail(id);
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(f.request(0).path, "/sorin/detail/a%2Fb%3Fc");
    CloudPresetListModel& current = *f.client->currentCloudListModel();
    EXPECT_EQ(current.data(current.index(0), CloudPresetListModel::Description).toString(), "fresh");

    f.rest.enqueue(CloudClientFixture::ok(QJsonObject{{"chain", 1}}));
    f.client->requestPresetDSP(id);
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(f.request(1).path, "/sorin/preset/a%2Fb%3Fc");
    // The expected text is the indented form that toJson() writes by default, the same call the
    // fixture uses for the reply body. A compact rewrite of the document by the client would not
    // match.
    const QString stored = QString::fromUtf8(QJsonDocument(QJsonObject{{"chain", 1}}).toJson());
    EXPECT_EQ(current.data(current.index(0), CloudPresetListModel::SignalPathData).toString(), stored);
    CloudPresetListModel& local = *f.client->localSearchResultsListModel();
    EXPECT_EQ(local.data(local.index(0), CloudPresetListModel::SignalPathData).toString(), stored);

    QSignalSpy downloadFailed(f.client.get(), &CloudClient::presetDSPReceivingError);
    f.rest.enqueue({404, "{}"});
    f.client->requestPresetDSP(id);
    ASSERT_TRUE(f.waitForReplies(3));
    ASSERT_EQ(downloadFailed.count(), 1);
    // The signal names the preset in its original spelling, not in the escaped form used in the
    // path.
    EXPECT_EQ(downloadFailed[0][0].toString(), id);

    f.rest.enqueue({500, "{}"});
    f.client->requestPresetDetail(id);
    ASSERT_TRUE(f.waitForReplies(4));
    EXPECT_EQ(current.data(current.index(0), CloudPresetListModel::Description).toString(), "fresh")
        << "a failed detail matches no entry";
}

TEST(CloudClientPresets, ShareSendsTheExtendedDocumentAndHandsTheReplyOn) {
    CloudClientFixture f;
    f.build();
    cloud::PresetData preset;
    preset.name = "My Tone";
    preset.description = "desc";
    // The preset holds the genre as its display name, while the request below must carry the key
    // "rock", so sharing has to translate it back.
    preset.genre = PresetGenre::displayNameForKey("rock");
    preset.songName = "Song";
    preset.artistName = "Band";
    // The document already has an "info" object. Its byline is to be overwritten with the user's
    // name, while "keep" and the blocks must come through, so the object is extended and not
    // replaced.
    preset.signalPathData = R"({"blocks":[1,2],"info":{"byline":"old","keep":true}})";
    f.rest.enqueue(CloudClientFixture::ok(QJsonObject{{"shared_preset_id", "new-id"}}));
    QSignalSpy shared(f.client.get(), &CloudClient::presetShared);
    f.client->sharePreset(preset);
    ASSERT_TRUE(f.waitForReplies(1));
    const auto& request = f.request(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/amp-share/share-preset");
    const QJsonObject body = CloudClientFixture::json(request.body);
    EXPECT_EQ(body.value("user_id").toString(), "user/1+x");
    const QJsonObject data = body.value("data").toObject();
    EXPECT_EQ(data.value("genre").toString(), "rock");
    EXPECT_EQ(data.value("description").toString(), "desc");
    const QJsonObject document = data.value("preset").toObject();
    EXPECT_EQ(document.value("blocks").toArray().size(), 2);
    const QJsonObject info = document.value("info").toObject();
    EXPECT_EQ(info.value("displayName").toString(), "My Tone");
    EXPECT_EQ(info.value("author").toString(), "user/1+x");
    EXPECT_EQ(info.value("product_id").toString(), "pro");
    // JSON numbers are read as doubles here. The test clock's 1,800,000,000 is a whole number well
    // below 2^53, so the comparison is exact.
    EXPECT_EQ(info.value("created_at").toDouble(), static_cast<double>(CloudClientFixture::kNow));
    EXPECT_EQ(info.value("song_name").toString(), "Song");
    EXPECT_EQ(info.value("artist_name").toString(), "Band");
    EXPECT_EQ(info.value("byline").toString(), "Ada Lovelace");
    EXPECT_TRUE(info.value("keep").toBool());
    ASSERT_EQ(shared.count(), 1);
    EXPECT_EQ(shared[0][0].toMap().value("shared_preset_id").toString(), "new-id");
}

TEST(CloudClientPresets, ShareWithoutDocumentOrNamesKeepsTheBylineItHas) {
    auto store = CloudClientFixture::signedInStore();
    // Both names are blanked before the store is handed over in build(), so the client starts with
    // no name from which to make a byline.
    store->write("token/userGivenName", "");
    store->write("token/userFamilyName", "");
    CloudClientFixture f;
    f.build(std::move(store));
    cloud::PresetData empty;
    f.client->sharePreset(empty);
    cloud::PresetData withByline;
    withByline.signalPathData = R"({"info":{"byline":"old"}})";
    f.client->sharePreset(withByline);
    ASSERT_TRUE(f.waitForReplies(2));
    // Two shares are in flight and may reach the server in either order, so the documents are
    // collected first and told apart by their content.
    std::vector<QJsonObject> documents;
    for (const auto& request : f.rest.requests())
        documents.push_back(CloudClientFixture::json(request.body).value("data").toObject().value("preset").toObject());
    ASSERT_EQ(documents.size(), 2u);
    // Only the second preset had a byline. If document 0 contains one, the empty preset is
    // document 1, and the other way round; 1 - emptyIndex then picks the remaining one.
    const auto emptyIndex = documents[0].value("info").toObject().contains("byline") ? 1 : 0;
    // A preset without signal path data still gives a valid document, made up of nothing but the
    // added "info".
    EXPECT_EQ(documents[emptyIndex].keys(), QStringList{"info"});
    EXPECT_EQ(documents[1 - emptyIndex].value("info").toObject().value("byline").toString(), "old");
}

TEST(CloudClientPresets, AFailedShareIsLoggedWithTheOperationsName) {
    CloudClientFixture f;
    // The callback runs after the fixture has set the loopback address, so its own address wins.
    // No server is started on that port, and a connection that fails yields no HTTP status, hence
    // the ending of the expected log line.
    f.build(CloudClientFixture::signedInStore(), [](CloudSettings& s) { s.restApiUrl = "http://127.0.0.1:1"; });
    QSignalSpy shared(f.client.get(), &CloudClient::presetShared);
    f.client->sharePreset(cloud::PresetData{});
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(shared.count(), 0);
    // The text is compared literally, including the spelling of the full signature, so any change
    // to how the operation is named in the log shows up here.
    EXPECT_TRUE(logFileText().contains(
        "void __cdecl CloudClient::sharePreset(const struct cloud::PresetData &): No status code available"));
}

TEST(CloudClientPresets, DeleteSharedPresetSendsADeleteWithABody) {
    CloudClientFixture f;
    f.build();
    QSignalSpy deleted(f.client.get(), &CloudClient::sharedPresetDeleted);
    f.rest.enqueue({200, "{}"});
    f.client->deleteSharedPreset("sp-9");
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(f.request(0).method, "DELETE");
    EXPECT_EQ(f.request(0).path, "/amp-share/share-preset");
    EXPECT_EQ(CloudClientFixture::json(f.request(0).body),
              (QJsonObject{{"user_id", "user/1+x"}, {"data", QJsonObject{{"shared_preset_id", "sp-9"}}}}));
    ASSERT_EQ(deleted.count(), 1);
    // The reply body is an empty object, so the id in the signal has to come from the request and
    // not from the server.
    EXPECT_EQ(deleted[0][0].toString(), "sp-9");
}

TEST(CloudClientPresets, LikesMarkEveryListAtOnceWhateverTheReply) {
    CloudClientFixture f;
    f.build();
    f.client->currentCloudListModel()->reset({cloud::presetDataFromJson(presetObject("p"))});
    f.client->globalSearchResultsListModel()->reset({cloud::presetDataFromJson(presetObject("p"))});
    // Every request fails, so whatever the lists show comes from the client's own marking and not
    // from an answer.
    f.rest.setResponder([](const auto&) { return LoopbackHttpServer::Reply{500, "{}"}; });
    f.client->likePreset("p");
    f.client->likePreset("p");
    CloudPresetListModel& current = *f.client->currentCloudListModel();
    CloudPresetListModel& search = *f.client->globalSearchResultsListModel();
    // Read before the event loop has run: the two calls have already taken the count from 5 to 7
    // in both lists. The second like of the same preset counts too.
    EXPECT_EQ(current.data(current.index(0), CloudPresetListModel::LikesCount).toInt(), 7);
    EXPECT_EQ(search.data(search.index(0), CloudPresetListModel::LikesCount).toInt(), 7);
    f.client->unlikePreset("p");
    ASSERT_TRUE(f.waitForReplies(3));
    // 7 - 1 = 6, read after all three requests have failed, so a failure does not take a mark
    // back.
    EXPECT_EQ(current.data(current.index(0), CloudPresetListModel::LikesCount).toInt(), 6);
    EXPECT_FALSE(current.data(current.index(0), CloudPresetListModel::PresetLiked).toBool());
    const QJsonObject likeBody{{"user-id", "user/1+x"},
                               {"entities", QJsonArray{QJsonObject{{"data_type", "preset"}, {"id", "p"}}}}};
    std::vector<QByteArray> methods;
    for (const auto& request : f.rest.requests()) {
        methods.push_back(request.method);
        EXPECT_EQ(request.path, "/like");
        EXPECT_EQ(CloudClientFixture::json(request.body), likeBody);
    }
    // The three requests may arrive in any order. Sorting makes the comparison independent of that
    // and puts DELETE before the two POSTs.
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods, (std::vector<QByteArray>{"DELETE", "POST", "POST"}));
}

TEST(CloudClientPresets, TheDeviceConnectionChangeClearsTheDownloadedMarks) {
    CloudClientFixture f;
    f.build();
    CloudPresetListModel& current = *f.client->currentCloudListModel();
    current.reset({cloud::presetDataFromJson(presetObject("p"))});
    // Sets the mark by hand through the model, so the test needs no real download before the
    // connection change.
    current.setData(current.index(0), true, CloudPresetListModel::PresetDownloaded);
    f.client->onIsDeviceConnectedChanged();
    EXPECT_FALSE(current.data(current.index(0), CloudPresetListModel::PresetDownloaded).toBool());
}

// A 200 reply that is not what was asked for (malformed, an array, HTML, binary, a wrong type)
// is a failure: the lists stay as they were, the search ends failed, and a download stores
// nothing.
TEST(CloudClientPresets, AMalformedReplyIsAFailureAndReplacesNothing) {
    struct Case {
        const char* name;
        QByteArray body;
        bool presetDocument; // a JSON object: malformed as a list, but a document to download
    };
    // The binary body needs its explicit length because it begins with a zero byte. Five bodies
    // are no JSON object at all; "results not a list" is one, so it fails as a list but is
    // acceptable as a downloaded document.
    const Case cases[] = {
        {"truncated JSON", R"({"results": [)", false},
        {"an array", R"([{"shared_preset_id": "9"}])", false},
        {"HTML", "<html><body>Bad gateway</body></html>", false},
        {"binary", QByteArray("\x00\x01\xfe\xff\x7f", 5), false},
        {"results not a list", R"({"results": {"shared_preset_id": "9"}})", true},
        {"empty body", "", false},
    };
    for (const auto& [name, body, presetDocument] : cases) {
        SCOPED_TRACE(name);
        CloudClientFixture f;
        f.build();
        CloudPresetListModel& current = *f.client->currentCloudListModel();
        CloudPresetListModel& search = *f.client->globalSearchResultsListModel();
        f.rest.enqueue(page(3, 3, 100));
        f.client->requestPopularPresets();
        f.rest.enqueue(page(2, 2, 50));
        f.client->searchPresetsRequest("old");
        // The valid rows have to be in before the malformed replies are requested, or an unchanged
        // list would prove nothing.
        ASSERT_TRUE(f.waitForReplies(2));
        ASSERT_EQ(current.rowCount(), 3);
        ASSERT_EQ(search.rowCount(), 2);

        QSignalSpy downloadFailed(f.client.get(), &CloudClient::presetDSPReceivingError);
        // The three requests that follow all get the same body, so it does not matter which of
        // them is answered first.
        f.rest.enqueue({200, body, "text/html"});
        f.client->requestPopularPresets();
        f.rest.enqueue({200, body, "text/html"});
        RequestTracker* tracker = f.client->searchPresetsRequest("new");
        f.rest.enqueue({200, body, "text/html"});
        // "0" is the id of the first row on the popular page loaded above, so row 0 is where a
        // wrongly accepted document would appear.
        f.client->requestPresetDSP("0");
        // The total is 2 valid replies plus 3 malformed ones.
        ASSERT_TRUE(f.waitForReplies(5));
        EXPECT_EQ(current.rowCount(), 3);
        EXPECT_EQ(search.rowCount(), 2);
        EXPECT_TRUE(tracker->failed());
        // For a body that is a JSON object the download may succeed, so its outcome is left
        // unchecked; the list and search checks above apply to every case.
        if (!presetDocument) {
            EXPECT_EQ(downloadFailed.count(), 1);
            EXPECT_EQ(current.data(current.index(0), CloudPresetListModel::SignalPathData).toString(), "");
        }
    }
}
