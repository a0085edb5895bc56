#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

class BVReverbConvolver;

// The convolution reverbs' shared body: the mono send (the mean of both inputs) runs through a
// pre-delay into the convolution engine with one of its built-in responses; the wet signal gets a
// one-pole low cut and a 3.2 kHz high shelf, optionally a 20 ms lag on the left side, and is cross-
// faded linearly with each side's dry input by the tapered Mix.
//
//   send  = (left + right) / 2, delayed by PreDelay (0..0.2 s, glides with a 0.5 s time constant)
//   wet   = engine(send), or the delayed send itself when there is no engine
//   wet   = shelf(lowCut(wet)), low cut 0..500 Hz, shelf -9..+9 dB, both set once a block
//   out   = (1 - m)·dry + m·wet, m from the Mix taper (knob 0.5 gives 0.15), left wet lagging 20 ms
//           when Stereo is on
//
// The engine may be absent (the convolver pool is empty in this program): the convolution step is
// then skipped and the rest runs. Every smoother starts at 0, so until the first setter call the
// wet gain, the pre-delay, the low cut and the shelf gain are 0. A NaN control counts as 0; a Low
// Cut below 0 Hz, a pre-delay or Low Cut that is no finite number and a shelf gain without a finite
// plateau are refused (the setting kept).
//
// Each member of the family holds the Mix taper's eleven points in a static copy of its own, filled
// at program start-up, and hands it to this body's constructor.
//
// One owner thread calls everything (the engine may hand part of its work to a thread of its own).
// The constructor allocates every buffer and line; process allocates, locks and logs nothing.
class ConvolutionReverb {
public:
    // Asks a present engine to switch to the named response and ignores the result (an unknown
    // name leaves the engine passing its input through).
    ConvolutionReverb(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver,
                      const char* impulseResponseName, const std::vector<float>& mixTaperPoints);

    // The Mix taper's points as a member of the family copies them (0, 0.03, ..., 0.15 at the
    // middle, ..., 1).
    static std::vector<float> mixTaperPointsCopy();

    // blockSize samples per buffer; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // Without the flag the mapped value glides from where it is; with it the control jumps.
    void setPreDelay(float seconds, bool immediate); // 0..0.2 s
    void setLowEqFc(float knob, bool immediate);     // knob x 500 Hz
    void setHighEqGain(float knob, bool immediate);  // knob x 18 - 9 dB
    void setMix(float knob, bool immediate);         // through the Mix taper
    // Takes the init flag as every setter of the family does, and ignores it: the switch has no
    // smoother to jump, so it applies at the next block either way. The flag may be left out, as
    // the units' control handlers and archive loads pass the bool by itself.
    void setStereo(bool on, bool /*immediate*/ = false) { stereo_ = on; }

    // The wet path's high shelf, as the last block set it.
    const BqHighShelf& getHighShelf() const { return highShelf_; }
    // The block-rate smoothers of LowEqFc (Hz), HighEqGain (dB) and Mix (the wet gain).
    const SmoothedValue& getLowEqFcSmoother() const { return lowEqFcHz_; }
    const SmoothedValue& getHighEqGainSmoother() const { return highEqGainDb_; }
    const SmoothedValue& getMixSmoother() const { return mix_; }

private:
    std::int32_t blockSize_;
    float sampleRate_;
    std::vector<float> send_;
    std::vector<float> wet_;
    std::vector<float> offset_;
    FractionalDelay preDelayLine_;
    SmoothedValue preDelaySamples_;
    OnePoleHpf lowCut_;
    BqHighShelf highShelf_;
    SmoothedValue lowEqFcHz_;
    SmoothedValue highEqGainDb_;
    FractionalDelay offsetLine_;
    float offsetSamples_;
    SmoothedValue mix_;
    TaperPiecewiseLinear mixTaper_;
    std::shared_ptr<BVReverbConvolver> convolver_;
    bool stereo_ = true;
};
