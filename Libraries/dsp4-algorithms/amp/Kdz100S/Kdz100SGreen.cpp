/*
 * Runs the Green channel: averaged mono input, a preamp with four curves at three times the rate,
 * tone stack, driver, power amp, supply and speaker stage, with the result copied to both outputs.
 * Unlike Blue, it has no equaliser between tone stack and driver, and its gain control is a single
 * tapered level rather than a set of moving filters. Setters move smoother targets that process()
 * follows. Filter state passes from block to block through the members, so each local copy has to
 * be written back.
 */
#include "amp/Kdz100S/Kdz100SGreen.h"

#include "amp/common/CurveBlocks.h"
#include "amp/common/SampleSteps.h"

#include <algorithm>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/EndpointList.h"
#include "tables/Kdz100STables.h"
#include "tables/fitted/Kdz100SCurves.h"

namespace {

// Indexes the tapers; the constructor and the setters both go through these names, so the order is
// free as long as there are no more than the array holds.
enum Tone { kBass, kMid, kTreble, kVolume };

} // namespace

// The volume smoother gets the full sample rate because process() steps it for each sample, unlike
// Blue's block-rate one. No knob position is set here, so the network and the volume keep their
// own starting values until a setter is called.
Kdz100SGreenTonestack::Kdz100SGreenTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), volume_(sampleRate), network_(blockSize_, sampleRate) {
    tapers_[kBass].init(tables::endpoints(tables::kKdz100SGreenBassTaper));
    tapers_[kMid].init(tables::endpoints(tables::kKdz100SGreenMidTaper));
    tapers_[kTreble].init(tables::endpoints(tables::kKdz100SGreenTrebleTaper));
    tapers_[kVolume].init(tables::endpoints(tables::kKdz100SGreenVolumeTaper));
}

void Kdz100SGreenTonestack::setBass(float knob, bool immediate) {
    network_.setBass(tapers_[kBass].calc(knob), immediate);
}
void Kdz100SGreenTonestack::setMid(float knob, bool immediate) {
    network_.setMid(tapers_[kMid].calc(knob), immediate);
}
void Kdz100SGreenTonestack::setTreb(float knob, bool immediate) {
    network_.setTreble(tapers_[kTreble].calc(knob), immediate);
}
void Kdz100SGreenTonestack::setVolume(float knob, bool immediate) {
    // The taper is applied before smoothing, so the glide runs between two gains, not between two
    // knob positions.
    const float v = tapers_[kVolume].calc(knob);
    volume_.setTarget(v, immediate);
}

void Kdz100SGreenTonestack::process(float* block) {
    network_.process(block);
    for (int i = 0; i < blockSize_; ++i) {
        // The step belongs inside the loop: taken once per block of 64, a glide would last 64
        // times as long.
        block[i] *= volume_.process();
    }
}

