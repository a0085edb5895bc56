#pragma once

// The footswitch functions that act on blocks of the current signal chain: switching blocks on
// and off, and moving one parameter between an active and an inactive value. The records carry a
// block as its group-name and node-name texts; the properties carry the application's NodeId.
// GUI thread only.

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include <vector>

#include <QVariant>

#include "Core/NodeId.h"

class FootswitchOnOffFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(std::vector<NodeId> nodes READ nodes WRITE setNodes NOTIFY nodesChanged)

public:
    explicit FootswitchOnOffFunction(QObject* parent = nullptr);
    explicit FootswitchOnOffFunction(const vlx::FtswOnOffFunction& record, QObject* parent = nullptr);

    // In record order; a reference whose group text names no group is left out (logged).
    std::vector<NodeId> nodes() const;
    // Unlike the other setters, the NOTIFY signal comes before `dataChanged`, and there is no
    // flag: every call is a user edit.
    void setNodes(const std::vector<NodeId>& nodes);

    void updateFrom(const vlx::FootswitchFunction& record) override;

Q_SIGNALS:
    void nodesChanged(std::vector<NodeId> nodes);
};

// The parameter value of a record as QML sees it, and back. An unset value reads as the text
// "Uninitialized Variant"; a QVariant that is not a bool, int, double, float or string is refused
// with std::runtime_error.
QVariant parameterValueToVariant(const vlx::FtswParameterValue& value);
vlx::FtswParameterValue parameterValueFromVariant(const QVariant& value);
// Values of different kinds differ; floats also differ when either is not a number.
bool parameterValuesDiffer(const vlx::FtswParameterValue& a, const vlx::FtswParameterValue& b);

// While `synchronized` is false, edits of node, parameter and values change the record and
// announce themselves but send nothing; switching it back to true sends the record once. The
// NOTIFY signals of those four properties are posted to the next event-loop turn (and dropped if
// the object dies first), so a screen that writes several of them in one handler sees the
// record whole.
class FootswitchParamChangeFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(NodeId node READ node WRITE setNode NOTIFY nodeChanged)
    Q_PROPERTY(vlx::ParameterId parameter READ parameter WRITE setParameter NOTIFY parameterChanged)
    Q_PROPERTY(QVariant activeValue READ activeValue WRITE setActiveValue NOTIFY activeValueChanged)
    Q_PROPERTY(QVariant inactiveValue READ inactiveValue WRITE setInactiveValue NOTIFY inactiveValueChanged)
    Q_PROPERTY(bool synchronized MEMBER synchronized_ NOTIFY synchronizedChanged)

public:
    explicit FootswitchParamChangeFunction(QObject* parent = nullptr);
    explicit FootswitchParamChangeFunction(const vlx::FtswParameterChangeFunction& record, QObject* parent = nullptr);

    // Empty while either text is empty or the group text names no group.
    NodeId node() const;
    vlx::ParameterId parameter() const;
    QVariant activeValue() const;
    QVariant inactiveValue() const;
    bool synchronized() const { return synchronized_; }

    void setNode(const NodeId& node, bool emitDataChanged = true);
    void setParameter(const vlx::ParameterId& parameter, bool emitDataChanged = true);
    // A value of a type that cannot be stored is logged and leaves the value as it was.
    void setActiveValue(const QVariant& value, bool emitDataChanged = true);
    void setInactiveValue(const QVariant& value, bool emitDataChanged = true);

    // A record of another kind is logged as a mismatch and changes nothing.
    void updateFrom(const vlx::FootswitchFunction& record) override;

Q_SIGNALS:
    void nodeChanged(NodeId node);
    void parameterChanged(vlx::ParameterId parameter);
    void activeValueChanged(QVariant value);
    void inactiveValueChanged(QVariant value);
    void synchronizedChanged(bool synchronized);

private:
    void applyNode(const std::string& nodeName, const std::string& groupName, bool emitDataChanged);
    void applyValue(vlx::FtswParameterValue vlx::FtswParameterChangeFunction::*field, const QVariant& value,
                    bool emitDataChanged, void (FootswitchParamChangeFunction::*notify)(QVariant));
    // Steps 5 and 6 of every deferred setter.
    template <typename Notify> void announce(bool emitDataChanged, Notify notify);

    bool synchronized_ = true;
};
