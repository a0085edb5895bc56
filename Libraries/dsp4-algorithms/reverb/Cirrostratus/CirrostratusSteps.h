#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "reverb/common/DiffuseFdnReverb.h"
#include "reverb/common/ReverbParts.h"
#include "tables/CirrostratusTables.h"
#include "tables/EndpointList.h"

namespace cirrostratus {

// What Cirrostratus and CirrostratusLite do alike, each over its own members (of the same names):
// the controls of the network, the gates and the cuts, and the reverb's steps over a block. Each
// class holds its whole state itself; these are only the shared bodies of its functions.
struct Steps {
    // The destructor's first steps: the four curves' segment lists, then the three standard tapers'
    // curves, each group first to last. A taper moved from holds no curve, so its own destructor
    // later frees nothing more.
    template <class R> static void releaseCurvesAndTapers(R& r) {
        r.depthCurve = TaperPiecewiseLinear();
        r.rateCurve = TaperPiecewiseLinear();
        r.dampingFreqCurve = TaperPiecewiseLinear();
        r.dampingGainCurve = TaperPiecewiseLinear();
        for (StandardTaper* taper : {&r.decayTaper, &r.highCutTaper, &r.lowCutTaper}) {
            const StandardTaper released(std::move(*taper));
        }
    }

    template <class R> static void initCurves(R& r) {
        r.depthCurve.init(tables::endpoints(tables::kCirrostratusModDepthSamples));
        r.rateCurve.init(tables::endpoints(tables::kCirrostratusModRateHz));
        r.dampingFreqCurve.init(tables::endpoints(tables::kCirrostratusDampingHz));
        r.dampingGainCurve.init(tables::endpoints(tables::kCirrostratusDampingGainDb));
    }

    // The shelves' and gates' construction values: 13,000 Hz and -3 dB, 20 dB of hysteresis.
    template <class R> static void initShelvesAndGates(R& r) {
        setShelves(r, 13000.0f, -3.0f);
        r.gateLeft.setHysteresisDb(20.0f);
        r.gateRight.setHysteresisDb(20.0f);
    }

    // Every line shelf of the core: its centre, then its Nyquist gain.
    template <class R> static void setShelves(R& r, float centreHz, float nyquistGainDb) {
        for (FirstOrderShelf& shelf : r.core.shelves) {
            shelf.setCenterFreqHz(centreHz);
            shelf.setGainPiDB(nyquistGainDb);
        }
    }

    // The mix reaches its "t35" law as it comes: past 0..1 the far side's gain goes on below 0, a
    // finite gain on the output, down to "t35" of minus infinity (-0.41) for an infinite value. Only
    // a NaN is refused: its law gives a NaN gain, which would stay in the smoothers.
    template <class R, class Smoothed>
    static void applyMixLaw(R& r, float value, bool immediate, Smoothed& drySide, Smoothed& wetSide) {
        if (std::isnan(value)) {
            return;
        }
        float dry = 0.0f;
        float wet = 0.0f;
        r.mixTaper.calc(value, dry, wet);
        drySide.setTarget(dry, immediate);
        wetSide.setTarget(wet, immediate);
    }

