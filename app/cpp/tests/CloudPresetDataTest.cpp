#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include "Cloud/PresetData.h"
#include "Core/PresetGenre.h"

namespace {

cloud::PresetData samplePreset() {
    cloud::PresetData preset;
    preset.name = QStringLiteral("Slow Burn");
    preset.description = QStringLiteral("Warm clean tone");
    preset.author.name = QStringLiteral("Unknown");
    preset.songName = QStringLiteral("Midnight Train");
    preset.artistName = QStringLiteral("The Kings");
    preset.genre = QStringLiteral("Blues");
    preset.signalPathData = QStringLiteral("{\"chain\":\"fuzzbox\"}");
    preset.sharedPresetId = QStringLiteral("preset-4711");
    return preset;
}

TEST(CloudPresetWordMatch, SearchesTheFiveTextFieldsIgnoringCase) {
    struct Case {
        const char* word;
        bool matches;
    };
    const std::vector<Case> cases{
        {"CLEAN", true},     // description, other case
        {"arm", true},       // inside a longer word of the description
        {"burn", true},      // name
        {"unknown", true},   // author's name
        {"train", true},     // song name
        {"KINGS", true},     // artist name
        {"", true},          // an empty word is in every field
        {"blues", false},    // genre only
        {"fuzzbox", false},  // signal path only
        {"4711", false},     // shared preset id only
        {"slow-burn", false} // the hyphen belongs to the word
    };
    const cloud::PresetData preset = samplePreset();
    for (const Case& c : cases) {
        EXPECT_EQ(preset.matchesWord(QString::fromUtf8(c.word)), c.matches) << "word '" << c.word << "'";
    }
}

TEST(CloudPresetWordMatch, EmptyFieldsMatchOnlyTheEmptyWord) {
    const cloud::PresetData empty;
    EXPECT_TRUE(empty.matchesWord(QString()));
    EXPECT_FALSE(empty.matchesWord(QStringLiteral("a")));
}

} // namespace

namespace {

QJsonObject presetJson(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

TEST(CloudPresetData, ReadsEveryFieldOfAPresetObject) {
    const cloud::PresetData preset = cloud::presetDataFromJson(presetJson(R"({
        "shared_preset_id": "sp-1", "created_at": 1700000000, "name": "Slow Burn", "description": "warm",
        "genre": "rock", "song_name": "Song", "artist_name": "Artist", "author_id": "a-1", "byline": "Ada L",
        "is_artist_signature": true, "likes": 12, "downloads": 34, "is_user_liked": true,
        "is_author_velmar": true})"));
    EXPECT_EQ(preset.sharedPresetId, "sp-1");
    EXPECT_EQ(preset.createdAt, QDateTime::fromSecsSinceEpoch(1700000000, Qt::LocalTime));
    EXPECT_EQ(preset.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(preset.name, "Slow Burn");
    EXPECT_EQ(preset.description, "warm");
    EXPECT_EQ(preset.genre, PresetGenre::displayNameForKey("rock"));
    EXPECT_NE(preset.genre, "rock") << "a known key is shown by its display name";
    EXPECT_EQ(preset.songName, "Song");
    EXPECT_EQ(preset.artistName, "Artist");
    EXPECT_EQ(preset.author.id, "a-1");
    EXPECT_EQ(preset.author.name, "Ada L");
    EXPECT_TRUE(preset.author.isArtistSignature);
    EXPECT_EQ(preset.statistics.likes, 12);
    EXPECT_EQ(preset.statistics.downloads, 34);
    EXPECT_TRUE(preset.flags.liked);
    EXPECT_TRUE(preset.flags.velmarPreset);
    EXPECT_FALSE(preset.flags.downloaded);
    EXPECT_FALSE(preset.flags.onAudition);
    EXPECT_TRUE(preset.signalPathData.isEmpty());
    EXPECT_EQ(preset.presetIndex, 0u);
}

TEST(CloudPresetData, OddValuesReadAsTheirDefaults) {
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::LocalTime);
    struct Case {
        const char* json;
        QString author;
        QDateTime createdAt;
        int likes;
        bool liked;
        bool velmar;
        QString genre;
    };
    const Case cases[] = {
        {"{}", "Unknown", epoch, 0, false, false, ""},
        {R"({"byline": ""})", "Unknown", epoch, 0, false, false, ""},
        {R"({"byline": "  "})", "  ", epoch, 0, false, false, ""},
        {R"({"created_at": 1.5})", "Unknown", epoch, 0, false, false, ""},
        {R"({"created_at": "1700000000"})", "Unknown", epoch, 0, false, false, ""},
        {R"({"created_at": 4294967296})", "Unknown", epoch, 0, false, false, ""},
        {R"({"likes": "7"})", "Unknown", epoch, 0, false, false, ""},
        {R"({"likes": 2.5})", "Unknown", epoch, 0, false, false, ""},
        {R"({"is_user_liked": 1, "is_author_velmar": 0})", "Unknown", epoch, 0, false, false, ""},
        {R"({"genre": "no-such-genre-key"})", "Unknown", epoch, 0, false, false, "no-such-genre-key"},
    };
    for (const Case& c : cases) {
        const cloud::PresetData preset = cloud::presetDataFromJson(presetJson(c.json));
        EXPECT_EQ(preset.author.name, c.author) << c.json;
        EXPECT_EQ(preset.createdAt, c.createdAt) << c.json;
        EXPECT_EQ(preset.statistics.likes, c.likes) << c.json;
        EXPECT_EQ(preset.flags.liked, c.liked) << c.json;
        EXPECT_EQ(preset.flags.velmarPreset, c.velmar) << c.json;
        EXPECT_EQ(preset.genre, c.genre) << c.json;
    }
}

TEST(CloudPresetData, TheScreensEditTheSharableFieldsThroughTheGadget) {
    cloud::registerPresetDataMetaTypes();
    EXPECT_NE(QMetaType::type("cloud::PresetData"), QMetaType::UnknownType);
    EXPECT_EQ(QMetaType::type("cloud::PresetId"), QMetaType::QString);
    const QMetaObject& meta = cloud::PresetData::staticMetaObject;
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names << QString::fromLatin1(meta.property(i).name());
    EXPECT_EQ(names, (QStringList{"name", "description", "genre", "songName", "artistName", "signalPathData",
                                  "presetIndex"}));

    cloud::PresetData preset;
    meta.property(meta.indexOfProperty("songName")).writeOnGadget(&preset, QStringLiteral("Song"));
    meta.property(meta.indexOfProperty("presetIndex")).writeOnGadget(&preset, 7u);
    EXPECT_EQ(preset.songName, "Song");
    EXPECT_EQ(preset.presetIndex, 7u);
    EXPECT_EQ(meta.property(meta.indexOfProperty("songName")).readOnGadget(&preset).toString(), "Song");
}
