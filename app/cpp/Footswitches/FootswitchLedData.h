#pragma once

// The LED colour of one footswitch button of the screens, and the colour rule that the display
// updater applies to the device's footswitch LEDs as well. Subclasses say where the colours come
// from; `active` is the button's state, set by QML.
//
// GUI thread only.

#include <QObject>

#include "Core/EnumWrappers.h"

// The LED colour for an active and an inactive colour: the colour of the current state, except
// that Dim stands for the dimmed shade of the other state's colour. Dimming: a full colour gives
// its own dimmed shade, a dimmed shade itself, and Off, Dim and Default give Off. Default that is
// not dimmed passes through unchanged.
FootswitchColors::Rgb footswitchLedColor(FootswitchColors::Rgb activeColor, FootswitchColors::Rgb inactiveColor,
                                         bool active);
// The dimmed shade of a colour by the rule above.
FootswitchColors::Rgb dimmedFootswitchColor(FootswitchColors::Rgb color);
// The LED colour of a preset footswitch: each of its own colours that is Default becomes the
// preset's colour, and where that is Default too the default preset colour of the footswitch
// settings; then the rule above.
FootswitchColors::Rgb resolveDefaultColors(FootswitchColors::Rgb ownActive, FootswitchColors::Rgb ownInactive,
                                           FootswitchColors::Rgb presetActive, FootswitchColors::Rgb presetInactive,
                                           FootswitchColors::Rgb defaultActive,
                                           FootswitchColors::Rgb defaultInactive, bool active);

class FootswitchLedData : public QObject {
    Q_OBJECT
    Q_PROPERTY(FootswitchColors::Rgb color READ color NOTIFY colorChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit FootswitchLedData(QObject* parent = nullptr);

    // The order of these virtual operations is the class's fixed virtual-table layout; keep it.
    virtual FootswitchColors::Rgb color() const = 0;
    // Whether every input the colour needs is set.
    virtual bool hasFunction() const = 0;

    bool active() const { return active_; }
    void setActive(bool active);

    Q_INVOKABLE FootswitchColors::Rgb getFootswitchLedColor(FootswitchColors::Rgb footswitchActiveColor,
                                                            FootswitchColors::Rgb footswitchInactiveColor,
                                                            bool footswitchActive) const;

    // Emits `colorChanged` with the current colour while every input is set.
    void updateColor();

Q_SIGNALS:
    void colorChanged(FootswitchColors::Rgb color);
    void activeChanged(bool active);

private:
    bool active_ = false;
};
