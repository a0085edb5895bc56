#include "Core/GenreKeyTable.h"
#include "Core/PresetGenre.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>

namespace {

QString keyForGenre(int genre) {
    return PresetGenre::keyForGenre(static_cast<PresetGenre::Genre>(genre));
}

} // namespace

TEST(GenreKeyTable, MapsFiftySixKeysOneToOneOntoTheGenresAfterUndefined) {
    EXPECT_EQ(GENRE_KEY_TABLE.size(), 56);
    const QRegularExpression keyForm(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    std::map<int, QString> keyOfGenre;
    for (auto it = GENRE_KEY_TABLE.cbegin(); it != GENRE_KEY_TABLE.cend(); ++it) {
        EXPECT_TRUE(keyForm.match(it.key()).hasMatch()) << it.key().toStdString();
        const int genre = static_cast<int>(it.value());
        EXPECT_TRUE(keyOfGenre.emplace(genre, it.key()).second) << "genre " << genre << " twice";
    }
    ASSERT_EQ(keyOfGenre.size(), 56u);
    EXPECT_EQ(keyOfGenre.begin()->first, 1);
    EXPECT_EQ(keyOfGenre.rbegin()->first, 56);
    for (const int noGenre : {0, -1, 57}) {
        EXPECT_TRUE(keyForGenre(noGenre).isEmpty()) << noGenre;
    }
}

TEST(GenreKeyTable, KeysAreTheCloudsOwnTextsMatchedExactly) {
    const std::pair<const char*, int> kKeys[] = {
        {"rock", 1}, {"alt-rock", 11}, {"pop", 2},       {"adult-cont", 20}, {"kpop", 24},      {"top-40", 27},
        {"r-b", 46}, {"hip-hop", 8},   {"classical", 9}, {"other", 10},      {"childrens", 51}, {"soundtrack", 56},
    };
    for (const auto& [key, genre] : kKeys) {
        EXPECT_EQ(GENRE_KEY_TABLE.value(QString::fromLatin1(key), PresetGenre::Genre::Undefined),
                  static_cast<PresetGenre::Genre>(genre))
            << key;
        EXPECT_EQ(keyForGenre(genre), QString::fromLatin1(key)) << genre;
    }
    for (const char* notAKey : {"Rock", " rock", "rock ", "adult-contemporary", "rnb", ""}) {
        EXPECT_FALSE(GENRE_KEY_TABLE.contains(QString::fromLatin1(notAKey))) << '"' << notAKey << '"';
    }
}
