#include "Core/PresetGenre.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

TEST(PresetGenre, ConvertsBetweenValueKeyAndDisplayName) {
    struct Case {
        PresetGenre::Genre genre;
        const char* key;
        const char* displayName;
    };
    const Case cases[] = {
        {PresetGenre::Genre::Rock, "rock", "Rock"},
        {PresetGenre::Genre::HipHop, "hip-hop", "Hip hop"},
        {PresetGenre::Genre::KPopJPop, "kpop", "K-Pop & J-Pop"},
        {PresetGenre::Genre::Top40PopHits, "top-40", "Top 40 / Pop Hits"},
        {PresetGenre::Genre::RB, "r-b", "R&B"},
        {PresetGenre::Genre::Soundtrack, "soundtrack", "Soundtrack"},
    };
    const PresetGenre genres;
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        const QString displayName = QString::fromUtf8(c.displayName);
        EXPECT_EQ(genres.convertToString(c.genre), displayName) << c.key;
        EXPECT_EQ(PresetGenre::keyForGenre(c.genre), key) << c.key;
        EXPECT_EQ(PresetGenre::displayNameForKey(key), displayName) << c.key;
        EXPECT_EQ(PresetGenre::keyForDisplayName(displayName), key) << c.key;
    }
}

TEST(PresetGenre, UnknownFormsPassThroughOrComeBackEmpty) {
    const PresetGenre genres;
    EXPECT_TRUE(genres.convertToString(PresetGenre::Genre::Undefined).isEmpty());
    EXPECT_TRUE(genres.convertToString(static_cast<PresetGenre::Genre>(57)).isEmpty());
    EXPECT_TRUE(PresetGenre::keyForGenre(PresetGenre::Genre::Undefined).isEmpty());
    // Unknown keys and texts that are no display name come back unchanged, letter case included.
    EXPECT_EQ(PresetGenre::displayNameForKey(QStringLiteral("polka")), QStringLiteral("polka"));
    EXPECT_EQ(PresetGenre::displayNameForKey(QStringLiteral("Rock")), QStringLiteral("Rock"));
    EXPECT_EQ(PresetGenre::keyForDisplayName(QStringLiteral("rock")), QStringLiteral("rock"));
    EXPECT_EQ(PresetGenre::keyForDisplayName(QStringLiteral("Hip Hop")), QStringLiteral("Hip Hop"));
}

TEST(PresetGenre, EveryGenreAfterUndefinedHasAKeyAndADisplayNameVisibleToQml) {
    const QMetaEnum genres = QMetaEnum::fromType<PresetGenre::Genre>();
    ASSERT_EQ(genres.keyCount(), 57);
    EXPECT_STREQ(genres.valueToKey(8), "HipHop");
    EXPECT_STREQ(genres.valueToKey(56), "Soundtrack");
    const PresetGenre presetGenre;
    for (int value = 1; value <= 56; ++value) {
        const auto genre = static_cast<PresetGenre::Genre>(value);
        EXPECT_FALSE(presetGenre.convertToString(genre).isEmpty()) << value;
        EXPECT_FALSE(PresetGenre::keyForGenre(genre).isEmpty()) << value;
    }
}
