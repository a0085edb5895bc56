/*
 * Holds one footswitch record and shows the fields shared by all its alternatives as typed values.
 * Getters and setters reach a field through `common` with a generic lambda, so one body serves
 * every record kind. Each single-field setter ends in `applyEdit`, handing it the field, the new
 * value, the `emitDataChanged` flag and the change signal to send. `setCommonFields` passes true
 * for that flag and `updateFrom` passes false. The alternative's index selects the display names
 * and is not changed by an update.
 */
#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include <array>
#include <tuple>
#include <utility>

#include "Logging/AppLogger.h"

namespace {

// Rows must follow the order of the variant's alternatives: a swap still compiles but shows the
// wrong name. Index 5 gives "PARAMETER CHANGE" and, where space is short, "PARAMETER". A new
// alternative without a row here would leave null pointers in its entry.
struct KindNames {
    const char* name;
    const char* shortName;
};

// Indexed by the record's alternative.
constexpr std::array<KindNames, std::variant_size_v<vlx::FootswitchFunction>> kKindNames{{
    {"AMP CONTROL 1", "AMP CTRL 1"},
    {"AMP CONTROL 2", "AMP CTRL 2"},
    {"MIDI CC", "MIDI CC"},
    {"MIDI PC", "MIDI PC"},
    {"ON/OFF", "ON/OFF"},
    {"PARAMETER CHANGE", "PARAMETER"},
    {"TAP", "TAP"},
    {"TAP TUNER", "TAP TUNER"},
    {"TUNER", "TUNER"},
    {"MODE", "MODE"},
    {"SCENE", "SCENE"},
    {"LOOPER", "LOOPER"},
}};

} // namespace

AbstractFootswitchFunction::AbstractFootswitchFunction(vlx::FootswitchFunction record, QObject* parent)
    : QObject(parent), record_(std::move(record)) {
    registerFootswitchMetaTypes();
}

AbstractFootswitchFunction::~AbstractFootswitchFunction() = default;

QString AbstractFootswitchFunction::kindName(std::size_t kind) {
    // Index 11 gives "LOOPER"; a number at or past the table's size, such as std::variant_npos,
    // gives a null QString.
    return kind < kKindNames.size() ? QString::fromLatin1(kKindNames[kind].name) : QString();
}

QString AbstractFootswitchFunction::kindShortName(std::size_t kind) {
    return kind < kKindNames.size() ? QString::fromLatin1(kKindNames[kind].shortName) : QString();
}

QString AbstractFootswitchFunction::name() const {
    return kindName(kind());
}

QString AbstractFootswitchFunction::shortName() const {
    return kindShortName(kind());
}

QString AbstractFootswitchFunction::label() const {
    // The spelled-out reference return type matters: a plain generic lambda would return a copy of
    // the label.
    return QString::fromStdString(common([](const auto& r) -> const std::string& { return r.customLabel; }));
}

FootswitchColors::Rgb AbstractFootswitchFunction::colorA() const {
    // The number is carried over by a cast, not looked up, so the wrapper's values must agree with
    // the record's. The other casts here, in getters and setters, rely on the same rule.
    return static_cast<FootswitchColors::Rgb>(common([](const auto& r) { return r.colorA; }));
}

FootswitchColors::Rgb AbstractFootswitchFunction::colorB() const {
    return static_cast<FootswitchColors::Rgb>(common([](const auto& r) { return r.colorB; }));
}

SwitchTypes::ActivationMethod AbstractFootswitchFunction::switchType() const {
    return static_cast<SwitchTypes::ActivationMethod>(common([](const auto& r) { return r.switchType; }));
}

bool AbstractFootswitchFunction::active() const {
    return common([](const auto& r) { return r.isActive; });
}

std::optional<vlx::FootswitchFunction> AbstractFootswitchFunction::toFootswitchFunction() const {
    return record_;
}

SwitchLink::Link AbstractFootswitchFunction::switchLink() const {
    return static_cast<SwitchLink::Link>(common([](const auto& r) { return r.linkGroup; }));
}

