#pragma once

#include <iterator>
#include <utility>

#include <QHash>
#include <QString>

#include "Core/PresetGenre.h"

// The cloud service's genre keys -> PresetGenre::Genre values. One-to-one: the
// values cover 1 to 56 once each, so the key of a value is found by scanning; Undefined (0) has
// no key. Keys compare exactly, letter case included, and are not derived from the enumerator
// names ("r-b" is RB, "adult-cont" is AdultContemporary).
//
// One object for the whole program, built during static initialisation and never changed:
// readers need no lock. It is an inline variable, so every file that includes this header compiles
// an initialiser for it; with this compiler's ABI each of those tests a guard, and the first to run
// builds the table and registers its destruction, so it is built once and destroyed once. A
// construction with no guard at all would need the table defined in one source file only, which an
// inline variable in a header is not.
inline const QHash<QString, PresetGenre::Genre> GENRE_KEY_TABLE = [] {
    // Each main genre followed by its sub-genres, by enumerator value.
    static constexpr std::pair<const char*, int> kKeys[] = {
        {"rock", 1},                 // Rock
        {"alt-rock", 11},            // AlternativeRock
        {"classic-rock", 12},        // ClassicRock
        {"hard-rock", 13},           // HardRock
        {"heavy-metal", 14},         // HeavyMetal
        {"indie-rock", 15},          // IndieRock
        {"prog-rock", 16},           // ProgressiveRock
        {"psych-rock", 17},          // PsychedelicRock
        {"punk-rock", 18},           // PunkRock
        {"surf-rock", 19},           // SurfRock
        {"pop", 2},                  // Pop
        {"adult-cont", 20},          // AdultContemporary
        {"dance", 21},               // Dance
        {"electronic", 22},          // Electronic
        {"europop", 23},             // Europop
        {"kpop", 24},                // KPopJPop
        {"new-wave", 25},            // NewWave
        {"pop-rock", 26},            // PopRock
        {"top-40", 27},              // Top40PopHits
        {"country", 3},              // Country
        {"alt-country", 28},         // AlternativeCountry
        {"bluegrass", 29},           // Bluegrass
        {"pop-country", 30},         // PopCountry
        {"rockabilly", 31},          // Rockabilly
        {"traditional-country", 32}, // TraditionalCountry
        {"western", 33},             // Western
        {"jazz", 4},                 // Jazz
        {"jazz-fusion", 34},         // JazzFusion
        {"latin", 35},               // Latin
        {"reggae", 36},              // Reggae
        {"ska", 37},                 // Ska
        {"standards", 38},           // Standards
        {"folk", 5},                 // Folk
        {"americana-folk", 39},      // AmericanaFolk
        {"celtic", 40},              // Celtic
        {"folk-rock", 41},           // FolkRock
        {"indie-folk", 42},          // IndieFolk
        {"singer-songwriter", 43},   // SingerSongwriter
        {"blues", 6},                // Blues
        {"blues-rock", 44},          // BluesRock
        {"funk", 45},                // Funk
        {"r-b", 46},                 // RB
        {"soul", 47},                // Soul
        {"worship", 7},              // Worship
        {"christian", 48},           // Christian
        {"gospel", 49},              // Gospel
        {"hip-hop", 8},              // HipHop
        {"rap", 50},                 // Rap
        {"classical", 9},            // Classical
        {"other", 10},               // Other
        {"childrens", 51},           // Childrens
        {"experimental", 52},        // Experimental
        {"novelty", 53},             // Novelty
        {"seasonal", 54},            // Seasonal
        {"showtune", 55},            // Showtune
        {"soundtrack", 56},          // Soundtrack
    };
    QHash<QString, PresetGenre::Genre> table;
    table.reserve(static_cast<int>(std::size(kKeys)));
    for (const auto& [key, genre] : kKeys) {
        table.insert(QString::fromLatin1(key), static_cast<PresetGenre::Genre>(genre));
    }
    return table;
}();

// The same table under its second name.
inline const QHash<QString, PresetGenre::Genre>& genreByKey = GENRE_KEY_TABLE;