// The input filters and the output coupling run at the base rate, the others at the tripled rate,
// and each must be designed for the rate it runs at. The two shelves at 0 dB are flat and leave
// the tone alone until given another gain. The fourth curve is read from Blue's table, so editing
// that table changes both channels.
Kdz100SGreenPreamp::Kdz100SGreenPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledRate_(kFactor * sampleRate),
      voicingShelf_(8.0f, 2650.0f, 0.5f, oversampledRate_),
      gain_(oversampledRate_ / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      coupling360_(360.0f, oversampledRate_, 0.0f), inputShelf_(-0.5f, 2000.0f, 0.5f, sampleRate),
      inputLowShelf_(0.0f, 20.0f, 0.3f, sampleRate), inputLowPass_(11000.0f, sampleRate),
      coupling80_(80.0f, oversampledRate_, 0.0f), flatTopShelf_(0.0f, 11000.0f, 0.5f, oversampledRate_),
      lowShelf500_(1.0f, 500.0f, 0.3f, oversampledRate_), bell75_(-1.2f, 75.0f, 0.7f, oversampledRate_),
      bell1250_(1.7f, 1250.0f, 0.3f, oversampledRate_), coupling90_(90.0f, oversampledRate_, 0.0f),
      topShelf11k_(2.0f, 11000.0f, 0.8f, oversampledRate_), lowPass5400_(5400.0f, oversampledRate_),
      bell720_(-1.3f, 720.0f, 0.65f, oversampledRate_), outputCoupling_(5.0f, sampleRate, 0.0f),
      shelf3000_(1.7f, 3000.0f, 0.3f, oversampledRate_), lowPass7900_(7900.0f, oversampledRate_),
      bell950_(-1.4f, 950.0f, 0.25f, oversampledRate_), lowShelf80_(15.0f, 80.0f, 0.4f, oversampledRate_),
      curve1_(splineOf(tables::kKdz100SGreenCurveG1)), curve2_(splineOf(tables::kKdz100SGreenCurveG2)),
      curve3_(splineOf(tables::kKdz100SGreenCurveG3)), curve4_(splineOf(tables::kKdz100SBlueCurveP4)),
      over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    gainTaper_.init(tables::endpoints(tables::kKdz100SGreenGainTaper));
    // This is a knob position, not a gain: process() puts it through the taper.
    gain_.setImmediate(0.2f);
}

void Kdz100SGreenPreamp::setGain(float value, bool immediate) {
    gain_.setTarget(ampstage::clampTo(value, 0.0f, 1.0f), immediate);
}

// The order is base-rate input filters, threefold hold, anti-imaging, four curves with filters
// between them, anti-aliasing, thinning and a last high-pass. The input filters write to out,
// which serves as scratch until the final loop overwrites it.
void Kdz100SGreenPreamp::process(const float* in, float* out) {
    const int n = blockSize_;
    float* w = over_.data();
    float* const end = w + kFactor * n;
    {
        SVStep inputShelf(inputShelf_), inputLowShelf(inputLowShelf_);
        OnePoleLpf inputLowPass = inputLowPass_;
        for (int i = 0; i < n; ++i) {
            out[i] = inputLowPass.process(inputLowShelf(inputShelf(in[i])));
        }
        inputShelf.store(inputShelf_);
        inputLowShelf.store(inputLowShelf_);
        inputLowPass_ = inputLowPass;
    }
    for (int i = 0; i < n; ++i) {
        // Repeats each sample three times, so sample 1 fills slots 3 to 5. The level is kept and
        // needs no make-up gain.
        std::fill(w + kFactor * i, w + kFactor * (i + 1), out[i]);
    }
    const float raw = gain_.process();
    // The smoothed position is tapered once per block, so the gain is constant within a block and
    // moves in steps between blocks. NaN fails the first comparison and is read as position 0.
    stageGain_ = gainTaper_.calc(raw > 0.0f ? (raw < 1.0f ? raw : 1.0f) : 0.0f);
    const float level = stageGain_ * kTrim;
    // The stages between the cascades, a few per pass on local copies (SampleSteps.h).
    CubicSpline<64, float> curve1 = curve1_, curve2 = curve2_, curve3 = curve3_;
    CubicSpline<72, float> curve4 = curve4_;
    OnePoleLag coupling360 = coupling360_, coupling80 = coupling80_, coupling90 = coupling90_;
    OnePoleLpf lowPass5400 = lowPass5400_, lowPass7900 = lowPass7900_;
    SVStep voicingShelf(voicingShelf_), topShelf11k(topShelf11k_), bell720(bell720_), shelf3000(shelf3000_),
        lowShelf80(lowShelf80_), bell950(bell950_);
    // The flat-top shelf, the 500 Hz shelf and the 75 and 1250 Hz bells in series, side by side in
    // vector lanes a sample apart (SVChainLanes).
    SVChainLanes<4> shelvesAndBells(flatTopShelf_, lowShelf500_, bell75_, bell1250_);
    // A few stages per pass: enough independent feedback paths to overlap, few enough that the
    // processor still overlaps successive samples.
    antiImaging_.process(w, end, w);
    const int samples = static_cast<int>(end - w);
    // The curves over the block eight values per vector, the filters between them sample by sample.
    float* const last = w + samples;
    curve1.calcBlockWide(w, w, samples, true);
    // The gain control enters here, after the first curve, so turning it up drives the second
    // curve harder and leaves the first one's distortion as it was.
    eachSample(w, last, [&](float x) { return voicingShelf(highPassStep(coupling360, x)) * level; });
    shelvesAndBells.process(w, samples);
    curve2.calcBlockWide(w, w, samples, true);
    // From the inside out: 80 Hz coupling, 11 kHz shelf, 5400 Hz low-pass, 720 Hz bell. The
    // coupling comes first, so an offset left by the second curve does not shift the working point
    // of the third.
    eachSample(w, last,
               [&](float x) { return bell720(lowPass5400.process(topShelf11k(highPassStep(coupling80, x)))); });
    curve3.calcBlockWide(w, w, samples, true);
    eachSample(w, last, [&](float x) {
        return bell950(lowShelf80(lowPass7900.process(shelf3000(highPassStep(coupling90, x))))) * 1.2f;
    });
    curve4.calcBlockWide(w, w, samples, true);
    // Removes what the curves added above half the base rate while the block is still at the
    // tripled rate; after thinning it could no longer be told from the signal.
    antiAliasing_.process(w, end, w);
    coupling360_ = coupling360;
    coupling80_ = coupling80;
    coupling90_ = coupling90;
    lowPass5400_ = lowPass5400;
    lowPass7900_ = lowPass7900;
    voicingShelf.store(voicingShelf_);
    // The order must be the one the lanes were built with; swapping the two bells would give each
    // the other's state in the next block.
    shelvesAndBells.store(flatTopShelf_, lowShelf500_, bell75_, bell1250_);
    topShelf11k.store(topShelf11k_);
    bell720.store(bell720_);
    shelf3000.store(shelf3000_);
    lowShelf80.store(lowShelf80_);
    bell950.store(bell950_);

    for (int i = 0; i < n; ++i) {
        out[i] = w[kFactor * i];
    }
    // Works at the base rate after thinning, as it was designed for. Its 5 Hz corner takes out any
    // steady offset left by the last curve and barely touches the audible range.
    outputCoupling_.processHighPass(out, out + n, out);
}

