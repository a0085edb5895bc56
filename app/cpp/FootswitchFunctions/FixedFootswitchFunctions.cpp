/*
 * Implements the footswitch functions that mostly restrict or pin what their base offers. The
 * placeholder answers reads with fixed values and its refusing setters only log, so its held
 * record stays out of sight. The unsupported kinds keep their record and refuse four of the common
 * setters, while the amp controls add nothing beyond choosing the record type. The looper has one
 * editable field, which goes through the base's applyEdit, and reports itself inactive whatever it
 * is told.
 */
#include "FootswitchFunctions/FixedFootswitchFunctions.h"

namespace {
constexpr const char* kPlaceholderImmutable = "Placeholder function is immutable";
constexpr const char* kUnsupportedImmutable = "Unsupported function is immutable";
} // namespace

// The base needs some record, so kind() returns 0 here, the same as for a real amp control 1. Use
// the empty toFootswitchFunction() to tell a placeholder apart, not kind().
PlaceholderFootswitchFunction::PlaceholderFootswitchFunction(bool frozen, QObject* parent)
    : AbstractFootswitchFunction(vlx::FtswAmpControl1Function{}, parent), frozen_(frozen) {}

// Frozen is not part of the record, so a change emits frozenChanged but no dataChanged.
void PlaceholderFootswitchFunction::setFrozen(bool frozen) {
    if (frozen_ != frozen) {
        frozen_ = frozen;
        Q_EMIT frozenChanged(frozen_);
    }
}

QString PlaceholderFootswitchFunction::name() const {
    return {};
}

QString PlaceholderFootswitchFunction::shortName() const {
    return {};
}

QString PlaceholderFootswitchFunction::label() const {
    return {};
}

FootswitchColors::Rgb PlaceholderFootswitchFunction::colorA() const {
    return FootswitchColors::Off;
}

FootswitchColors::Rgb PlaceholderFootswitchFunction::colorB() const {
    return FootswitchColors::Off;
}

SwitchTypes::ActivationMethod PlaceholderFootswitchFunction::switchType() const {
    return SwitchTypes::Latching;
}

bool PlaceholderFootswitchFunction::active() const {
    return false;
}

// Empty rather than the default record, so an empty place cannot pass for an amp control 1 when
// records are sent or compared.
std::optional<vlx::FootswitchFunction> PlaceholderFootswitchFunction::toFootswitchFunction() const {
    return std::nullopt;
}

// Refused setters store nothing and emit nothing. Through setCommonFields a placeholder therefore
// logs five warnings, one each for the two colours, label, switch type and active, and takes over
// only the switch link.
void PlaceholderFootswitchFunction::setLabel(const QString&, bool) {
    logWarning(kPlaceholderImmutable);
}

void PlaceholderFootswitchFunction::setColorA(FootswitchColors::Rgb, bool) {
    logWarning(kPlaceholderImmutable);
}

void PlaceholderFootswitchFunction::setColorB(FootswitchColors::Rgb, bool) {
    logWarning(kPlaceholderImmutable);
}

void PlaceholderFootswitchFunction::setSwitchType(SwitchTypes::ActivationMethod, bool) {
    logWarning(kPlaceholderImmutable);
}

void PlaceholderFootswitchFunction::setActive(bool, bool) {
    logWarning(kPlaceholderImmutable);
}

// Takes the whole variant instead of one alternative, so a single class serves several kinds and
// kind() still tells them apart.
UnsupportedFootswitchFunction::UnsupportedFootswitchFunction(vlx::FootswitchFunction record, QObject* parent)
    : AbstractFootswitchFunction(std::move(record), parent) {}

void UnsupportedFootswitchFunction::setLabel(const QString&, bool) {
    logWarning(kUnsupportedImmutable);
}

void UnsupportedFootswitchFunction::setColorA(FootswitchColors::Rgb, bool) {
    logWarning(kUnsupportedImmutable);
}

void UnsupportedFootswitchFunction::setColorB(FootswitchColors::Rgb, bool) {
    logWarning(kUnsupportedImmutable);
}

// Switch link and active are not overridden in this class, so those two edits still reach the
// base.
void UnsupportedFootswitchFunction::setSwitchType(SwitchTypes::ActivationMethod, bool) {
    logWarning(kUnsupportedImmutable);
}

FootswitchAmpControl1Function::FootswitchAmpControl1Function(QObject* parent)
    : FootswitchAmpControl1Function(vlx::FtswAmpControl1Function{}, parent) {}

FootswitchAmpControl1Function::FootswitchAmpControl1Function(const vlx::FtswAmpControl1Function& record,
                                                             QObject* parent)
    : AbstractFootswitchFunction(record, parent) {}

FootswitchAmpControl2Function::FootswitchAmpControl2Function(QObject* parent)
    : FootswitchAmpControl2Function(vlx::FtswAmpControl2Function{}, parent) {}

FootswitchAmpControl2Function::FootswitchAmpControl2Function(const vlx::FtswAmpControl2Function& record,
                                                             QObject* parent)
    : AbstractFootswitchFunction(record, parent) {}

FootswitchLooperFunction::FootswitchLooperFunction(QObject* parent)
    : FootswitchLooperFunction(vlx::FtswLooperFunction{}, parent) {}

FootswitchLooperFunction::FootswitchLooperFunction(const vlx::FtswLooperFunction& record, QObject* parent)
    : AbstractFootswitchFunction(record, parent) {}

// The two enumerations are converted by number, here and in the setter, without a range check;
// their values must stay aligned.
LooperFunctionTypes::Type FootswitchLooperFunction::looperType() const {
    return static_cast<LooperFunctionTypes::Type>(recordAs<vlx::FtswLooperFunction>().looperType);
}

void FootswitchLooperFunction::setLooperType(LooperFunctionTypes::Type type, bool emitDataChanged) {
    // applyEdit stores before it notifies, so looperType() in the callback reads the new value.
    applyEdit(recordAs<vlx::FtswLooperFunction>().looperType, static_cast<vlx::LooperFunctionType>(type),
              emitDataChanged, [this] { Q_EMIT looperTypeChanged(looperType()); });
}

bool FootswitchLooperFunction::active() const {
    return false;
}

void FootswitchLooperFunction::updateFrom(const vlx::FootswitchFunction& record) {
    const auto* looper = std::get_if<vlx::FtswLooperFunction>(&record);
    // Returning before the base call is what keeps a mismatch silent, since the base would log it.
    if (looper == nullptr) {
        return;
    }
    setLooperType(static_cast<LooperFunctionTypes::Type>(looper->looperType), false);
    AbstractFootswitchFunction::updateFrom(record);
}

void FootswitchLooperFunction::setActive(bool, bool) {
    // Emitted although the value has not changed, so a bound control that switched itself on reads
    // false again. No dataChanged follows, so the call sends nothing to the device.
    Q_EMIT activeChanged(false);
}
