#pragma once

#include "dsp4-math/OnePoleLpf.h"

// The sample loop of the three-band noise gate (dynamicRange/NoiseGate/NoiseGate): the key split at two
// corners into three bands, each band's level against the threshold followed by a fast and a slow
// one-pole, and the signal split at the same corners with each band scaled by its gain:
//
//   level  = min(|band|, threshold) x (1 / threshold)   (the inverse formed when the threshold is set)
//   gain   = min(1, min(depth + slow(level), ceiling) + fast(level))
//   output = lowGain·low + midGain·(belowHigh - low) + highGain·(x - belowHigh)
//
// runPlain is that loop sample by sample, filter by filter: the reference. run takes four of the
// filters a vector where the processor has four-lane float vectors (every x86-64 one), with the
// same operations in the same order, so both give the same bits. Neither allocates, locks or logs.
namespace threebandgate {

// The gate's filters, in place: their weights are read and their states carried over.
struct Filters {
    OnePoleLpf& keySplitLow;
    OnePoleLpf& keySplitHigh;
    OnePoleLpf& signalSplitLow;
    OnePoleLpf& signalSplitHigh;
    OnePoleLpf& lowFast;
    OnePoleLpf& lowSlow;
    OnePoleLpf& midFast;
    OnePoleLpf& midSlow;
    OnePoleLpf& highFast;
    OnePoleLpf& highSlow;
};

struct Settings {
    float threshold;
    float inverseThreshold;
    float depthGain;
    float ceiling; // the most that depth plus a slow follower may contribute
    bool gateOff;  // the signal passes unchanged while the filters keep running
};

// The bands' gains as the last sample left them.
struct Gains {
    float low;
    float mid;
    float high;
};

// key and input may be the same buffer; output may equal input.
void runPlain(const Filters& filters, const Settings& settings, Gains& gains, const float* key, const float* input,
              float* output, int count);
void run(const Filters& filters, const Settings& settings, Gains& gains, const float* key, const float* input,
         float* output, int count);

} // namespace threebandgate
