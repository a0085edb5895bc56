/*
 * Loads a JSON catalogue of per-model images and panel layout once, in the constructor, and
 * answers lookups from the parsed objects it keeps. A catalogue given as a file is refused with
 * CatalogueError when it cannot be read, cannot be parsed or has the wrong shape, while a field of
 * the wrong type merely draws a warning. Lookups go from the model's record down to a field, and
 * those built on moduleValue() fall back to the placeholder record when the field is absent or
 * null. Others, such as recordImage() and hasFootswitch(), look at the model's own record alone.
 * The getters change no member, so everything they return rests on what loadCatalogue() stored.
 */
#include "Assets/AssetsProvider.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Logging/AppLogger.h"
#include "Logging/FileHelpers.h"

// The built-in catalogue is compiled into this static library as a Qt resource; referencing its
// initialiser here also keeps the linker from dropping it.
static void initBuiltInCatalogueResource() {
    // The macro declares a function of the global namespace, so this wrapper has to stay outside
    // the anonymous namespace below.
    Q_INIT_RESOURCE(assets_catalogue);
}

namespace {

const QString kParametersImagePrefix = QStringLiteral("qrc:/assets/parameters/");
const QString kLegendsImagePrefix = QStringLiteral("qrc:/assets/legends/");

// Decides when a lookup falls back: a null counts as missing, but false, 0 and "" are present and
// block the fallback.
bool isPresent(const QJsonValue& value) {
    return !value.isUndefined() && !value.isNull();
}

void logGeneric(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Generic, level, text.toStdString());
}

// Empty parts vanish and later entries move up: "a,,b" has b at index 1. Spaces are kept, so "a,
// b" yields " b".
QStringList splitList(const QString& text) {
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Anything but an array gives an empty list. Entries that are not strings are converted, so a
// number 5 becomes "5".
QStringList stringList(const QJsonValue& value) {
    QStringList result;
    for (const QJsonValue& entry : value.toArray()) {
        result.append(entry.toVariant().toString());
    }
    return result;
}

// Whether `value` holds structures nested more than `levels` deep (the value itself counting as
// one level when it is a structure).
bool nestedDeeperThan(const QJsonValue& value, int levels) {
    // Plain values come first because they never use up a level. With `levels` 1, {"a":1} passes,
    // since the 1 returns here, while {"a":{}} reaches the next test with 0 left and counts as too
    // deep. The same test keeps the recursion itself within `levels` steps.
    if (!value.isObject() && !value.isArray()) {
        return false;
    }
    if (levels == 0) {
        return true;
    }
    if (value.isObject()) {
        // Held in a local because begin() and end() must come from the same object, and toObject()
        // returns a new one each time.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (nestedDeeperThan(it.value(), levels - 1)) {
                return true;
            }
        }
        return false;
    }
    for (const QJsonValue& element : value.toArray()) {
        if (nestedDeeperThan(element, levels - 1)) {
            return true;
        }
    }
    return false;
}

// Why a parsed catalogue is not one, or "" when its shape is right: "modules" an object of
// objects, "defaultKnobLayouts" (when present) an object of objects, and no deeper nesting than
// a record's controls need.
QString shapeError(const QJsonObject& root) {
    // Depth goes first, so an overly deep file is refused for that reason even if its members are
    // wrong too.
    if (nestedDeeperThan(root, AssetsProvider::kMaxCatalogueDepth)) {
        return QStringLiteral("nested deeper than %1 levels").arg(AssetsProvider::kMaxCatalogueDepth);
    }
    const auto objectOfObjects = [&root](const QString& key, bool required) -> QString {
        const QJsonValue value = root.value(key);
        // Leaving the member out is allowed when it is optional, but an explicit null is not: it
        // falls through to the object check and is refused.
        if (value.isUndefined() && !required) {
            return QString();
        }
        if (!value.isObject()) {
            return QStringLiteral("\"%1\" is not an object").arg(key);
        }
        const QJsonObject records = value.toObject();
        // Later code converts records with toObject(), which would silently turn a non-object into
        // an empty record. {"modules":{"M":5}} is therefore refused with: "modules" record "M" is
        // not an object.
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (!it.value().isObject()) {
                return QStringLiteral("\"%1\" record \"%2\" is not an object").arg(key, it.key());
            }
        }
        return QString();
    };
    QString reason = objectOfObjects(QStringLiteral("modules"), true);
    // Stops at the first fault, so the layouts are not examined while "modules" is wrong.
    if (reason.isEmpty()) {
        reason = objectOfObjects(QStringLiteral("defaultKnobLayouts"), false);
    }
    return reason;
}

