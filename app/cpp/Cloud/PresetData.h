#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <vector>

class QJsonObject;

namespace cloud {

// Names for the texts the cloud client's signatures carry; registered as aliases of QString so
// that a QML call with a string resolves.
using PresetId = QString;
using SignalPathData = QString;
using UserId = QString;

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
    bool downloaded = false; // kept by the list models, never in a reply
    bool liked = false;
    bool onAudition = false; // kept by the list models, never in a reply
    bool velmarPreset = false;
};

// One shared preset of the cloud service, as the cloud client reads it from the service's answers.
// A plain value; the fields are in the order of the service's preset record. The screens edit the
// sharable fields through the gadget properties (a write of the value already held changes
// nothing); the other fields reach them through the cloud preset list's roles.
struct PresetData {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString genre MEMBER genre)
    Q_PROPERTY(QString songName MEMBER songName)
    Q_PROPERTY(QString artistName MEMBER artistName)
    Q_PROPERTY(QString signalPathData MEMBER signalPathData)
    Q_PROPERTY(uint presetIndex MEMBER presetIndex)

public:
    QString sharedPresetId;
    QDateTime createdAt;
    QString name;
    QString description;
    QString genre; // the display name; the service's key is turned into it when parsing
    QString songName;
    QString artistName;
    PresetAuthor author;
    PresetStatistics statistics;
    PresetFlags flags;
    QString signalPathData; // filled by a download, never by a list reply
    uint presetIndex = 0;   // a position number the list models and the screens assign

    // True when `word` occurs, ignoring case, anywhere inside the name, the description, the
    // author's name, the song name or the artist name (searched in that order; the first hit
    // ends the search). The genre, the signal path and the ids are never searched. An empty word
    // matches every preset. The cloud preset list's search calls this once per word of the
    // search text and keeps the presets that match every word.
    bool matchesWord(const QString& word) const;
};

// Readers of one preset object of the service. They never fail: a key that is absent or holds
// another JSON type reads as the field's default (only JSON booleans count as flags; numbers
// must be whole and within 32 bits).
PresetData presetDataFromJson(const QJsonObject& preset);
PresetAuthor authorFromJson(const QJsonObject& preset);
PresetStatistics statisticsFromJson(const QJsonObject& preset);
PresetFlags flagsFromJson(const QJsonObject& preset);

// Registers "cloud::PresetData", its vector and the three QString aliases with the meta-type
// system. Idempotent; called by the cloud client's constructor on the GUI thread.
void registerPresetDataMetaTypes();

} // namespace cloud

Q_DECLARE_METATYPE(cloud::PresetData)
Q_DECLARE_METATYPE(std::vector<cloud::PresetData>)