// Each triple is gain in dB, frequency in Hz and Q, as in the Blue equaliser: the first is 9.7 dB
// at 119 Hz with Q 1.2, and the third is a 1 dB cut at 400 Hz.
Kdz100SGreenImpedanceEq::Kdz100SGreenImpedanceEq(int blockSize, float sampleRate)
    : Kdz100SImpedanceEq(blockSize, sampleRate,
                         {{9.7f, 119.0f, 1.2f}, {5.0f, 2000.0f, 0.3f}, {-1.0f, 400.0f, 1.0f}, {3.9f, 635.0f, 4.0f}},
                         nullptr) {}

Kdz100SGreen::Kdz100SGreen(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), driver_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      supply_(sampleRate), impedanceEq_(blockSize_, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Kdz100SGreen::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    for (int i = 0; i < n; ++i) {
        // Halving the sum keeps a signal present on both sides at its level, 0.6 and 0.6 giving
        // 0.6; opposite signals cancel to silence.
        m[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processBlock(m, outL);
    std::copy(outL, outL + n, outR);
}

// The stages work in place on work_, and the last call writes out. The order matters because the
// curves and power stages are not linear: a tone change ahead of them also changes the distortion.
void Kdz100SGreen::processBlock(const float* in, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    preamp_.process(in, w);
    tonestack_.process(w);
    driver_.process(w);
    powerAmp_.process(w);
    for (int i = 0; i < n; ++i) {
        w[i] = supply_.process(w[i]) * kOutputLevel;
    }
    // The enable flag is passed with each block, so switching it takes effect from the next block.
    speakerImpedanceAndPolarity(impedanceEq_, speakerImpedanceEnable_, w, out, n);
}
