#pragma once

#include <QObject>
#include <QString>

// The musical genre of a preset shared through the cloud, in its three forms: the enumeration the
// screens use, the display name they show, and the key the cloud's requests and replies carry.
// All lookups are exact and case-sensitive and never throw; the tables are constant.
class PresetGenre : public QObject {
    Q_OBJECT

public:
    enum class Genre {
        Undefined = 0,
        Rock = 1,
        Pop = 2,
        Country = 3,
        Jazz = 4,
        Folk = 5,
        Blues = 6,
        Worship = 7,
        HipHop = 8,
        Classical = 9,
        Other = 10,
        AlternativeRock = 11,
        ClassicRock = 12,
        HardRock = 13,
        HeavyMetal = 14,
        IndieRock = 15,
        ProgressiveRock = 16,
        PsychedelicRock = 17,
        PunkRock = 18,
        SurfRock = 19,
        AdultContemporary = 20,
        Dance = 21,
        Electronic = 22,
        Europop = 23,
        KPopJPop = 24,
        NewWave = 25,
        PopRock = 26,
        Top40PopHits = 27,
        AlternativeCountry = 28,
        Bluegrass = 29,
        PopCountry = 30,
        Rockabilly = 31,
        TraditionalCountry = 32,
        Western = 33,
        JazzFusion = 34,
        Latin = 35,
        Reggae = 36,
        Ska = 37,
        Standards = 38,
        AmericanaFolk = 39,
        Celtic = 40,
        FolkRock = 41,
        IndieFolk = 42,
        SingerSongwriter = 43,
        BluesRock = 44,
        Funk = 45,
        RB = 46,
        Soul = 47,
        Christian = 48,
        Gospel = 49,
        Rap = 50,
        Childrens = 51,
        Experimental = 52,
        Novelty = 53,
        Seasonal = 54,
        Showtune = 55,
        Soundtrack = 56,
    };
    Q_ENUM(Genre)

    using QObject::QObject;

    // The display name; empty for Undefined and for any value without one.
    Q_INVOKABLE QString convertToString(PresetGenre::Genre genre) const;

    // The cloud key of the genre; empty when no key has it.
    static QString keyForGenre(Genre genre);
    // The display name of the key's genre (empty when that genre has none); an unknown key is
    // returned unchanged.
    static QString displayNameForKey(const QString& key);
    // The cloud key of the display name's genre (empty when that genre has none); a text that is
    // no display name is returned unchanged.
    static QString keyForDisplayName(const QString& displayName);
};