// Fields change one at a time, so a slot running during an early setter can see the new colours
// beside the old label.
void AbstractFootswitchFunction::setCommonFields(FootswitchColors::Rgb colorA, FootswitchColors::Rgb colorB,
                                                 const QString& label, SwitchTypes::ActivationMethod switchType,
                                                 SwitchLink::Link switchLink, bool active) {
    setColorA(colorA, true);
    setColorB(colorB, true);
    setLabel(label, true);
    setSwitchType(switchType, true);
    setSwitchLink(switchLink, true);
    setActive(active, true);
}

void AbstractFootswitchFunction::updateFrom(const vlx::FootswitchFunction& update) {
    // A record of another kind is dropped whole, so the kind stays as constructed. From a matching
    // one only the six shared fields are taken here.
    if (update.index() != record_.index()) {
        logWarning("AbstractFootswitchFunction update type mismatch");
        return;
    }
    // Copied first: the setters below write into the record the fields are read from.
    const auto fields = std::visit(
        [](const auto& r) {
            // make_tuple stores values, not references. Every alternative must give the same tuple
            // type, because std::visit needs a single return type.
            return std::make_tuple(r.customLabel, r.colorA, r.colorB, r.switchType, r.linkGroup, r.isActive);
        },
        update);
    setLabel(QString::fromStdString(std::get<0>(fields)), false);
    // The indexes follow the tuple's order above; swapping two fields of the same type would
    // compile unnoticed.
    setColorA(static_cast<FootswitchColors::Rgb>(std::get<1>(fields)), false);
    setColorB(static_cast<FootswitchColors::Rgb>(std::get<2>(fields)), false);
    setSwitchType(static_cast<SwitchTypes::ActivationMethod>(std::get<3>(fields)), false);
    setSwitchLink(static_cast<SwitchLink::Link>(std::get<4>(fields)), false);
    setActive(std::get<5>(fields), false);
}

void AbstractFootswitchFunction::setLabel(const QString& label, bool emitDataChanged) {
    // Must be a reference into the record, otherwise `applyEdit` would change a temporary copy.
    auto& field = common([](auto& r) -> std::string& { return r.customLabel; });
    // Upper-cased on both the edit and the update path, so "Lead" is stored as "LEAD". `this->` is
    // needed because the argument hides the method; the signal thus carries the stored text, not
    // the text passed in.
    applyEdit(field, label.toUpper().toStdString(), emitDataChanged, [this] { Q_EMIT labelChanged(this->label()); });
}

void AbstractFootswitchFunction::setColorA(FootswitchColors::Rgb color, bool emitDataChanged) {
    auto& field = common([](auto& r) -> vlx::RgbColor& { return r.colorA; });
    applyEdit(field, static_cast<vlx::RgbColor>(color), emitDataChanged, [this] { Q_EMIT colorAChanged(colorA()); });
}

void AbstractFootswitchFunction::setColorB(FootswitchColors::Rgb color, bool emitDataChanged) {
    auto& field = common([](auto& r) -> vlx::RgbColor& { return r.colorB; });
    applyEdit(field, static_cast<vlx::RgbColor>(color), emitDataChanged, [this] { Q_EMIT colorBChanged(colorB()); });
}

void AbstractFootswitchFunction::setSwitchType(SwitchTypes::ActivationMethod type, bool emitDataChanged) {
    auto& field = common([](auto& r) -> vlx::SwitchType& { return r.switchType; });
    applyEdit(field, static_cast<vlx::SwitchType>(type), emitDataChanged,
              [this] { Q_EMIT switchTypeChanged(switchType()); });
}

void AbstractFootswitchFunction::setSwitchLink(SwitchLink::Link link, bool emitDataChanged) {
    auto& field = common([](auto& r) -> vlx::LinkGroup& { return r.linkGroup; });
    applyEdit(field, static_cast<vlx::LinkGroup>(link), emitDataChanged,
              [this] { Q_EMIT switchLinkChanged(switchLink()); });
}

void AbstractFootswitchFunction::setActive(bool active, bool emitDataChanged) {
    auto& field = common([](auto& r) -> bool& { return r.isActive; });
    // Here too the argument hides the getter, and the signal reports the record's state.
    applyEdit(field, active, emitDataChanged, [this] { Q_EMIT activeChanged(this->active()); });
}

void AbstractFootswitchFunction::logWarning(const char* text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, text);
}