// The type every read member of a catalogue must have, as a table walked by one function.
enum class FieldKind { Text, Integer, Flag, TextList, Object, ObjectOfRecords };

// One row of the tables below. `members` must be set for both object kinds, because
// collectWrongTypes() dereferences it without a check; the other kinds leave it null.
struct FieldRule {
    const char* key;
    FieldKind kind;
    // The members of an object, or of each record of an object of records.
    const std::vector<FieldRule>* members = nullptr;
};

// These tables are filled during static initialisation, so a provider must not be constructed from
// a global object in another source file, where they might still be empty.
const std::vector<FieldRule> kPlacedImageRules{
    {"type", FieldKind::Text}, {"x", FieldKind::Integer}, {"y", FieldKind::Integer}};
const std::vector<FieldRule> kLabelRules{{"font", FieldKind::Text},     {"color", FieldKind::Text},
                                         {"position", FieldKind::Text}, {"size", FieldKind::Integer},
                                         {"style", FieldKind::Text},    {"inset", FieldKind::Integer}};
const std::vector<FieldRule> kControlRules{{"asset", FieldKind::Text},
                                           {"legend", FieldKind::Text},
                                           {"shadow_asset", FieldKind::Text},
                                           {"positions", FieldKind::Text},
                                           {"is_label_hidden", FieldKind::Flag}};
const std::vector<FieldRule> kParametersRules{{"x", FieldKind::Integer},
                                              {"y", FieldKind::Integer},
                                              {"horizontalSpacing", FieldKind::Integer},
                                              {"verticalSpacing", FieldKind::Integer},
                                              {"layout", FieldKind::Text},
                                              {"pageIndicatorOffset", FieldKind::Integer},
                                              {"label", FieldKind::Object, &kLabelRules},
                                              {"controls", FieldKind::ObjectOfRecords, &kControlRules},
                                              {"order", FieldKind::TextList}};
// Lists what is checked in a module record. A key without a row is passed over silently, so a
// newly read field needs one here to be checked. The alternative images and cabinets are single
// comma-separated strings, whereas tags and order are real arrays.
const std::vector<FieldRule> kRecordRules{{"static", FieldKind::Text},
                                          {"detailed", FieldKind::Text},
                                          {"altStatic", FieldKind::Text},
                                          {"altDetailed", FieldKind::Text},
                                          {"altCab", FieldKind::Text},
                                          {"defaultCab", FieldKind::Text},
                                          {"panelStyle", FieldKind::Text},
                                          {"tags", FieldKind::TextList},
                                          {"footswitch", FieldKind::Object, &kPlacedImageRules},
                                          {"indicator", FieldKind::Object, &kPlacedImageRules},
                                          {"parameters", FieldKind::Object, &kParametersRules}};
const std::vector<FieldRule> kKnobLayoutRules{{"rows", FieldKind::Integer}, {"max", FieldKind::Integer}};

// JSON numbers arrive as doubles, so 3 and 3.0 both pass, while 3.5 and 3000000000 do not.
bool isWholeInt(const QJsonValue& value) {
    if (!value.isDouble()) {
        return false;
    }
    const double number = value.toDouble();
    return number == std::trunc(number) && number >= INT_MIN && number <= INT_MAX;
}

