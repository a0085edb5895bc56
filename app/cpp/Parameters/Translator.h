#pragma once

#include <string>
#include <variant>

#include "Core/ConnectionTypes.h"

#include <QObject>
#include <QString>
#include <QVariant>

class ConnectionManager;

// The application's value of a parameter; a default-constructed one is not initialised.
using ParameterValue = std::variant<std::monostate, int, float, bool, std::string>;

// The SDK-backed conversions the translator stands on. The connection manager's implementation
// (ConnectionManagerTranslation) answers from the connected core's control catalogue; tests fake
// it. Every call is synchronous on the GUI thread.
class ValueTranslationSource {
public:
    virtual ~ValueTranslationSource() = default;
    // The wire value of a control position (int, float, bool or text); int 0 without a device.
    virtual vlx::WireValueVariant wireValueOf(const std::string& modelId, const vlx::ParameterId& parameterId,
                                              const vlx::WireValueVariant& position) const = 0;
    // The display data of a wire value; the default display data without a device.
    virtual vlx::DisplayDataVariant displayDataOf(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                  const vlx::WireValueVariant& wireValue) const = 0;
    // The normalised position of a display value; 0 without a device.
    virtual float positionOfDisplayValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                         float displayValue) const = 0;
};

// The connection manager's conversions. Thread contract: the connection manager sets and clears
// its core object on the GUI thread only, and the translator runs there too, so the core lives
// through every call; the core's control catalogue is shared between the SDK worker and this
// reader behind its own reader-writer lock and hands out copies.
class ConnectionManagerTranslation final : public ValueTranslationSource {
public:
    explicit ConnectionManagerTranslation(const ConnectionManager& manager) : manager_(manager) {}
    vlx::WireValueVariant wireValueOf(const std::string& modelId, const vlx::ParameterId& parameterId,
                                      const vlx::WireValueVariant& position) const override;
    vlx::DisplayDataVariant displayDataOf(const std::string& modelId, const vlx::ParameterId& parameterId,
                                          const vlx::WireValueVariant& wireValue) const override;
    float positionOfDisplayValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                 float displayValue) const override;

private:
    const ConnectionManager& manager_;
};

// Converts a model parameter's values between the control position the screens handle, the wire
// value the device exchanges and the display data shown for it.
//
// GUI thread only: a call from another thread is refused with an error line and answers the
// disconnected defaults, since the source's core may be replaced there at any moment. No
// exception leaves an invokable: an unsupported QVariant type is logged and answers the defaults.
class Translator : public QObject {
    Q_OBJECT

public:
    // `source` is not owned and may be null (no device: every answer is a default).
    explicit Translator(const ValueTranslationSource* source, QObject* parent = nullptr);

    Q_INVOKABLE QVariant translatePositionValue(QString velmarId, vlx::ParameterId parameterId,
                                                QVariant positionValue) const;
    Q_INVOKABLE QVariant translateWireValue(QString velmarId, vlx::ParameterId parameterId, QVariant wireValue) const;
    Q_INVOKABLE vlx::WireValueVariant translatePositionValVlx(vlx::VelmarId velmarId, std::string parameterId,
                                                              float positionValue) const;

    vlx::DisplayDataVariant displayDataForValue(const QString& velmarId, const vlx::ParameterId& parameterId,
                                                const QVariant& value) const;
    float getPositionFromDisplayValue(const QString& velmarId, const std::string& parameterId,
                                      float displayValue) const;

    // Bool, Int, Double or Float (as float) and QString (UTF-8); throws std::runtime_error
    // "unsupported type" for any other type, the invalid QVariant included.
    static ParameterValue toParameterValue(const QVariant& value);
    static ParameterValue fromWireValueVariant(const vlx::WireValueVariant& value);
    static QVariant toQVariant(const vlx::WireValueVariant& value);

private:
    bool onOwnThread() const;

    const ValueTranslationSource* source_;
};
