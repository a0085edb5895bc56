#pragma once

// Whether one footswitch button of the screens is on and whether it latches, mirrored from the
// footswitch's first function, and the toggle of the button's click. QML assigns the functions
// list; the object owns nothing.
//
// GUI thread only.

#include <QObject>
#include <QPointer>

#include "Core/EnumWrappers.h"

class FootswitchFunctionsList;

class FootswitchActiveData : public QObject {
    Q_OBJECT
    Q_PROPERTY(FootswitchFunctionsList* assignments READ assignments WRITE setAssignments NOTIFY assignmentsChanged)
    Q_PROPERTY(SwitchTypes::ActivationMethod activationMethod READ activationMethod NOTIFY activationMethodChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit FootswitchActiveData(QObject* parent = nullptr);

    FootswitchFunctionsList* assignments() const { return assignments_; }
    // Keeps the last active state and activation method when the list becomes null.
    void setAssignments(FootswitchFunctionsList* assignments);
    SwitchTypes::ActivationMethod activationMethod() const { return activationMethod_; }
    bool active() const { return active_; }

    // Writes the negated state to every function up to the first placeholder; nothing for a
    // looper function, or for an on/off function of at most one block that stands alone. The
    // stored state follows the first function's report.
    Q_INVOKABLE void toggleActive();

Q_SIGNALS:
    void assignmentsChanged(FootswitchFunctionsList* assignments);
    void activationMethodChanged(SwitchTypes::ActivationMethod activationMethod);
    void activeChanged(bool active);

private:
    void connectFirstFunction();
    void storeActive(bool active);
    void storeActivationMethod(SwitchTypes::ActivationMethod method);

    QPointer<FootswitchFunctionsList> assignments_;
    SwitchTypes::ActivationMethod activationMethod_ = SwitchTypes::Latching;
    bool active_ = false;
};
