#include "Cloud/PresetData.h"

#include "Core/PresetGenre.h"

#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace cloud {

namespace {

// A whole number within 32 bits, else `fallback`: a fraction, a string or a value beyond the
// range never turns into a clipped or rounded count or time.
int wholeInt(const QJsonValue& value, int fallback = 0) {
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(number);
}

} // namespace

bool PresetData::matchesWord(const QString& word) const {
    const std::array<std::reference_wrapper<const QString>, 5> searchedFields{name, description, author.name, songName,
                                                                              artistName};
    for (const QString& field : searchedFields) {
        if (field.contains(word, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

PresetAuthor authorFromJson(const QJsonObject& preset) {
    PresetAuthor author;
    author.id = preset.value(QLatin1String("author_id")).toString();
    author.name = preset.value(QLatin1String("byline")).toString();
    if (author.name.isEmpty())
        author.name = QStringLiteral("Unknown");
    author.isArtistSignature = preset.value(QLatin1String("is_artist_signature")).toBool();
    return author;
}

PresetStatistics statisticsFromJson(const QJsonObject& preset) {
    return PresetStatistics{wholeInt(preset.value(QLatin1String("likes"))),
                            wholeInt(preset.value(QLatin1String("downloads")))};
}

PresetFlags flagsFromJson(const QJsonObject& preset) {
    PresetFlags flags;
    flags.liked = preset.value(QLatin1String("is_user_liked")).toBool();
    flags.velmarPreset = preset.value(QLatin1String("is_author_velmar")).toBool();
    return flags;
}

PresetData presetDataFromJson(const QJsonObject& preset) {
    PresetData data;
    data.sharedPresetId = preset.value(QLatin1String("shared_preset_id")).toString();
    data.createdAt = QDateTime::fromSecsSinceEpoch(wholeInt(preset.value(QLatin1String("created_at"))), Qt::LocalTime);
    data.name = preset.value(QLatin1String("name")).toString();
    data.description = preset.value(QLatin1String("description")).toString();
    data.genre = PresetGenre::displayNameForKey(preset.value(QLatin1String("genre")).toString());
    data.author = authorFromJson(preset);
    data.statistics = statisticsFromJson(preset);
    data.flags = flagsFromJson(preset);
    data.songName = preset.value(QLatin1String("song_name")).toString();
    data.artistName = preset.value(QLatin1String("artist_name")).toString();
    return data;
}

void registerPresetDataMetaTypes() {
    qRegisterMetaType<PresetData>("cloud::PresetData");
    qRegisterMetaType<std::vector<PresetData>>("std::vector<cloud::PresetData>");
    qRegisterMetaType<PresetId>("cloud::PresetId");
    qRegisterMetaType<SignalPathData>("cloud::SignalPathData");
    qRegisterMetaType<UserId>("cloud::UserId");
}

} // namespace cloud
