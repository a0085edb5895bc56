#pragma once

// Abstract base of every speaker-impedance model (the `<Cabinet>Impedance` classes of
// SpeakerImpedanceModels.h). Its only virtual operations are the destructor and `process`,
// in that slot order; the cab-sim objects that embed a model call `process` once per block.
//
// Life: construct with the block size and sample rate (all designing happens there), then
// process blocks. Called on the one thread that runs the owner's block routine; `process`
// allocates, locks, logs and throws nothing.
class SICBVSBase {
public:
    virtual ~SICBVSBase() = default;

    // Filters exactly one block of the block size the model was built for; the states carry
    // over to the next call. The callers pass distinct buffers of at least that many floats.
    virtual void process(const float* in, float* out) = 0;

protected:
    SICBVSBase() = default;
    SICBVSBase(const SICBVSBase&) = default;
    SICBVSBase& operator=(const SICBVSBase&) = default;
};
