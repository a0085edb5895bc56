#pragma once

#include "dsp4-utility/Signal.h"

namespace vlx {

class TunerHandler;
class TaskQueue;

// The application's entry to the device's tuner: on and off, muting while tuning, the inputs it
// listens to and the reference frequency. The device reports the tuner's state and, while it
// runs, the detected note on its own. The SDK keeps no tuner state and the area has no error
// message: a request the device does not carry out simply brings no signal.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// TunerHandler step of the same name. The signals are raised on the worker thread. Requests
// may be called from any producer thread of the queue.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class TunerInterface {
public:
    Signal<void(bool)> tunerActiveChanged;
    // MIDI note number as the device sends it (-1 when no note is identified), cents off it.
    Signal<void(int, float)> tunerNoteStatusUpdated;
    // Line input enabled, microphone input enabled.
    Signal<void(bool, bool)> tunerInputsChanged;
    Signal<void(bool)> tunerMutedChanged;
    Signal<void(int)> tunerReferenceFrequencySet;
    Signal<void(bool)> updateTunerDisplay;

    TunerInterface(TunerHandler* handler, TaskQueue* taskQueue);
    ~TunerInterface();

    TunerInterface(const TunerInterface&) = delete;
    TunerInterface& operator=(const TunerInterface&) = delete;

    void setTunerIsActive(bool active);
    void setTunerIsMuted(bool muted);
    void setTunerLineInputEnabled(bool enabled);
    void setTunerMicInputEnabled(bool enabled);
    // Whole hertz; sent as its unsigned 32-bit bit pattern, unchecked.
    void setTunerReferenceFrequency(int frequency);

private:
    TunerHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
