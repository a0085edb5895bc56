#pragma once

#include <QDateTime>
#include <QString>

namespace cloud {

// Who shared a preset.
struct PresetAuthor {
    QString id;
    // The byline the service shows; "Unknown" for a preset without one.
    QString name;
    bool isArtistSignature = false;
};

struct PresetStatistics {
    int likes = 0;
    int downloads = 0;
};

struct PresetFlags {
    bool downloaded = false;
    bool liked = false;
    bool onAudition = false;
    bool velmarPreset = false;
};

// One shared preset of the cloud service, as the cloud client reads it from the service's answers.
// A plain value; the fields are in the order of the service's preset record.
struct PresetData {
    QString sharedPresetId;
    QDateTime createdAt;
    QString name;
    QString description;
    QString genre;
    QString songName;
    QString artistName;
    PresetAuthor author;
    PresetStatistics statistics;
    PresetFlags flags;
    QString signalPathData;
    uint presetIndex = 0;

    // True when `word` occurs, ignoring case, anywhere inside the name, the description, the
    // author's name, the song name or the artist name (searched in that order; the first hit
    // ends the search). The genre, the signal path and the ids are never searched. An empty word
    // matches every preset. The cloud preset list's search calls this once per word of the
    // search text and keeps the presets that match every word.
    bool matchesWord(const QString& word) const;
};

} // namespace cloud