// The wording completes "field ... is not". There is no default case, so a compiler can point out
// a kind added without a name; the return after the switch covers values outside the enumeration.
QString kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return QStringLiteral("a string");
    case FieldKind::Integer:
        return QStringLiteral("an integer");
    case FieldKind::Flag:
        return QStringLiteral("a bool");
    case FieldKind::TextList:
        return QStringLiteral("an array of strings");
    case FieldKind::Object:
    case FieldKind::ObjectOfRecords:
        return QStringLiteral("an object");
    }
    return QString();
}

// Appends "field: what it should be" for every present member of `object` whose type is wrong;
// a null member counts as absent, as every lookup takes it. `path` names `object` itself.
void collectWrongTypes(const QJsonObject& object, const std::vector<FieldRule>& rules, const QString& path,
                       QStringList& problems) {
    // Walks the rules rather than the object's members, so unknown keys cost nothing and raise
    // nothing.
    for (const FieldRule& rule : rules) {
        const QJsonValue value = object.value(QLatin1String(rule.key));
        if (!isPresent(value)) {
            continue;
        }
        // The path grows with the recursion: "parameters", then "parameters.label", then
        // "parameters.label.size".
        const QString field = path.isEmpty() ? QLatin1String(rule.key) : path + QLatin1Char('.') + rule.key;
        bool right = false;
        switch (rule.kind) {
        case FieldKind::Text:
            right = value.isString();
            break;
        case FieldKind::Integer:
            right = isWholeInt(value);
            break;
        case FieldKind::Flag:
            right = value.isBool();
            break;
        case FieldKind::TextList: {
            const QJsonArray entries = value.toArray();
            // toArray() gives an empty array for any other type and all_of() is true for an empty
            // range, so without isArray() a plain number would pass as a list.
            right = value.isArray() && std::all_of(entries.begin(), entries.end(),
                                                   [](const QJsonValue& entry) { return entry.isString(); });
            break;
        }
        case FieldKind::Object:
        case FieldKind::ObjectOfRecords:
            right = value.isObject();
            break;
        }
        if (!right) {
            problems.append(QStringLiteral("field \"%1\" is not %2").arg(field, kindName(rule.kind)));
            // A field of the wrong type is not entered, so one fault gives one message rather than
            // one per member.
            continue;
        }
        if (rule.kind == FieldKind::Object) {
            collectWrongTypes(value.toObject(), *rule.members, field, problems);
        } else if (rule.kind == FieldKind::ObjectOfRecords) {
            const QJsonObject records = value.toObject();
            for (auto it = records.begin(); it != records.end(); ++it) {
                // Records are named by their id, so a control's field reads
                // "parameters.controls.gain.asset".
                const QString recordField = field + QLatin1Char('.') + it.key();
                if (!it.value().isObject()) {
                    problems.append(QStringLiteral("field \"%1\" is not an object").arg(recordField));
                } else {
                    collectWrongTypes(it.value().toObject(), *rule.members, recordField, problems);
                }
            }
        }
    }
}

// One warning per wrong-typed field of a given catalogue, at load: such a field reads as the
// empty value wherever it is looked up, and the panel would be drawn wrong with no word why.
void warnAboutWrongTypes(const QJsonObject& root, const QString& cataloguePath) {
    // Checks each record with a fresh problem list and names it by its id in the warning.
    const auto warnFor = [&cataloguePath](const QString& member, const QJsonObject& records,
                                          const std::vector<FieldRule>& rules) {
        for (auto it = records.begin(); it != records.end(); ++it) {
            QStringList problems;
            collectWrongTypes(it.value().toObject(), rules, QString(), problems);
            for (const QString& problem : problems) {
                // The arguments go into one arg() call, which replaces the markers in a single
                // pass. Chained calls would treat a "%2" inside a record id from the file as a
                // marker.
                logGeneric(spdlog::level::warn, QStringLiteral("Assets catalogue %1: \"%2\" record \"%3\": %4")
                                                    .arg(cataloguePath, member, it.key(), problem));
            }
        }
    };
    // Relies on shapeError() having accepted the root: its members and records are objects by now.
    // An absent defaultKnobLayouts becomes an empty object and gives no warnings.
    warnFor(QStringLiteral("modules"), root.value(QStringLiteral("modules")).toObject(), kRecordRules);
    warnFor(QStringLiteral("defaultKnobLayouts"), root.value(QStringLiteral("defaultKnobLayouts")).toObject(),
            kKnobLayoutRules);
}

} // namespace

