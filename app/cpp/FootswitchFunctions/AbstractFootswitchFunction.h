#pragma once

#include "Core/ConnectionTypes.h"

#include <optional>

#include <QObject>
#include <QString>

#include "Core/EnumWrappers.h"

// Registers the argument types of the footswitch models' signals and properties under the names
// their signatures spell. Idempotent; the footswitch classes call it on construction.
void registerFootswitchMetaTypes();

// One footswitch function of the current preset, as the screens see and edit it. The object owns
// the device's record of the function; its kind (the record's alternative) never changes, a
// record of another kind is answered by a new object from the functions list.
//
// Edit protocol, shared by every field of every subclass unless a subclass says otherwise: a
// setter stores the value; an unchanged value emits nothing; a changed one emits `dataChanged`
// with the whole record (only when `emitDataChanged`, which QML writes pass) and then the
// property's own NOTIFY signal. `dataChanged` is the one road by which a user edit leaves the
// object: the owning list sends it to the device. Records from the device are applied through
// `updateFrom` with `emitDataChanged` false, so nothing is echoed back.
//
// GUI thread only.
class AbstractFootswitchFunction : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString shortName READ shortName CONSTANT)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(FootswitchColors::Rgb colorA READ colorA WRITE setColorA NOTIFY colorAChanged)
    Q_PROPERTY(FootswitchColors::Rgb colorB READ colorB WRITE setColorB NOTIFY colorBChanged)
    Q_PROPERTY(SwitchTypes::ActivationMethod switchType READ switchType WRITE setSwitchType NOTIFY switchTypeChanged)
    Q_PROPERTY(SwitchLink::Link switchLink READ switchLink WRITE setSwitchLink NOTIFY switchLinkChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit AbstractFootswitchFunction(vlx::FootswitchFunction record, QObject* parent = nullptr);
    ~AbstractFootswitchFunction() override;

    // The record's alternative: 0 amp control 1 ... 10 scene, 11 looper.
    std::size_t kind() const { return record_.index(); }

    // The order of these virtual operations is the class's fixed virtual-table layout; keep it.
    virtual QString name() const;
    virtual QString shortName() const;
    virtual QString label() const;
    virtual FootswitchColors::Rgb colorA() const;
    virtual FootswitchColors::Rgb colorB() const;
    virtual SwitchTypes::ActivationMethod switchType() const;
    virtual bool active() const;
    // The record as it goes back to the device or is compared with an incoming one; empty for a
    // placeholder only.
    virtual std::optional<vlx::FootswitchFunction> toFootswitchFunction() const;
    virtual SwitchLink::Link switchLink() const;
    // Gives this function the look and behaviour of another of its footswitch: each field through
    // its setter with `emitDataChanged` true, colour A first and active last.
    virtual void setCommonFields(FootswitchColors::Rgb colorA, FootswitchColors::Rgb colorB, const QString& label,
                                 SwitchTypes::ActivationMethod switchType, SwitchLink::Link switchLink, bool active);
    // A record of another kind is logged as a mismatch and changes nothing.
    virtual void updateFrom(const vlx::FootswitchFunction& record);
    // Stores the label upper-cased.
    virtual void setLabel(const QString& label, bool emitDataChanged = true);
    virtual void setColorA(FootswitchColors::Rgb color, bool emitDataChanged = true);
    virtual void setColorB(FootswitchColors::Rgb color, bool emitDataChanged = true);
    virtual void setSwitchType(SwitchTypes::ActivationMethod type, bool emitDataChanged = true);
    virtual void setSwitchLink(SwitchLink::Link link, bool emitDataChanged = true);
    virtual void setActive(bool active, bool emitDataChanged = true);

    // The long and short names of a kind ("MIDI CC", "PARAMETER", ...).
    static QString kindName(std::size_t kind);
    static QString kindShortName(std::size_t kind);

Q_SIGNALS:
    void labelChanged(QString label);
    void colorAChanged(FootswitchColors::Rgb color);
    void colorBChanged(FootswitchColors::Rgb color);
    void switchTypeChanged(SwitchTypes::ActivationMethod type);
    void activeChanged(bool active);
    void switchLinkChanged(SwitchLink::Link group);
    void dataChanged(vlx::FootswitchFunction data);

protected:
    const vlx::FootswitchFunction& record() const { return record_; }
    vlx::FootswitchFunction& record() { return record_; }

    template <typename Record> Record& recordAs() { return std::get<Record>(record_); }
    template <typename Record> const Record& recordAs() const { return std::get<Record>(record_); }

    // The common fields of whatever record is held.
    template <typename Get> decltype(auto) common(Get get) {
        return std::visit([&](auto& held) -> decltype(auto) { return get(held); }, record_);
    }
    template <typename Get> decltype(auto) common(Get get) const {
        return std::visit([&](const auto& held) -> decltype(auto) { return get(held); }, record_);
    }

    // The edit protocol on one field: store; stop when unchanged; `dataChanged` when asked; then
    // `notify`. Returns whether the field changed.
    template <typename T, typename Notify>
    bool applyEdit(T& field, const T& value, bool emitDataChanged, Notify notify) {
        if (field == value) {
            return false;
        }
        field = value;
        if (emitDataChanged) {
            Q_EMIT dataChanged(record_);
        }
        notify();
        return true;
    }

    static void logWarning(const char* text);

private:
    vlx::FootswitchFunction record_;
};
