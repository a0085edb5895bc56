#pragma once

// The LED colour of a footswitch button that carries effect functions: the first function's
// colours A and B by the button's `active` state, and for a looper function the looper's own
// state lights the LED while the button is off. QML assigns the list and the looper manager;
// the object owns nothing and sees a destroyed input as unset.
//
// GUI thread only.

#include "Footswitches/FootswitchLedData.h"

#include <QPointer>

class FootswitchFunctionsList;
class LooperManager;

class EffectFootswitchLedData : public FootswitchLedData {
    Q_OBJECT
    Q_PROPERTY(FootswitchFunctionsList* assignments READ assignments WRITE setAssignments NOTIFY assignmentsChanged)
    Q_PROPERTY(LooperManager* looperManager READ looperManager WRITE setLooperManager NOTIFY looperManagerChanged)

public:
    explicit EffectFootswitchLedData(QObject* parent = nullptr);

    FootswitchColors::Rgb color() const override;
    bool hasFunction() const override { return assignments_ != nullptr; }

    FootswitchFunctionsList* assignments() const;
    void setAssignments(FootswitchFunctionsList* assignments);
    LooperManager* looperManager() const;
    // Emits no colour: the next looper report or state change recolours.
    void setLooperManager(LooperManager* looperManager);

Q_SIGNALS:
    void assignmentsChanged(FootswitchFunctionsList* assignments);
    void looperManagerChanged(LooperManager* looperManager);

private:
    void connectFirstFunction();
    bool looperStateActive(LooperFunctionTypes::Type looperType) const;

    QPointer<FootswitchFunctionsList> assignments_;
    QPointer<LooperManager> looperManager_;
};