AssetsProvider::AssetsProvider(const std::optional<QFileInfo>& catalogueFile, QObject* parent) : QObject(parent) {
    // A local static runs its initialiser once per process, however many providers are built. It
    // has to precede loadCatalogue(), which may read the catalogue from that resource.
    static const bool resourceInitialised = (initBuiltInCatalogueResource(), true);
    (void)resourceInitialised;
    loadCatalogue(catalogueFile);
}

// A given file passes through every check and throws on failure. The built-in one throws only when
// it cannot be opened: a parse error there is logged, and the provider goes on with empty objects.
// The members holding the catalogue are assigned at the end, after the last point that can throw.
void AssetsProvider::loadCatalogue(const std::optional<QFileInfo>& catalogueFile) {
    const QString path = catalogueFile ? catalogueFile->absoluteFilePath()
                                       : QFileInfo(AssetsConstants::kBuiltInCatalogue).absoluteFilePath();
    // The form of the path used in messages; reading goes through `path`.
    cataloguePath_ = catalogueFile ? QDir::toNativeSeparators(path) : AssetsConstants::kBuiltInCatalogue;
    QByteArray bytes;
    if (catalogueFile) {
        // A given file is read only when it is a regular file of a sane size: a FIFO or a device
        // named on the command line would otherwise hang or exhaust the start-up.
        LocalFileContents contents = readLocalFile(path, kMaxCatalogueFileBytes);
        if (contents.status != LocalFileContents::Status::Read) {
            throw CatalogueError(QStringLiteral("AssetsProvider: cannot open assets json %1: %2")
                                     .arg(cataloguePath_, contents.error)
                                     .toStdString());
        }
        bytes = std::move(contents.bytes);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            throw CatalogueError(QStringLiteral("AssetsProvider: cannot open assets json %1: %2")
                                     .arg(cataloguePath_, file.errorString())
                                     .toStdString());
        }
        bytes = file.readAll();
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Two separate failures: invalid JSON, reported with its offset, and valid JSON whose top
    // level is something else, such as an array.
    if (catalogueFile && (error.error != QJsonParseError::NoError || !document.isObject())) {
        const QString reason = error.error != QJsonParseError::NoError
                                   ? QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset)
                                   : QStringLiteral("not a JSON object");
        throw CatalogueError(QStringLiteral("AssetsProvider: cannot parse assets json %1: %2")
                                 .arg(cataloguePath_, reason)
                                 .toStdString());
    }
    if (catalogueFile) {
        // A file that parses but is not a catalogue would start the program with every lookup
        // falling back, one warning each: refused like one that does not parse.
        const QString reason = shapeError(document.object());
        if (!reason.isEmpty()) {
            throw CatalogueError(QStringLiteral("AssetsProvider: cannot parse assets json %1: %2")
                                     .arg(cataloguePath_, reason)
                                     .toStdString());
        }
        // Runs only after the shape is accepted, since it converts records to objects without
        // testing them. It never refuses the file.
        warnAboutWrongTypes(document.object(), cataloguePath_);
    }
    // Only the built-in catalogue can still carry a parse error here; a given file has already
    // thrown.
    if (error.error != QJsonParseError::NoError) {
        logGeneric(spdlog::level::critical, error.errorString());
    } else {
        logGeneric(spdlog::level::info, QStringLiteral("QJsonDocument (%1) init success").arg(path));
    }
    // After a failed parse this is an empty object, so the members below become empty and lookups
    // give empty strings, zeros or their own defaults.
    const QJsonObject root = document.object();
    modules_ = root.value(QStringLiteral("modules")).toObject();
    knobLayouts_ = root.value(QStringLiteral("defaultKnobLayouts")).toObject();
    // Must follow modules_, as the placeholder is itself one of the records. Without one it is an
    // empty object, and falling back yields an undefined value.
    placeholder_ = modules_.value(AssetsConstants::kPlaceholderRecordId).toObject();
}

