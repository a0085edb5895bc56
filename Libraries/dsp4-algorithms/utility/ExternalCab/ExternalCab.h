#pragma once

#include "utility/IRBase/IRBase.h"

// The cabinet block for playing through an external cabinet: no convolution, only the low-pass,
// high-pass, output level and speaker-impedance model of IRBase over the mono mix of the two
// inputs, written back into both buffers in place (both carry the same signal). The setters are
// IRBase's.
//
// 44,100 Hz only (IRBase). One thread, the owning unit's; `process` allocates, locks, logs and
// throws nothing.
class ExternalCab : public IRBase {
public:
    ExternalCab(int blockSize, float sampleRate);

    // One block of the block size, in place.
    void process(float* left, float* right);
};