    // The "t20r" law goes on past 0..1 (a NaN is 0) up to where the network's loop gain reaches 1.
    // The line shelves pass DC at unity at most and the Householder mix is orthogonal, so the loop
    // gain is the feedback 0.1 + 0.897 t itself: it reaches 1 at t = 0.9 / 0.897 (a knob just past
    // 1.01146519) and -1 at t = -1.1 / 0.897 (just below -0.0383489393, before the logarithm loses
    // its value at -1 / 25.61). Past those the tail grows without bound, so the knob is held there
    // (feedback 0.99999988 and -0.9999982; size factor 1.0013 and 0.1095, which the lines hold).
    // The feedback, the size factor and every delay target of the core's lines and of its four
    // stages are written into the core directly.
    template <class R> static void setDecay(R& r, float value) {
        constexpr float kLowestDecay = -0.0383489393f;
        constexpr float kHighestDecay = 1.01146519f;
        const float t = r.decayTaper.calc(std::clamp(reverb_parts::orZero(value), kLowestDecay, kHighestDecay));
        const float s = 0.6f + 0.4f * t;
        r.core.feedback = 0.1f + 0.897f * t;
        r.core.sizeFactor = s;
        for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
            r.core.targetDelay[i] = r.core.baseDelay[i] * s;
        }
        for (diffusefdn::DiffusionStage& stage : r.core.stages) {
            for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
                stage.targetDelay[i] = stage.baseDelay[i] * s;
            }
            stage.sizeFactor = s;
        }
    }

    // Damping and modulation hand the knob to their breakpoint curves as it comes; a curve reads
    // its table within the knob's travel, so a value past either end reads the end's point (a NaN
    // the first).
    template <class R> static void setDamping(R& r, float value) {
        const float centreHz = r.dampingFreqCurve.calc(value);
        const float gainDb = r.dampingGainCurve.calc(value);
        setShelves(r, centreHz, gainDb);
    }

    template <class R> static void setModulation(R& r, float value) {
        r.core.depthTarget = r.depthCurve.calc(value);
        const float rateHz = r.rateCurve.calc(value);
        for (LfoSine& lfo : r.core.lfos) {
            lfo.setFreq(rateHz);
        }
    }

    // The threshold goes on along 100 v - 100 dB past 1 (a gate that stays shut); below 0.01, and
    // for a NaN, the gate stays open.
    template <class R> static void setGate(R& r, float value) {
        const float v = reverb_parts::orZero(value);
        const float threshold = v < 0.01f ? -std::numeric_limits<float>::infinity() : 100.0f * v - 100.0f;
        r.gateLeft.setThresholdDb(threshold);
        r.gateRight.setThresholdDb(threshold);
    }

    // The cuts go on along their laws past 0..1 (a NaN acts as 0), infinities too. Where a law falls
    // below 0 Hz (minus infinity among them) the corner stays at 0 Hz (a one-pole there has its
    // pole past 1 and grows without bound); an infinite low-cut corner gives its pole 0, the same
    // finite filter as any corner far past the rate. Where a law has no value (the "t5r" logarithm
    // of a negative number, a NaN) the knob is refused.
    template <class R> static void setHighCut(R& r, float value) {
        const float hz = 22000.0f - 21950.0f * r.highCutTaper.calc(reverb_parts::orZero(value));
        if (std::isnan(hz)) {
            return;
        }
        const float corner = std::max(hz, 0.0f);
        r.highCutLeft.setFreq(corner);
        r.highCutRight.setFreq(corner);
    }

    template <class R> static void setLowCut(R& r, float value) {
        const float hz = 10.0f + 9990.0f * r.lowCutTaper.calc(reverb_parts::orZero(value));
        if (std::isnan(hz)) {
            return;
        }
        const float corner = std::max(hz, 0.0f);
        r.lowCutLeft.setFreq(corner);
        r.lowCutRight.setFreq(corner);
    }

    // For each sample: the input vector (left, right, left, right, ...) through the four diffusion
    // stages in order, each stage's output kept, the network on the last; the mixed channels are
    // the four stage outputs plus the network output, and the reverb's left and right are a
    // quarter of the even and of the odd channels' sums.
    template <class R> static void runNetwork(R& r, const float* left, const float* right) {
        using diffusefdn::kChannels;
        for (int i = 0; i < r.blockSize; ++i) {
            const float l = left[i];
            const float rr = right[i];
            r.inputVector = {l, rr, l, rr, l, rr, l, rr};
            r.stageOutputs[0] = r.core.stages[0].process(r.inputVector);
            r.stageOutputs[1] = r.core.stages[1].process(r.stageOutputs[0]);
            r.stageOutputs[2] = r.core.stages[2].process(r.stageOutputs[1]);
            r.stageOutputs[3] = r.core.stages[3].process(r.stageOutputs[2]);
            const diffusefdn::Frame network = r.core.processFeedback(r.stageOutputs[3]);
            for (std::size_t c = 0; c < kChannels; ++c) {
                r.mixedOutput[c] = r.stageOutputs[0][c] + r.stageOutputs[1][c] + r.stageOutputs[2][c] +
                                   r.stageOutputs[3][c] + network[c];
            }
            const diffusefdn::Frame& z = r.mixedOutput;
            r.reverbLeft[static_cast<std::size_t>(i)] = 0.25f * (z[0] + z[2] + z[4] + z[6]);
            r.reverbRight[static_cast<std::size_t>(i)] = 0.25f * (z[1] + z[3] + z[5] + z[7]);
        }
    }

    // For each sample: each side's return gated by the dry input of its side.
    template <class R> static void runGates(R& r, const float* inLeft, const float* inRight) {
        for (int i = 0; i < r.blockSize; ++i) {
            const auto k = static_cast<std::size_t>(i);
            r.gatedLeft[k] = r.gateLeft.process(inLeft[i], r.reverbLeft[k]);
            r.gatedRight[k] = r.gateRight.process(inRight[i], r.reverbRight[k]);
        }
    }

    // For each sample, with w = wet x 1.2: out = dry x in + lowCut(highCut(w x gated)), each side
    // with its own filters. out may be in: each sample reads its input before it is written.
    template <class R>
    static void runOutput(R& r, float dry, float wet, const float* inLeft, const float* inRight, float* outLeft,
                          float* outRight) {
        const float w = wet * 1.2f;
        for (int i = 0; i < r.blockSize; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float dryLeft = inLeft[i];
            const float dryRight = inRight[i];
            outLeft[i] = dry * dryLeft + r.lowCutLeft.process(r.highCutLeft.process(w * r.gatedLeft[k]));
            outRight[i] = dry * dryRight + r.lowCutRight.process(r.highCutRight.process(w * r.gatedRight[k]));
        }
    }
};

} // namespace cirrostratus
