#include "Core/PresetGenre.h"

#include <QHash>

#include "Core/GenreKeyTable.h"

namespace {

const QHash<int, QString>& displayNames() {
    static const QHash<int, QString> names{
        {1, QStringLiteral("Rock")},
        {2, QStringLiteral("Pop")},
        {3, QStringLiteral("Country")},
        {4, QStringLiteral("Jazz")},
        {5, QStringLiteral("Folk")},
        {6, QStringLiteral("Blues")},
        {7, QStringLiteral("Worship")},
        {8, QStringLiteral("Hip hop")},
        {9, QStringLiteral("Classical")},
        {10, QStringLiteral("Other")},
        {11, QStringLiteral("Alternative Rock")},
        {12, QStringLiteral("Classic Rock")},
        {13, QStringLiteral("Hard Rock")},
        {14, QStringLiteral("Heavy Metal")},
        {15, QStringLiteral("Indie Rock")},
        {16, QStringLiteral("Progressive Rock")},
        {17, QStringLiteral("Psychedelic Rock")},
        {18, QStringLiteral("Punk Rock")},
        {19, QStringLiteral("Surf Rock")},
        {20, QStringLiteral("Adult Contemporary")},
        {21, QStringLiteral("Dance")},
        {22, QStringLiteral("Electronic")},
        {23, QStringLiteral("Europop")},
        {24, QStringLiteral("K-Pop & J-Pop")},
        {25, QStringLiteral("New Wave")},
        {26, QStringLiteral("Pop Rock")},
        {27, QStringLiteral("Top 40 / Pop Hits")},
        {28, QStringLiteral("Alternative Country")},
        {29, QStringLiteral("Bluegrass")},
        {30, QStringLiteral("Pop Country")},
        {31, QStringLiteral("Rockabilly")},
        {32, QStringLiteral("Traditional Country")},
        {33, QStringLiteral("Western")},
        {34, QStringLiteral("Jazz Fusion")},
        {35, QStringLiteral("Latin")},
        {36, QStringLiteral("Reggae")},
        {37, QStringLiteral("Ska")},
        {38, QStringLiteral("Standards")},
        {39, QStringLiteral("Americana Folk")},
        {40, QStringLiteral("Celtic")},
        {41, QStringLiteral("Folk Rock")},
        {42, QStringLiteral("Indie Folk")},
        {43, QStringLiteral("Singer-Songwriter")},
        {44, QStringLiteral("Blues Rock")},
        {45, QStringLiteral("Funk")},
        {46, QStringLiteral("R&B")},
        {47, QStringLiteral("Soul")},
        {48, QStringLiteral("Christian")},
        {49, QStringLiteral("Gospel")},
        {50, QStringLiteral("Rap")},
        {51, QStringLiteral("Childrens")},
        {52, QStringLiteral("Experimental")},
        {53, QStringLiteral("Novelty")},
        {54, QStringLiteral("Seasonal")},
        {55, QStringLiteral("Showtune")},
        {56, QStringLiteral("Soundtrack")},
    };
    return names;
}

QString keyOf(int genre) {
    // The key table is one-to-one, so the first key found is the only one.
    for (auto it = GENRE_KEY_TABLE.cbegin(); it != GENRE_KEY_TABLE.cend(); ++it) {
        if (static_cast<int>(it.value()) == genre) {
            return it.key();
        }
    }
    return {};
}

} // namespace

QString PresetGenre::convertToString(PresetGenre::Genre genre) const {
    return displayNames().value(static_cast<int>(genre));
}

QString PresetGenre::keyForGenre(Genre genre) {
    return keyOf(static_cast<int>(genre));
}

QString PresetGenre::displayNameForKey(const QString& key) {
    const auto found = GENRE_KEY_TABLE.constFind(key);
    return found == GENRE_KEY_TABLE.cend() ? key : displayNames().value(static_cast<int>(found.value()));
}

QString PresetGenre::keyForDisplayName(const QString& displayName) {
    const auto& names = displayNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == displayName) {
            return keyOf(it.key());
        }
    }
    return displayName;
}
