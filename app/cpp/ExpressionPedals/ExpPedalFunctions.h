#pragma once

// The expression-pedal functions of the current preset as the screens see them: a MIDI control
// change, a block switched by the toe switch, and a parameter swept between heel and toe values.
//
// A property write never changes the object: it emits `functionChanged` with an edited copy of
// the record, which the owning list sends to the device; the object changes only when the list
// hands back the device's record through `setFunction`, which re-announces every property. So a
// property always shows the device's state, never an unconfirmed edit.
//
// GUI thread only.

#include "Core/ConnectionTypes.h"

#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QVariant>

#include "Core/EnumWrappers.h"
#include "Core/NodeId.h"
#include "ExpressionPedals/MonostateMetaType.h"

class AbstractParameter;
class Translator;

// The record's taper text and auto-on number against the screens' enumerations. A text or number
// outside the tables reads as Unknown; Unknown has no record value and is refused with
// std::invalid_argument "Cannot retrieve map key for a given value of type <enum type>".
Taper::Type taperFromName(const std::string& name);
std::string taperName(Taper::Type taper);
ExpAutoOn::Type autoOnFromDevice(int value);
int autoOnToDevice(ExpAutoOn::Type autoOn);

// A complete parameter record for `parameter` of `node`: value type from the control kind, heel
// and toe at the control's two ends (a continuous control's ends come from `translator`, which
// may be null only for switches and lists); expAutoOff true. Throws std::runtime_error for a null
// parameter and for a control kind without end values (or a continuous one without translator).
vlx::ExpParamFunction buildExpParamFunction(Translator* translator, const NodeId& node,
                                            const AbstractParameter* parameter, int expAutoOn,
                                            const std::string& taper, bool liveMode);

// Registers the argument types of the expression-pedal models' signals and properties.
// Idempotent; the classes call it on construction.
void registerExpPedalMetaTypes();

class AbstractExpPedalFunction : public QObject {
    Q_OBJECT

public:
    explicit AbstractExpPedalFunction(vlx::ExpressionPedalFunction function);

    const vlx::ExpressionPedalFunction& function() const { return function_; }
    // The device's record, of this object's kind (the owning list replaces an object whose row
    // gets a record of another kind).
    void setFunction(vlx::ExpressionPedalFunction function);

    // Emits every property's change signal with the current values.
    virtual void notifyAllChanged() = 0;

Q_SIGNALS:
    void functionChanged(vlx::ExpressionPedalFunction function);

protected:
    template <typename Record> const Record& recordAs() const { return std::get<Record>(function_); }

    // Emits an edited copy; the object itself is untouched.
    template <typename Record, typename Edit> void emitEdited(Edit edit) {
        Record copy = recordAs<Record>();
        edit(copy);
        Q_EMIT functionChanged(vlx::ExpressionPedalFunction{std::move(copy)});
    }
    // The taper text of an edit, or nothing (logged) for Unknown.
    static std::optional<std::string> editedTaper(Taper::Type taper);

private:
    vlx::ExpressionPedalFunction function_;
};

class ExpPedalMidiFunction : public AbstractExpPedalFunction {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(int cc READ cc WRITE setCc NOTIFY ccChanged)
    Q_PROPERTY(int heel READ heel WRITE setHeel NOTIFY heelChanged)
    Q_PROPERTY(int toe READ toe WRITE setToe NOTIFY toeChanged)
    Q_PROPERTY(Taper::Type taper READ taper WRITE setTaper NOTIFY taperChanged)
    Q_PROPERTY(bool liveMode READ liveMode WRITE setLiveMode NOTIFY liveModeChanged)

public:
    explicit ExpPedalMidiFunction(const vlx::ExpMidiFunction& record);

    int channel() const { return recordAs<vlx::ExpMidiFunction>().channel; }
    int cc() const { return recordAs<vlx::ExpMidiFunction>().cc; }
    int heel() const { return recordAs<vlx::ExpMidiFunction>().heel; }
    int toe() const { return recordAs<vlx::ExpMidiFunction>().toe; }
    Taper::Type taper() const { return taperFromName(recordAs<vlx::ExpMidiFunction>().taper); }
    bool liveMode() const { return recordAs<vlx::ExpMidiFunction>().liveMode; }