// Returns an empty object for an unknown id and does not turn to the placeholder; that is left to
// moduleValue(). An empty id is not worth a warning, so it stays silent.
QJsonObject AssetsProvider::moduleRecord(const QString& modelId) const {
    const QJsonValue record = modules_.value(modelId);
    if (!record.isObject() && !modelId.isEmpty()) {
        logGeneric(spdlog::level::warn, QStringLiteral("No record for node: %1 in %2").arg(modelId, cataloguePath_));
    }
    return record.toObject();
}

// Falls back per field, not per record: a record without "panelStyle" takes the placeholder's but
// keeps its own "footswitch". A field that is present replaces the placeholder's as a whole, so an
// object with missing members is not completed here.
QJsonValue AssetsProvider::moduleValue(const QString& modelId, const QString& key) const {
    const QJsonValue value = moduleRecord(modelId).value(key);
    return isPresent(value) ? value : placeholder_.value(key);
}

// Repeats the fallback one level down, for a record whose "parameters" lacks this key. It takes
// the object rather than the model id so that a caller needing several keys looks the record up
// once.
QJsonValue AssetsProvider::parametersValueIn(const QJsonObject& parameters, const QString& key) const {
    const QJsonValue value = parameters.value(key);
    return isPresent(value) ? value : placeholder_.value(QStringLiteral("parameters")).toObject().value(key);
}

QJsonValue AssetsProvider::parametersValue(const QString& modelId, const QString& key) const {
    return parametersValueIn(moduleValue(modelId, QStringLiteral("parameters")).toObject(), key);
}

// The third level of fallback. A label holding just a color supplies that color, while its font
// comes from the placeholder's label.
QJsonValue AssetsProvider::labelValue(const QString& modelId, const QString& key) const {
    const QJsonValue value = parametersValue(modelId, QStringLiteral("label")).toObject().value(key);
    if (isPresent(value)) {
        return value;
    }
    return placeholder_.value(QStringLiteral("parameters"))
        .toObject()
        .value(QStringLiteral("label"))
        .toObject()
        .value(key);
}

// The fallback ends at the "controls" object. A model without one is answered from the
// placeholder's controls, but a model that has controls and lacks this `controlId` gets an
// undefined value.
QJsonValue AssetsProvider::controlValue(const QString& modelId, const QString& controlId, const QString& key) const {
    return parametersValue(modelId, QStringLiteral("controls")).toObject().value(controlId).toObject().value(key);
}

// Reads the model's own record, without the placeholder. A missing name leaves the bare prefix,
// which assetFileExists() recognises as no image.
QString AssetsProvider::recordImage(const QString& modelId, const QString& key) const {
    return AssetsConstants::kImagePrefix + moduleRecord(modelId).value(key).toString();
}

QPoint AssetsProvider::recordPoint(const QString& modelId, const QString& key) const {
    const QJsonObject object = moduleValue(modelId, key).toObject();
    const QJsonValue x = object.value(QStringLiteral("x"));
    const QJsonValue y = object.value(QStringLiteral("y"));
    // Both coordinates or neither: {"x":12} without a y gives (0, 0), not (12, 0).
    return isPresent(x) && isPresent(y) ? QPoint(x.toInt(), y.toInt()) : QPoint(0, 0);
}

QString AssetsProvider::staticImage(const QString& modelId) const {
    return recordImage(modelId, QStringLiteral("static"));
}

