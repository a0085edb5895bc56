#pragma once

#include <QColor>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// URLs and ids that the panel artwork lookups and the node models share.
namespace AssetsConstants {
inline const QString kImagePrefix = QStringLiteral("qrc:/tarnapp-assets/");
inline const QString kPlaceholderImage = QStringLiteral("qrc:/tarnapp-assets/placeholder_block");
inline const QString kPlaceholderRecordId = QStringLiteral("ACD_PlaceholderBlock");
inline const QString kPlaceholderControlId = QStringLiteral("param");
inline const QString kBuiltInCatalogue = QStringLiteral(":/tarnapp-assets/metadata/RUVO_extender.json");
inline const QString kDualCabinetImage = QStringLiteral("qrc:/tarnapp-assets/dual_cab");
inline const QString kSpeakerCabinetSettingsImage = QStringLiteral("qrc:/tarnapp-assets/speaker_cab_settings");
} // namespace AssetsConstants

// A catalogue that cannot be used; the text names the file and the reason.
class CatalogueError : public std::runtime_error {
public:
    explicit CatalogueError(const std::string& what) : std::runtime_error(what) {}
};

// Answers what the screens need to draw a block: its small and panel images, panel style, tags,
// footswitch and lamp, and the place, look and images of every control on its panel. Everything
// comes from one JSON catalogue read once in the constructor: the built-in one, or the file given
// with "--extender", which replaces it whole.
//
// Lookups never fail. A node without a record reads the placeholder record "ACD_PlaceholderBlock"
// where the lookup has a fallback (and logs a warning naming the node on each such lookup), and
// the empty text, 0, false or an empty list where it has none. Device values therefore can be fed
// in as they come.
//
// Built and used on the GUI thread; the data never changes after construction.
class AssetsProvider : public QObject {
    Q_OBJECT

public:
    // The largest catalogue file accepted; the built-in one is well under a megabyte.
    static constexpr qint64 kMaxCatalogueFileBytes = 32 * 1024 * 1024;
    // The deepest nesting accepted in a given catalogue; the built-in one nests 6 levels.
    static constexpr int kMaxCatalogueDepth = 16;

    // Reads `catalogueFile`, or the built-in catalogue when none is given. Throws CatalogueError
    // ("AssetsProvider: cannot open assets json " + path + ": " + reason) when the file cannot be
    // opened, and for a given file also when it is not a regular file, is larger than
    // kMaxCatalogueFileBytes, is not a JSON object, or has not the catalogue's shape ("modules" an
    // object of record objects, "defaultKnobLayouts" when present one too, nesting no deeper than
    // kMaxCatalogueDepth) ("AssetsProvider: cannot parse assets json " + path + ": " + reason): a
    // catalogue the user named must not silently become an empty one. A
    // built-in catalogue that is not valid JSON is logged at critical level and leaves every record
    // missing.
    explicit AssetsProvider(const std::optional<QFileInfo>& catalogueFile = std::nullopt, QObject* parent = nullptr);

    // Node images and panel.
    QString staticImage(const QString& modelId) const;
    QString detailedImage(const QString& modelId) const;
    QString staticImageOrPlaceholder(const QString& modelId) const;
    static bool assetFileExists(const QString& url);
    // Entry `index` of the comma-separated alternatives; the first one when `index` is out of
    // range (negative too); the bare image prefix when the list is empty.
    QString alternativeStaticImage(const QString& modelId, int index) const;
    QString alternativeDetailedImage(const QString& modelId, int index) const;
    bool isComboImage(const QString& modelId) const;
    QString panelStyle(const QString& modelId) const;
    QString defaultCabinet(const QString& modelId) const;
    QStringList alternativeCabinets(const QString& modelId) const;
    QStringList tags(const QString& modelId) const;
    bool hasFootswitch(const QString& modelId) const;
    QString footswitchImage(const QString& modelId) const;
    QPoint footswitchPosition(const QString& modelId) const;
    QString indicatorImage(const QString& modelId, bool on) const;
    QPoint indicatorPosition(const QString& modelId) const;

    // Control area.
    QPoint parametersPosition(const QString& modelId) const;
    std::pair<int, int> parameterSpacing(const QString& modelId) const;
    QString knobLayoutName(const QString& modelId) const;
    // ("rows", "max") of a knob layout; a missing value (or layout) reads as INT_MAX, no limit.
    std::pair<int, int> layoutRowLimits(const QString& layoutName) const;
    int pageIndicatorOffset(const QString& modelId) const;
    QStringList parameterOrder(const QString& modelId) const;
    QString labelColor(const QString& modelId) const;
    QString labelFont(const QString& modelId) const;
    QString labelStyle(const QString& modelId) const;
    QString labelPosition(const QString& modelId) const;
    int labelSize(const QString& modelId) const;
    int labelInset(const QString& modelId) const;
    static QColor labelShadowColor(const QString& modelId);
    static bool labelShadowEnabled(const QString& modelId);
    static bool labelUppercase(const QString& modelId);

    // Controls.
    QString parameterImage(const QString& modelId, const QString& controlId) const;
    QString legendImage(const QString& modelId, const QString& controlId) const;
    QString legendShadowImage(const QString& modelId, const QString& controlId) const;
    bool isLabelHidden(const QString& modelId, const QString& controlId) const;
    // The image of a stepped control at a position: entry `index` of the control's "positions",
    // else the number the caller gives (the index, the value, or 0 / 2 for a switch). An index
    // beyond a non-empty list logs a warning naming the node and the control.
    QString positionImage(const QString& modelId, const QString& controlId, int index) const;
    QString positionImageForValue(const QString& modelId, const QString& controlId, int value, int index) const;
    QString switchPositionImage(const QString& modelId, const QString& controlId, bool position) const;
    static QString mixerKnobImage(int index);
    static QString blendKnobLegendImage(const QString& controlId);

    // The raw lookups behind the operations above, with the placeholder fallback at the level
    // each names: a key of the node's record; a key of its "parameters"; a key of the label of
    // its "parameters"; a key of one control record (no fallback).
    QJsonValue moduleValue(const QString& modelId, const QString& key) const;
    QJsonValue parametersValue(const QString& modelId, const QString& key) const;
    QJsonValue labelValue(const QString& modelId, const QString& key) const;
    QJsonValue controlValue(const QString& modelId, const QString& controlId, const QString& key) const;

private:
    void loadCatalogue(const std::optional<QFileInfo>& catalogueFile);
    QJsonObject moduleRecord(const QString& modelId) const;
    QJsonValue parametersValueIn(const QJsonObject& parameters, const QString& key) const;
    QString recordImage(const QString& modelId, const QString& key) const;
    QPoint recordPoint(const QString& modelId, const QString& key) const;
    QString alternativeImage(const QString& modelId, const QString& key, int index) const;
    std::optional<QString> positionEntry(const QString& modelId, const QString& controlId, int index) const;
    QString positionAssetImage(const QString& modelId, const QString& controlId, const QString& position) const;

    // The catalogue read, as the warnings name it.
    QString cataloguePath_;
    QJsonObject modules_;
    QJsonObject placeholder_;
    QJsonObject knobLayouts_;
};