    // Unchecked numbers.
    void setChannel(int channel);
    void setCc(int cc);
    void setHeel(int heel);
    void setToe(int toe);
    void setTaper(Taper::Type taper);
    void setLiveMode(bool liveMode);

    void notifyAllChanged() override;

Q_SIGNALS:
    void channelChanged(int);
    void ccChanged(int);
    void heelChanged(int);
    void toeChanged(int);
    void taperChanged(Taper::Type);
    void liveModeChanged(bool);
};

class ExpPedalOnOffFunction : public AbstractExpPedalFunction {
    Q_OBJECT
    Q_PROPERTY(NodeId nodeId READ nodeId WRITE setNodeId NOTIFY nodeIdChanged)

public:
    explicit ExpPedalOnOffFunction(const vlx::ExpOnOffFunction& record);

    // Empty when the record's group text names no group.
    NodeId nodeId() const;
    void setNodeId(const NodeId& node);

    void notifyAllChanged() override;

Q_SIGNALS:
    void nodeIdChanged(NodeId);
};

class ExpPedalParamFunction : public AbstractExpPedalFunction {
    Q_OBJECT
    Q_PROPERTY(NodeId nodeId READ nodeId NOTIFY nodeIdChanged)
    Q_PROPERTY(vlx::ParameterId parameterId READ parameterId NOTIFY parameterIdChanged)
    Q_PROPERTY(QString valueType READ valueType NOTIFY valueTypeChanged)
    Q_PROPERTY(QVariant heel READ heel WRITE setHeel NOTIFY heelChanged)
    Q_PROPERTY(QVariant toe READ toe WRITE setToe NOTIFY toeChanged)
    Q_PROPERTY(Taper::Type taper READ taper WRITE setTaper NOTIFY taperChanged)
    Q_PROPERTY(ExpAutoOn::Type autoOn READ autoOn WRITE setAutoOn NOTIFY autoOnChanged)
    Q_PROPERTY(bool liveMode READ liveMode WRITE setLiveMode NOTIFY liveModeChanged)

public:
    // `translator` (not owned, may be null) gives the heel and toe defaults of a new parameter.
    ExpPedalParamFunction(Translator* translator, const vlx::ExpParamFunction& record);

    // Empty when the record's group text names no group.
    NodeId nodeId() const;
    vlx::ParameterId parameterId() const { return recordAs<vlx::ExpParamFunction>().paramId; }
    QString valueType() const { return QString::fromStdString(recordAs<vlx::ExpParamFunction>().valueType); }
    // Unset reads as a "std::monostate" QVariant, text as a "std::string" one.
    QVariant heel() const;
    QVariant toe() const;
    Taper::Type taper() const { return taperFromName(recordAs<vlx::ExpParamFunction>().taper); }
    ExpAutoOn::Type autoOn() const { return autoOnFromDevice(recordAs<vlx::ExpParamFunction>().expAutoOn); }
    bool liveMode() const { return recordAs<vlx::ExpParamFunction>().liveMode; }
    Translator* translator() const { return translator_; }

    // Converted into the kind the field already holds; the kind never changes.
    void setHeel(const QVariant& value);
    void setToe(const QVariant& value);
    void setTaper(Taper::Type taper);
    void setAutoOn(ExpAutoOn::Type autoOn);
    void setLiveMode(bool liveMode);

    void notifyAllChanged() override;

    // Emit a fresh record for another parameter (of another node) that keeps this record's
    // taper, auto-on and live mode. A record that cannot be built is logged and nothing emitted.
    Q_INVOKABLE void changeNode(NodeId nodeId, AbstractParameter* parameter);
    Q_INVOKABLE void changeParameter(AbstractParameter* parameter);

Q_SIGNALS:
    void nodeIdChanged(NodeId);
    void parameterIdChanged(vlx::ParameterId);
    void valueTypeChanged(QString);
    void heelChanged(QVariant);
    void toeChanged(QVariant);
    void taperChanged(Taper::Type);
    void autoOnChanged(ExpAutoOn::Type);
    void liveModeChanged(bool);

private:
    Translator* translator_;
};

// A parameter value as the parameter function reads it (unset as "std::monostate", text as
// "std::string"), and a written QVariant converted into the kind of `current`.
QVariant expValueToVariant(const vlx::FtswParameterValue& value);
vlx::FtswParameterValue expValueFromVariant(const vlx::FtswParameterValue& current, const QVariant& value);