QString AssetsProvider::detailedImage(const QString& modelId) const {
    return recordImage(modelId, QStringLiteral("detailed"));
}

// Covers both a record without a static image and a name whose file is not among the resources.
QString AssetsProvider::staticImageOrPlaceholder(const QString& modelId) const {
    const QString image = staticImage(modelId);
    return assetFileExists(image) ? image : AssetsConstants::kPlaceholderImage;
}

bool AssetsProvider::assetFileExists(const QString& url) {
    if (url == AssetsConstants::kImagePrefix) {
        return false;
    }
    // Turns "qrc:/..." into ":/...", the form in which QFile finds resources. remove() edits in
    // place, hence the copy.
    return QFile::exists(QString(url).remove(QStringLiteral("qrc")));
}

// An index outside the list takes the first name: with "a,b", index 1 gives b, while 5 and -1 give
// a. With no names at all the result is the bare prefix.
QString AssetsProvider::alternativeImage(const QString& modelId, const QString& key, int index) const {
    const QStringList names = splitList(moduleValue(modelId, key).toString());
    QString name;
    if (index >= 0 && index < names.size()) {
        name = names.at(index);
    } else if (!names.isEmpty()) {
        name = names.first();
    }
    return AssetsConstants::kImagePrefix + name;
}

QString AssetsProvider::alternativeStaticImage(const QString& modelId, int index) const {
    return alternativeImage(modelId, QStringLiteral("altStatic"), index);
}

QString AssetsProvider::alternativeDetailedImage(const QString& modelId, int index) const {
    return alternativeImage(modelId, QStringLiteral("altDetailed"), index);
}

// Goes through moduleValue(), so unlike staticImage() it judges a model without a static name by
// the placeholder's.
bool AssetsProvider::isComboImage(const QString& modelId) const {
    return moduleValue(modelId, QStringLiteral("static")).toString().endsWith(QStringLiteral("_combo"));
}

QString AssetsProvider::panelStyle(const QString& modelId) const {
    return moduleValue(modelId, QStringLiteral("panelStyle")).toString();
}

QString AssetsProvider::defaultCabinet(const QString& modelId) const {
    return moduleValue(modelId, QStringLiteral("defaultCab")).toString();
}

QStringList AssetsProvider::alternativeCabinets(const QString& modelId) const {
    return splitList(moduleValue(modelId, QStringLiteral("altCab")).toString());
}

QStringList AssetsProvider::tags(const QString& modelId) const {
    return stringList(moduleValue(modelId, QStringLiteral("tags")));
}

// Asks the model's own record, whereas footswitchImage() falls back to the placeholder. A model
// can thus answer false here and still get an image there.
bool AssetsProvider::hasFootswitch(const QString& modelId) const {
    return isPresent(moduleRecord(modelId).value(QStringLiteral("footswitch")));
}

QString AssetsProvider::footswitchImage(const QString& modelId) const {
    const QString type =
        moduleValue(modelId, QStringLiteral("footswitch")).toObject().value(QStringLiteral("type")).toString();
    // No type gives an empty string, so callers can tell "no image" from a URL.
    return type.isEmpty() ? QString() : QStringLiteral("qrc:/assets/footswitches/") + type;
}

QPoint AssetsProvider::footswitchPosition(const QString& modelId) const {
    return recordPoint(modelId, QStringLiteral("footswitch"));
}

QString AssetsProvider::indicatorImage(const QString& modelId, bool on) const {
    const QString type =
        moduleValue(modelId, QStringLiteral("indicator")).toObject().value(QStringLiteral("type")).toString();
    if (type.isEmpty()) {
        return {};
    }
    // The state is part of the file name: a type "led" that is on gives qrc:/indicators/led_on.
    return QStringLiteral("qrc:/indicators/") + type + (on ? QStringLiteral("_on") : QStringLiteral("_off"));
}

QPoint AssetsProvider::indicatorPosition(const QString& modelId) const {
    return recordPoint(modelId, QStringLiteral("indicator"));
}

