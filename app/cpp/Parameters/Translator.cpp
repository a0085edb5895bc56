/*
 * Translates between knob positions, wire values and display data. Translator takes loosely typed
 * values, turns them into wire variants and passes them to its source, but only if there is one
 * and the call is on its own thread; otherwise it answers a default. ConnectionManagerTranslation
 * is a source that forwards to the connection manager. The QVariant-based calls also turn
 * exceptions into defaults, while the two typed calls at the end let them through.
 */
#include "Parameters/Translator.h"

#include <stdexcept>

#include <QThread>

#include "ConnectionManager/ConnectionManager.h"
#include "Parameters/ParameterContext.h"

namespace {

// The placeholder for a value that cannot be translated, used both without a device and after a
// failed call.
vlx::DisplayDataVariant defaultDisplayData() {
    return vlx::KnobDisplayData{DisplayNames{"?", "?"}, 0.0f, ""};
}

// Uninitialised has no wire value.
std::optional<vlx::WireValueVariant> toWire(const ParameterValue& value) {
    // The two variants order their types differently: bool is index 3 and string 4 here, but
    // string is 2 on the wire side. Each value is therefore rebuilt by type, and an index must
    // never be carried across.
    switch (value.index()) {
    case 1:
        return vlx::WireValueVariant{std::get<int>(value)};
    case 2:
        return vlx::WireValueVariant{std::get<float>(value)};
    case 3:
        return vlx::WireValueVariant{std::get<bool>(value)};
    case 4:
        return vlx::WireValueVariant{std::get<std::string>(value)};
    default:
        return std::nullopt;
    }
}

} // namespace

vlx::WireValueVariant ConnectionManagerTranslation::wireValueOf(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                const vlx::WireValueVariant& position) const {
    // visit() unpacks the variant so that the manager is called with the concrete type it holds.
    return std::visit([&](const auto& value) { return manager_.translatePositionValue(modelId, parameterId, value); },
                      position);
}

vlx::DisplayDataVariant ConnectionManagerTranslation::displayDataOf(const std::string& modelId,
                                                                    const vlx::ParameterId& parameterId,
                                                                    const vlx::WireValueVariant& wireValue) const {
    // Display data is requested only while a device is connected; without one the caller gets the
    // "?" placeholder.
    if (!manager_.isDeviceConnected()) {
        return defaultDisplayData();
    }
    return manager_.translateWireValue(modelId, parameterId, wireValue);
}

float ConnectionManagerTranslation::positionOfDisplayValue(const std::string& modelId,
                                                           const vlx::ParameterId& parameterId,
                                                           float displayValue) const {
    return manager_.getPositionFromDisplayValue(modelId, parameterId, displayValue);
}

// A null source is accepted: every translation then gives its default.
Translator::Translator(const ValueTranslationSource* source, QObject* parent) : QObject(parent), source_(source) {}

// The thread that counts is the one this QObject lives in, so moveToThread() changes which callers
// are served. A call from elsewhere logs a warning and never reaches the source.
bool Translator::onOwnThread() const {
    if (QThread::currentThread() == thread()) {
        return true;
    }
    parameters::logWarning("Translator: called off its thread; answering the defaults.");
    return false;
}

ParameterValue Translator::toParameterValue(const QVariant& value) {
    // Cast to int because the cases are QMetaType ids, which include Float, a type the
    // QVariant::Type enum does not list.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
        // A double is narrowed to float here, so digits beyond float precision are lost.
        return value.toFloat();
    case QMetaType::QString:
        return value.toString().toStdString();
    default:
        // An empty QVariant ends here too. Callers must be ready to catch this, as both QVariant
        // translations below are.
        throw std::runtime_error("unsupported type");
    }
}

ParameterValue Translator::fromWireValueVariant(const vlx::WireValueVariant& value) {
    // Each wire type also exists in ParameterValue, so the value keeps its type.
    return std::visit([](const auto& v) { return ParameterValue{v}; }, value);
}

QVariant Translator::toQVariant(const vlx::WireValueVariant& value) {
    // Follows the wire variant's own order: int, float, string, then bool.
    switch (value.index()) {
    case 0:
        return QVariant(std::get<int>(value));
    case 1:
        return QVariant(std::get<float>(value));
    case 2:
        return QVariant(QString::fromStdString(std::get<std::string>(value)));
    default:
        return QVariant(std::get<bool>(value));
    }
}

QVariant Translator::translatePositionValue(QString velmarId, vlx::ParameterId parameterId,
                                            QVariant positionValue) const {
    // Integer 0 is the answer unless the source supplies another: it survives a missing source, a
    // call off the thread and any exception.
    vlx::WireValueVariant wire{0};
    try {
        const std::optional<vlx::WireValueVariant> position = toWire(toParameterValue(positionValue));
        if (!position) {
            // The source is tested before the thread, so a translator without a source stays
            // silent off its thread as well.
            parameters::logDebug("Uninitialized position value recieved.");
        } else if (source_ != nullptr && onOwnThread()) {
            wire = source_->wireValueOf(velmarId.toStdString(), parameterId, *position);
        }
    } catch (const std::exception& error) {
        parameters::logWarning(std::string("Translator::translatePositionValue: ") + error.what());
    }
    return toQVariant(wire);
}

// Works like translatePositionValue(), but takes a value already in wire form and falls back to
// the placeholder. Exceptions from the conversion and from the source are both logged and
// absorbed.
vlx::DisplayDataVariant Translator::displayDataForValue(const QString& velmarId, const vlx::ParameterId& parameterId,
                                                        const QVariant& value) const {
    vlx::DisplayDataVariant display = defaultDisplayData();
    try {
        const std::optional<vlx::WireValueVariant> wire = toWire(toParameterValue(value));
        if (!wire) {
            parameters::logDebug("Uninitialized variant received.");
        } else if (source_ != nullptr && onOwnThread()) {
            display = source_->displayDataOf(velmarId.toStdString(), parameterId, *wire);
        }
    } catch (const std::exception& error) {
        parameters::logWarning(std::string("Translator::displayDataForValue: ") + error.what());
    }
    return display;
}

// Reduces the display data to text, so a failed translation still yields the placeholder's text
// rather than an error.
QVariant Translator::translateWireValue(QString velmarId, vlx::ParameterId parameterId, QVariant wireValue) const {
    return parameters::displayText(displayDataForValue(velmarId, parameterId, wireValue));
}

// The position is already a float, so no QVariant conversion is needed. There is no catch here: an
// exception from the source reaches the caller.
vlx::WireValueVariant Translator::translatePositionValVlx(vlx::VelmarId velmarId, std::string parameterId,
                                                          float positionValue) const {
    if (source_ == nullptr || !onOwnThread()) {
        return vlx::WireValueVariant{0};
    }
    return source_->wireValueOf(velmarId, parameterId, vlx::WireValueVariant{positionValue});
}

// The reverse direction, from a displayed value to a knob position. The 0 returned without a
// source or off the thread looks the same as a real position 0, and exceptions from the source
// pass through.
float Translator::getPositionFromDisplayValue(const QString& velmarId, const std::string& parameterId,
                                              float displayValue) const {
    if (source_ == nullptr || !onOwnThread()) {
        return 0.0f;
    }
    return source_->positionOfDisplayValue(velmarId.toStdString(), parameterId, displayValue);
}
