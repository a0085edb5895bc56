#pragma once

#include <cstdint>
#include <vector>

#include "filter/TenBandEQ/TenBandEQ.h"

// The mono ten-band equaliser: one core over the unit's mono mix, in place in getMonoBuffer().
class TenBandEQMono : public TenBandEQSetters<TenBandEQMono> {
public:
    TenBandEQMono(int blockSize, float sampleRate);
    // Destroys the core, then the mono buffer it ran over (the members' reverse order).
    ~TenBandEQMono();

    float* getMonoBuffer() { return mono.data(); }
    // One block in place.
    void process(float* samples) { core.process(samples); }

    template <typename Visit> void forEachCore(Visit visit) { visit(core); }

private:
    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> mono;
    TenBandEQ core;
};
