#pragma once

#include "dsp4-utility/Signal.h"

namespace vlx {

class MidiHandler;
class TaskQueue;

// The application's entry to the MIDI area: has the device send MIDI control changes, program
// changes and note-ons, and reports the DAW transport states that the device receives as
// note-ons 90 to 97 on channel 0. Numbers go to the device unchanged; channels count from 0.
//
// The send methods queue a task for the worker and return at once; the sendDawNote methods
// call sendMidiNoteOnMessage on the caller's thread. Signals are raised on the worker thread.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class MidiInterface {
public:
    // The device acknowledged a MIDI message (status 1).
    Signal<void()> midiMessageAcknowledged;
    // DAW transport states: true when the device's note-on carried velocity 127.
    Signal<void(bool)> dawModeClickChanged;        // note 90
    Signal<void(bool)> dawModePreRollChanged;      // note 91
    Signal<void(bool)> dawModePunchInChanged;      // note 92
    Signal<void(bool)> dawModeLoopChanged;         // note 93
    Signal<void(bool)> dawModeReturnToZeroChanged; // note 94
    Signal<void(bool)> dawModeStopChanged;         // note 95
    Signal<void(bool)> dawModePlayChanged;         // note 96
    Signal<void(bool)> dawModeRecordChanged;       // note 97

    MidiInterface(MidiHandler* handler, TaskQueue* taskQueue);
    ~MidiInterface();

    MidiInterface(const MidiInterface&) = delete;
    MidiInterface& operator=(const MidiInterface&) = delete;

    void sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value);
    void sendMidiPCMessage(unsigned int channel, unsigned int program);
    void sendMidiNoteOnMessage(unsigned int channel, unsigned int note, unsigned int velocity);

    // DAW transport notes on channel 0 with velocity 127.
    void sendDawNote90(); // click
    void sendDawNote91(); // pre-roll
    void sendDawNote92(); // punch-in
    void sendDawNote93(); // loop
    // Return to zero: velocity 127 when pressed, 0 when released.
    void sendDawNote94(bool pressed);
    void sendDawNote95(); // stop
    void sendDawNote96(); // play
    void sendDawNote97(); // record

private:
    MidiHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
