#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"

// Single-band noise gate with hysteresis and a floor. The key is band-limited (40 Hz high-pass,
// 800 Hz low-pass) and followed by a fast (10 ms) and a slow (18 ms) rectifying envelope; the
// detector opens when the fast envelope reaches the threshold and closes at threshold -
// hysteresis (2.5 dB). While closed the gain shrinks sample by sample, the faster the further
// the envelope lies from the close level, down to the floor (-40 dB until set); a fast rise out of
// a quiet slow envelope re-opens it at once. The gain is smoothed by a 1 ms one-pole.
//
// A floor above 0 dB is taken as it comes, so a closed gate then lifts the signal to it. A floor
// whose gain would not be finite (NaN, or above about 770 dB) is ignored: the smoother would take
// it as its target and keep it for good. A NaN threshold or hysteresis is ignored too: a NaN
// threshold would make both detector levels not numbers, which no envelope reaches, so the gate
// would stay open or shut as it was; a NaN hysteresis would do that to the close level for good
// (every later threshold is taken less it), so the gate, once open, would never close. Owns
// one block buffer, which serves as both key and input of the unit's mono mix. One owner
// thread; process and reset allocate, lock and log nothing.
class ChromeGate {
public:
    ChromeGate(std::int32_t blockSize, float sampleRate);

    void setThreshold(const float& thresholdDb);
    void setFloor(const float& floorDb);
    void setHysteresisDB(const float& hysteresisDb);

    // count samples; key, input and output may be the same buffer.
    void process(const float* key, const float* input, float* output, std::int32_t count);
    float processSample(float key, float x);
    // Clears the filters and envelopes; settings and the gain stay.
    void reset();

    float* getKeyBuffer() { return blockBuffer.data(); }
    float* getInputBuffer() { return blockBuffer.data(); }
    float getGain() const { return gain; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    void applyLevels();

    float sampleRate;
    std::int32_t blockSize;
    OnePoleLpf gainSmoother;
    OnePoleLpf fastEnvelope;
    OnePoleLpf slowEnvelope;
    HysteresisGate detector;
    OnePoleLag keyLag;
    OnePoleLpf keyLowPass;
    float threshold = 0.0f;
    float closeLevel = 0.0f;
    float openLevel = 0.0f;
    float hysteresis = 2.5f;
    float gain = 1.0f;
    float floor = 0.01f;
    std::vector<float> blockBuffer;
};