// Takes x and y from one "parameters" object. If the model has that object without coordinates,
// the result is (0, 0) and not the placeholder's position.
QPoint AssetsProvider::parametersPosition(const QString& modelId) const {
    return recordPoint(modelId, QStringLiteral("parameters"));
}

std::pair<int, int> AssetsProvider::parameterSpacing(const QString& modelId) const {
    // One record lookup for both values, so a missing record warns once.
    const QJsonObject parameters = moduleValue(modelId, QStringLiteral("parameters")).toObject();
    // Each spacing falls back on its own, so a model may set one and inherit the other.
    return {parametersValueIn(parameters, QStringLiteral("horizontalSpacing")).toInt(),
            parametersValueIn(parameters, QStringLiteral("verticalSpacing")).toInt()};
}

QString AssetsProvider::knobLayoutName(const QString& modelId) const {
    return parametersValue(modelId, QStringLiteral("layout")).toString();
}

// A missing limit means unlimited, given as INT_MAX: a layout with just "rows" of 2 gives {2,
// INT_MAX}, and an unknown layout name gives INT_MAX twice.
std::pair<int, int> AssetsProvider::layoutRowLimits(const QString& layoutName) const {
    const QJsonObject layout = knobLayouts_.value(layoutName).toObject();
    const auto limit = [&layout](const QString& key) {
        const QJsonValue value = layout.value(key);
        return value.isUndefined() ? INT_MAX : value.toInt();
    };
    return {limit(QStringLiteral("rows")), limit(QStringLiteral("max"))};
}

int AssetsProvider::pageIndicatorOffset(const QString& modelId) const {
    return parametersValue(modelId, QStringLiteral("pageIndicatorOffset")).toInt();
}

QStringList AssetsProvider::parameterOrder(const QString& modelId) const {
    return stringList(parametersValue(modelId, QStringLiteral("order")));
}

QString AssetsProvider::labelColor(const QString& modelId) const {
    return labelValue(modelId, QStringLiteral("color")).toString();
}

QString AssetsProvider::labelFont(const QString& modelId) const {
    return labelValue(modelId, QStringLiteral("font")).toString();
}

QString AssetsProvider::labelStyle(const QString& modelId) const {
    return labelValue(modelId, QStringLiteral("style")).toString();
}

QString AssetsProvider::labelPosition(const QString& modelId) const {
    return labelValue(modelId, QStringLiteral("position")).toString();
}

int AssetsProvider::labelSize(const QString& modelId) const {
    return labelValue(modelId, QStringLiteral("size")).toInt();
}

int AssetsProvider::labelInset(const QString& modelId) const {
    return labelValue(modelId, QStringLiteral("inset")).toInt();
}

// The same opaque grey for each model; the id is ignored.
QColor AssetsProvider::labelShadowColor(const QString& /*modelId*/) {
    return QColor(80, 80, 80, 255);
}

// The shadow, like the capitals below, is decided by model id in code, not by the catalogue, so
// supporting another such model means adding its exact id here.
bool AssetsProvider::labelShadowEnabled(const QString& modelId) {
    return modelId == QLatin1String("ACD_BVShimmer") || modelId == QLatin1String("ACD_Ravell");
}

bool AssetsProvider::labelUppercase(const QString& modelId) {
    return modelId != QLatin1String("ACD_SVTBlueLine") && modelId != QLatin1String("ACD_SVTBlueLineCabIR");
}

// A control without an asset leaves the bare prefix here, while the legend getters below return an
// empty string.
QString AssetsProvider::parameterImage(const QString& modelId, const QString& controlId) const {
    return kParametersImagePrefix + controlValue(modelId, controlId, QStringLiteral("asset")).toString();
}

QString AssetsProvider::legendImage(const QString& modelId, const QString& controlId) const {
    const QString legend = controlValue(modelId, controlId, QStringLiteral("legend")).toString();
    return legend.isEmpty() ? QString() : kLegendsImagePrefix + legend;
}

