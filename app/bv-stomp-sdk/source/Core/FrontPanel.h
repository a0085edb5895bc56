#pragma once

#include "dsp4-utility/Signal.h"
#include "source/Handlers/FrontPanelHandler.h"
#include "source/Shared/Clock.h"

class FrontPanelMessageBVS;

namespace vlx {

// The SDK's object for a front-panel board: its encoder and light-sensor events as signals, and
// the handler that derives the push-button ones from the board's reports (it reads and drops the
// encoder turns and the light sensor, so encoderTurned and lightSensorChanged are raised only by
// whoever drives a board's object directly). No connection path of this program builds one (the
// front-panel link has no transport here).
//
// Signals are raised on the thread that calls handleMessage, which must always be the same one.
class FrontPanel {
public:
    Signal<void(EncoderAddress)> encoderPressed;
    Signal<void(EncoderAddress)> encoderHeld;
    Signal<void(EncoderAddress)> encoderReleased;
    // An encoder turned by an angle (signed, in the board's steps).
    Signal<void(EncoderAddress, int)> encoderTurned;
    // The ambient light, normalised to 0..1.
    Signal<void(float)> lightSensorChanged;
    // Two encoders pushed together, the lower address first.
    Signal<void(EncoderAddress, EncoderAddress)> dualEncodersPressed;
    Signal<void(EncoderAddress, EncoderAddress)> dualEncodersHeld;

    // `clock` times the pushes and must outlive the object.
    explicit FrontPanel(Clock& clock = systemClock());

    FrontPanel(const FrontPanel&) = delete;
    FrontPanel& operator=(const FrontPanel&) = delete;

    // One message of the front-panel link.
    void handleMessage(const FrontPanelMessageBVS& message);

private:
    EncoderStates encoderStates_;
    FrontPanelHandler handler_;
};

} // namespace vlx
