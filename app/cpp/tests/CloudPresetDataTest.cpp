#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include "Cloud/PresetData.h"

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
