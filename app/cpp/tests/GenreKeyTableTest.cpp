#include "Core/GenreKeyTable.h"
#include "Core/PresetGenre.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <iterator>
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
    using G = PresetGenre::Genre;
    struct Row {
        const char* key;
        G genre;
        int value;
    };
    // The whole table in its list order: each main genre followed by its sub-genres.
    const Row kRows[] = {
        {"rock", G::Rock, 1},
        {"alt-rock", G::AlternativeRock, 11},
        {"classic-rock", G::ClassicRock, 12},
        {"hard-rock", G::HardRock, 13},
        {"heavy-metal", G::HeavyMetal, 14},
        {"indie-rock", G::IndieRock, 15},
        {"prog-rock", G::ProgressiveRock, 16},
        {"psych-rock", G::PsychedelicRock, 17},
        {"punk-rock", G::PunkRock, 18},
        {"surf-rock", G::SurfRock, 19},
        {"pop", G::Pop, 2},
        {"adult-cont", G::AdultContemporary, 20},
        {"dance", G::Dance, 21},
        {"electronic", G::Electronic, 22},
        {"europop", G::Europop, 23},
        {"kpop", G::KPopJPop, 24},
        {"new-wave", G::NewWave, 25},
        {"pop-rock", G::PopRock, 26},
        {"top-40", G::Top40PopHits, 27},
        {"country", G::Country, 3},
        {"alt-country", G::AlternativeCountry, 28},
        {"bluegrass", G::Bluegrass, 29},
        {"pop-country", G::PopCountry, 30},
        {"rockabilly", G::Rockabilly, 31},
        {"traditional-country", G::TraditionalCountry, 32},
        {"western", G::Western, 33},
        {"jazz", G::Jazz, 4},
        {"jazz-fusion", G::JazzFusion, 34},
        {"latin", G::Latin, 35},
        {"reggae", G::Reggae, 36},
        {"ska", G::Ska, 37},
        {"standards", G::Standards, 38},
        {"folk", G::Folk, 5},
        {"americana-folk", G::AmericanaFolk, 39},
        {"celtic", G::Celtic, 40},
        {"folk-rock", G::FolkRock, 41},
        {"indie-folk", G::IndieFolk, 42},
        {"singer-songwriter", G::SingerSongwriter, 43},
        {"blues", G::Blues, 6},
        {"blues-rock", G::BluesRock, 44},
        {"funk", G::Funk, 45},
        {"r-b", G::RB, 46},
        {"soul", G::Soul, 47},
        {"worship", G::Worship, 7},
        {"christian", G::Christian, 48},
        {"gospel", G::Gospel, 49},
        {"hip-hop", G::HipHop, 8},
        {"rap", G::Rap, 50},
        {"classical", G::Classical, 9},
        {"other", G::Other, 10},
        {"childrens", G::Childrens, 51},
        {"experimental", G::Experimental, 52},
        {"novelty", G::Novelty, 53},
        {"seasonal", G::Seasonal, 54},
        {"showtune", G::Showtune, 55},
        {"soundtrack", G::Soundtrack, 56},
    };
    ASSERT_EQ(std::size(kRows), 56u);
    for (const Row& row : kRows) {
        EXPECT_EQ(static_cast<int>(row.genre), row.value) << row.key;
        EXPECT_EQ(GENRE_KEY_TABLE.value(QString::fromLatin1(row.key), G::Undefined), row.genre) << row.key;
        EXPECT_EQ(keyForGenre(row.value), QString::fromLatin1(row.key)) << row.value;
    }
    for (const char* notAKey : {"Rock", " rock", "rock ", "adult-contemporary", "rnb", ""}) {
        EXPECT_FALSE(GENRE_KEY_TABLE.contains(QString::fromLatin1(notAKey))) << '"' << notAKey << '"';
    }
}
