#pragma once

// The footswitch functions that send MIDI: a control change whose value follows the function's
// active state, and a program change. They only hold the numbers; sending is the executor's.
// The setters apply no range limit. GUI thread only.

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

class FootswitchMidiFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(int activeValue READ activeValue WRITE setActiveValue NOTIFY activeValueChanged)
    Q_PROPERTY(int inactiveValue READ inactiveValue WRITE setInactiveValue NOTIFY inactiveValueChanged)

public:
    explicit FootswitchMidiFunction(QObject* parent = nullptr);
    explicit FootswitchMidiFunction(const vlx::FtswMidiFunction& record, QObject* parent = nullptr);

    int channel() const;
    int number() const;
    int activeValue() const;
    int inactiveValue() const;
    void setChannel(int value, bool emitDataChanged = true);
    void setNumber(int value, bool emitDataChanged = true);
    void setActiveValue(int value, bool emitDataChanged = true);
    void setInactiveValue(int value, bool emitDataChanged = true);

    // A record of another kind is ignored without a log.
    void updateFrom(const vlx::FootswitchFunction& record) override;

Q_SIGNALS:
    void channelChanged(int value);
    void numberChanged(int value);
    void activeValueChanged(int value);
    void inactiveValueChanged(int value);
};

class FootswitchMidiPCFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)

public:
    // A new program-change function selects program 1.
    explicit FootswitchMidiPCFunction(QObject* parent = nullptr);
    explicit FootswitchMidiPCFunction(const vlx::FtswMidiPCFunction& record, QObject* parent = nullptr);

    int channel() const;
    int number() const;
    void setChannel(int value, bool emitDataChanged = true);
    void setNumber(int value, bool emitDataChanged = true);

    // A record of another kind is ignored without a log.
    void updateFrom(const vlx::FootswitchFunction& record) override;

Q_SIGNALS:
    void channelChanged(int value);
    void numberChanged(int value);
};
