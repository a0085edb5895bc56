#pragma once

#include <vector>

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/BqBandPass.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"

// The Lirrow acoustic amp: a clean gain (20 x position), the shared three-band tone stack and the
// string dynamics, which duck a band of upper frequencies (4 .. 7 kHz, 5125 Hz at first) in
// proportion to how hard the strings are played: the detector input, band-passed twice at that
// frequency and scaled by the dynamics (125.89 x position), drives a peak follower (rising at the
// 10 kHz rate, falling at the 1 Hz rate, held within 0 .. 1) that removes that share of the band from
// the main signal. No oversampling, no tube model. Gain, dynamics and frequency glide (0.1 s, at the
// block rate).
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN gain, dynamics or frequency is ignored; the tone controls take NaN as 0.
class Lirrow : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Lirrow(int blockSize, float sampleRate, float fullScale);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setStrDyn(float value, bool immediate);
    void setStrDynFreq(float hz, bool immediate);

    // blockSize samples, written by the unit before process.
    float* getInputBuffer() { return mono_.data(); }
    // One block of blockSize samples: the detector drives the string dynamics, the main input is the
    // signal; any of the three may be the same buffer.
    void process(const float* detectorIn, const float* mainIn, float* out);
    void reset();

    // The ducking envelope at the end of the last block (0 .. 1).
    float envelope() const { return attack_.getState(); }

private:
    int blockSize_;
    ThreeDli tone_;
    SmoothedValue gain_;
    SmoothedValue strDyn_;
    SmoothedValue strDynFreq_;
    float inputScale_;
    std::vector<float> main_;
    std::vector<float> band_;
    std::vector<float> detector_;
    std::vector<float> mono_;
    BqBandPass bandMain_;
    BqBandPass bandDetector1_;
    BqBandPass bandDetector2_;
    OnePoleLpf attack_;
    OnePoleLpf release_;
};