QString AssetsProvider::legendShadowImage(const QString& modelId, const QString& controlId) const {
    const QString shadow = controlValue(modelId, controlId, QStringLiteral("shadow_asset")).toString();
    return shadow.isEmpty() ? QString() : kLegendsImagePrefix + shadow;
}

// Anything but a JSON true, including a missing control, leaves the label visible.
bool AssetsProvider::isLabelHidden(const QString& modelId, const QString& controlId) const {
    return controlValue(modelId, controlId, QStringLiteral("is_label_hidden")).toBool(false);
}

// Three outcomes: no positions configured gives nothing, silently; an index within the list gives
// its entry; an index outside a configured list warns and gives nothing. Callers then number the
// image themselves.
std::optional<QString> AssetsProvider::positionEntry(const QString& modelId, const QString& controlId,
                                                     int index) const {
    const QStringList positions = splitList(controlValue(modelId, controlId, QStringLiteral("positions")).toString());
    if (positions.isEmpty()) {
        return std::nullopt;
    }
    if (index >= 0 && index < positions.size()) {
        return positions.at(index);
    }
    logGeneric(
        spdlog::level::warn,
        QStringLiteral("Invalid knob positions configuration for node: %1, parameter: %2").arg(modelId, controlId));
    return std::nullopt;
}

QString AssetsProvider::positionAssetImage(const QString& modelId, const QString& controlId,
                                           const QString& position) const {
    // Images of these assets show every position in one picture, so they take no suffix.
    static const QSet<QString> assetsWithoutPositionSuffix{QStringLiteral("knob_synth_encoder")};
    const QString asset = controlValue(modelId, controlId, QStringLiteral("asset")).toString();
    // Returns before the suffix is added, so `position` has no effect for these assets.
    if (assetsWithoutPositionSuffix.contains(asset)) {
        return kParametersImagePrefix + asset;
    }
    // Pads the position to two digits: "3" gives asset_03 and "12" gives asset_12. Longer texts
    // stay as they are, since rightJustified() does not cut by default.
    return kParametersImagePrefix + asset + QLatin1Char('_') + position.rightJustified(2, QLatin1Char('0'));
}

// With positions "0,5,10", index 1 gives the suffix _05; without a list the index itself is used
// and gives _01.
QString AssetsProvider::positionImage(const QString& modelId, const QString& controlId, int index) const {
    const std::optional<QString> entry = positionEntry(modelId, controlId, index);
    return positionAssetImage(modelId, controlId, entry ? *entry : QString::number(index));
}

// Looks the entry up by `index` but falls back to `value`: without a list, value 7 at index 1
// gives _07.
QString AssetsProvider::positionImageForValue(const QString& modelId, const QString& controlId, int value,
                                              int index) const {
    const std::optional<QString> entry = positionEntry(modelId, controlId, index);
    return positionAssetImage(modelId, controlId, entry ? *entry : QString::number(value));
}

// The list is read as off first, on second. Without one, the suffixes are _00 for off and _02 for
// on, not _01.
QString AssetsProvider::switchPositionImage(const QString& modelId, const QString& controlId, bool position) const {
    const std::optional<QString> entry = positionEntry(modelId, controlId, position ? 1 : 0);
    return positionAssetImage(modelId, controlId, entry ? *entry : QString::number(position ? 2 : 0));
}

// The index is padded to two digits, so 7 ends in _07.
QString AssetsProvider::mixerKnobImage(int index) {
    return kParametersImagePrefix + QStringLiteral("knob_mixer_silver_") +
           QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
}

// Any id other than "dualcabblend" gets the left/right legend.
QString AssetsProvider::blendKnobLegendImage(const QString& controlId) {
    return kLegendsImagePrefix + (controlId == QLatin1String("dualcabblend") ? QStringLiteral("clock_dot_1_2")
                                                                             : QStringLiteral("clock_dot_l_r"));
}
