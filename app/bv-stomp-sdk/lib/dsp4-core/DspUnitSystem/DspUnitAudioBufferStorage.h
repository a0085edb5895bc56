#pragma once

// A process-wide table of three audio buffer addresses through which units reach buffers that
// another part of the system provides: entry 2 is the send and entry 1 the return of the KV amp
// units' effects loop. The table does not own the buffers; every entry is absent (null) until
// set. Addresses must be stored before the units that read them are built.
//
// No lock: used by the thread that builds and edits the preset.
class DspUnitAudioBufferStorage {
public:
    static constexpr int kNumEntries = 3;

    // Null for an entry never set, and for an index outside 0..2 (logged as an error).
    static float* getAddr(int index);
    // Null clears the entry; an index outside 0..2 is logged as an error and stores nothing.
    static void setAddr(int index, float* address);
};
