#pragma once

// The footswitch functions with at most one field of their own: the placeholder of an empty
// place, the kinds shown but not edited here (tap, tap tuner, tuner, mode), the two amp controls
// and the looper. GUI thread only, as their base.

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

// An empty assignment place. It holds a default amp-control-1 record but shows nothing and refuses
// every edit except its switch link. A frozen placeholder is a place the user may not fill yet;
// the functions list decides which.
class PlaceholderFootswitchFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(bool frozen READ frozen NOTIFY frozenChanged)

public:
    explicit PlaceholderFootswitchFunction(bool frozen = true, QObject* parent = nullptr);
    explicit PlaceholderFootswitchFunction(QObject* parent) : PlaceholderFootswitchFunction(true, parent) {}

    bool frozen() const { return frozen_; }
    void setFrozen(bool frozen);

    QString name() const override;
    QString shortName() const override;
    QString label() const override;
    FootswitchColors::Rgb colorA() const override;
    FootswitchColors::Rgb colorB() const override;
    SwitchTypes::ActivationMethod switchType() const override;
    bool active() const override;
    std::optional<vlx::FootswitchFunction> toFootswitchFunction() const override;
    void setLabel(const QString& label, bool emitDataChanged = true) override;
    void setColorA(FootswitchColors::Rgb color, bool emitDataChanged = true) override;
    void setColorB(FootswitchColors::Rgb color, bool emitDataChanged = true) override;
    void setSwitchType(SwitchTypes::ActivationMethod type, bool emitDataChanged = true) override;
    void setActive(bool active, bool emitDataChanged = true) override;

Q_SIGNALS:
    void frozenChanged(bool state);

private:
    bool frozen_;
};

// Tap, tap tuner, tuner and mode functions: kept whole so they can be shown, moved and sent back
// unchanged; label, colours and switch type are the device's.
class UnsupportedFootswitchFunction : public AbstractFootswitchFunction {
    Q_OBJECT

public:
    explicit UnsupportedFootswitchFunction(vlx::FootswitchFunction record, QObject* parent = nullptr);

    void setLabel(const QString& label, bool emitDataChanged = true) override;
    void setColorA(FootswitchColors::Rgb color, bool emitDataChanged = true) override;
    void setColorB(FootswitchColors::Rgb color, bool emitDataChanged = true) override;
    void setSwitchType(SwitchTypes::ActivationMethod type, bool emitDataChanged = true) override;
};

class FootswitchAmpControl1Function : public AbstractFootswitchFunction {
    Q_OBJECT

public:
    explicit FootswitchAmpControl1Function(QObject* parent = nullptr);
    explicit FootswitchAmpControl1Function(const vlx::FtswAmpControl1Function& record, QObject* parent = nullptr);
};

class FootswitchAmpControl2Function : public AbstractFootswitchFunction {
    Q_OBJECT

public:
    explicit FootswitchAmpControl2Function(QObject* parent = nullptr);
    explicit FootswitchAmpControl2Function(const vlx::FtswAmpControl2Function& record, QObject* parent = nullptr);
};

// A looper action. Its active state is pinned to false: the looper's own state, not the
// footswitch's, decides what it shows.
class FootswitchLooperFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(LooperFunctionTypes::Type looperType READ looperType WRITE setLooperType NOTIFY looperTypeChanged)

public:
    explicit FootswitchLooperFunction(QObject* parent = nullptr);
    explicit FootswitchLooperFunction(const vlx::FtswLooperFunction& record, QObject* parent = nullptr);

    LooperFunctionTypes::Type looperType() const;
    void setLooperType(LooperFunctionTypes::Type type, bool emitDataChanged = true);

    bool active() const override;
    // A record of another kind is ignored without a log.
    void updateFrom(const vlx::FootswitchFunction& record) override;
    // Stores nothing; emits `activeChanged(false)` on every call.
    void setActive(bool active, bool emitDataChanged = true) override;

Q_SIGNALS:
    void looperTypeChanged(LooperFunctionTypes::Type value);
};
