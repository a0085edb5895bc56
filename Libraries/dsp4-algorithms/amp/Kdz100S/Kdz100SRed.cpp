/*
 * Turns a stereo block into one mono signal and runs it through a fixed chain: an oversampled
 * preamp, tone stack, driver, power amp, supply, output equaliser and output level, then the
 * optional speaker equaliser and the polarity flip. Knob positions go through piecewise-linear
 * tapers, and the smoothed results set gains or redesign filters while audio runs. Long loops work
 * on local copies of filters, so states must be written back to the members before a method
 * returns. The enums below are the indexes into the taper and smoother arrays, and the
 * constructors fill those arrays in the same order.
 */
#include "amp/Kdz100S/Kdz100SRed.h"

#include "amp/common/CurveBlocks.h"
#include "amp/common/SampleSteps.h"

#include <algorithm>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/EndpointList.h"
#include "tables/Kdz100STables.h"
#include "tables/fitted/Kdz100SCurves.h"

namespace {

// Index order of tapers_ in the tone stack. The inline bass, mid and treble setters use the plain
// numbers 0, 1 and 2, so reordering these names would swap knobs without a compile error.
enum Tone { kBass, kMid, kTreble, kVolume };
// Index order of the five gain schedules, matching the list in the Kdz100SRedGainVoicing
// constructor. Shelf frequency comes before shelf gain here, though setAllParameters takes the
// gain first.
enum Voicing { kStageGain, kShelfFreq, kShelfGain, kShelfQ, kHighPassFreq };
// One index shared by tapers_, smoothers_ and applied_ in the output equaliser, and also the
// argument of target(). The first entry follows Resonance and the other four follow Presence.
enum OutputSmoother { kResonanceGain, kShelfGainDb, kShelfFreqHz, kShelfQValue, kTopBellGain };

// The impedance equaliser's fifth band.
constexpr Kdz100SImpedanceEq::Band kAirBand{1.5f, 14000.0f, 0.7f};

} // namespace

// A negative block size becomes 0, which makes the volume loop a no-op. The network is built from
// the held blockSize_, not the raw argument, so both work on the same length.
Kdz100SRedTonestack::Kdz100SRedTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), volume_(sampleRate), network_(blockSize_, sampleRate) {
    tapers_[kBass].init(tables::endpoints(tables::kKdz100SRedBassTaper));
    tapers_[kMid].init(tables::endpoints(tables::kKdz100SRedMidTaper));
    tapers_[kTreble].init(tables::endpoints(tables::kKdz100SRedTrebleTaper));
    tapers_[kVolume].init(tables::endpoints(tables::kKdz100SRedVolumeTaper));
}

// The taper is evaluated once per knob change and its result is smoothed, so the glide is linear
// in neither knob position nor decibels but follows the smoother in gain.
void Kdz100SRedTonestack::setVolume(float knob, bool immediate) {
    const float v = tapers_[kVolume].calc(knob);
    volume_.setTarget(v, immediate);
}

// Runs in place. The volume comes after the network and is stepped once per sample, so a volume
// change is spread over samples instead of jumping at a block edge.
void Kdz100SRedTonestack::process(float* block) {
    network_.process(block);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= volume_.process();
    }
}

// The gains, corners and Qs given to the presence shelf, top bell and resonance bell hold only
// until the first processed sample: designed_ starts false, which forces all three to be
// redesigned from the smoothers.
Kdz100SRedOutputEq::Kdz100SRedOutputEq(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), cut305_(-3.0f, 305.0f, 0.9f, sampleRate),
      cut113_(-0.975f, 113.0f, 1.8f, sampleRate), air_(2.8f, 17000.0f, 0.35f, sampleRate),
      resonanceBell_(0.0f, 112.5f, 5.15f, sampleRate), presenceShelf_(4.5f, 10000.0f, 0.3f, sampleRate),
      topBell_(0.0f, 11000.0f, 0.5f, sampleRate) {
    const tables::Kdz100SSchedule* const lists[5] = {
        &tables::kKdz100SRedOutputResonanceGainDb, &tables::kKdz100SRedOutputShelfGainDb,
        &tables::kKdz100SRedOutputShelfFreq, &tables::kKdz100SRedOutputShelfQ, &tables::kKdz100SRedOutputTopBellGainDb};
    // Each smoother needs the sample rate to be built, so they are appended in a loop. Their order
    // must stay that of OutputSmoother.
    smoothers_.reserve(5);
    for (int i = 0; i < 5; ++i) {
        tapers_[i].init(tables::endpoints(*lists[i]));
        smoothers_.emplace_back(sampleRate);
        // Starts each smoother at its schedule's value for knob 0, so there is no glide up from an
        // unrelated value before the first setter call.
        smoothers_.back().setImmediate(tapers_[i].calc(0.0f));
    }
}

// One knob moves four smoothers, because the shelf's gain, frequency and Q and the top bell's gain
// each have their own schedule. The position is limited once, so all four read the same k.
void Kdz100SRedOutputEq::setPresence(float value, bool immediate) {
    const float k = unitPosition(value);
    for (int s : {kShelfGainDb, kShelfFreqHz, kShelfQValue, kTopBellGain}) {
        const float v = tapers_[s].calc(k);
        if (immediate) {
            smoothers_[static_cast<std::size_t>(s)].setImmediate(v);
        } else {
            smoothers_[static_cast<std::size_t>(s)].setTarget(v);
        }
    }
}

// Only the bell's gain follows this knob; its 112.5 Hz centre and Q stay as constructed.
void Kdz100SRedOutputEq::setResonance(float value, bool immediate) {
    const float v = tapers_[kResonanceGain].calc(unitPosition(value));
    smoothers_[kResonanceGain].setTarget(v, immediate);
}

// Has two paths with the same filter order: a fast one when no parameter is moving, and a
// per-sample one that redesigns filters as their smoothers move. A single unsettled smoother sends
// the whole block down the second path.
void Kdz100SRedOutputEq::process(float* block) {
    // Settled smoothers at the values the filters were designed for: every sample would take those
    // values again and redesign nothing, so the six filters run in series as one skewed pass.
    if (designed_ && std::all_of(smoothers_.begin(), smoothers_.end(),
                                 [](const SmoothedValue& smoother) { return smoother.isSettled(); })) {
        // Being settled is not enough: after an immediate set a smoother can rest at a value the
        // filters were never designed for. The current values are therefore compared exactly with
        // applied_, and a mismatch falls through to the per-sample path.
        bool applied = true;
        for (std::size_t s = 0; s < applied_.size(); ++s) {
            applied &= smoothers_[s].getCurrent() == applied_[s];
        }
        if (applied) {
            // Keeps the smoothers stepped on this path too; the returned values are not needed
            // because they equal applied_.
            for (SmoothedValue& smoother : smoothers_) {
                smoother.process();
            }
            processSVChain<6>({&cut305_, &cut113_, &air_, &presenceShelf_, &topBell_, &resonanceBell_}, block,
                              blockSize_);
            return;
        }
    }
    // The filters run as local steps (SampleSteps.h); a redesign hands its filter's states back first
    // and takes the new coefficients up after.
    SVStep cut305(cut305_), cut113(cut113_), air(air_), presenceShelf(presenceShelf_), topBell(topBell_),
        resonanceBell(resonanceBell_);
    // The smoothers are read before the filters run, so a new design already shapes the sample
    // that triggered it. Exact comparison is enough, since a settled smoother repeats its value
    // and costs no redesign.
    for (int i = 0; i < blockSize_; ++i) {
        std::array<float, 5> now;
        for (int s : {kResonanceGain, kShelfGainDb, kShelfQValue, kShelfFreqHz, kTopBellGain}) {
            now[static_cast<std::size_t>(s)] = smoothers_[static_cast<std::size_t>(s)].process();
        }
        // A redesign only where a smoothed value moved.
        if (!designed_ || now[kResonanceGain] != applied_[kResonanceGain]) {
            resonanceBell.store(resonanceBell_);
            resonanceBell_.setGainDB(now[kResonanceGain]);
            resonanceBell = SVStep(resonanceBell_);
        }
        // The shelf's three parameters are tested together and designed in one call, so a Presence
        // move costs one shelf redesign per sample rather than three.
        if (!designed_ || now[kShelfGainDb] != applied_[kShelfGainDb] || now[kShelfFreqHz] != applied_[kShelfFreqHz] ||
            now[kShelfQValue] != applied_[kShelfQValue]) {
            presenceShelf.store(presenceShelf_);
            presenceShelf_.setAllParameters(now[kShelfGainDb], now[kShelfFreqHz], now[kShelfQValue]);
            presenceShelf = SVStep(presenceShelf_);
        }
        if (!designed_ || now[kTopBellGain] != applied_[kTopBellGain]) {
            topBell.store(topBell_);
            topBell_.setGainDB(now[kTopBellGain]);
            topBell = SVStep(topBell_);
        }
        // Must follow the three comparisons above, which need the previous sample's values. It
        // also records what the next block's fast path checks against.
        applied_ = now;
        designed_ = true;
        block[i] = resonanceBell(topBell(presenceShelf(air(cut113(cut305(block[i]))))));
    }
    // The local steps hold the current states. Without these stores the next block would resume
    // from stale ones and click.
    cut305.store(cut305_);
    cut113.store(cut113_);
    air.store(air_);
    presenceShelf.store(presenceShelf_);
    topBell.store(topBell_);
    resonanceBell.store(resonanceBell_);
}

// Here samples and rate are already oversampled figures. The shelf and high-pass settings are
// starting values that setGain replaces; the low shelf keeps its 0 dB design.
Kdz100SRedGainVoicing::Kdz100SRedGainVoicing(int samples, float rate)
    : shelf_(23.6f, 1810.0f, 0.5f, rate), highPass_(540.0f, rate, 0.0f), lowShelf_(0.0f, 900.0f, 0.35f, rate),
      buffer_(static_cast<std::size_t>(samples > 0 ? samples : 0), 0.0f) {
    const tables::Kdz100SSchedule* const lists[5] = {
        &tables::kKdz100SRedStageGain, &tables::kKdz100SRedShelfFreq, &tables::kKdz100SRedVoicingShelfGainDb,
        &tables::kKdz100SRedVoicingShelfQ, &tables::kKdz100SRedHighPassFreq};
    for (int i = 0; i < 5; ++i) {
        tapers_[i].init(tables::endpoints(*lists[i]));
    }
}

// Takes g as given, so the caller must hold it to 0..1. It changes coefficients and the stage gain
// for the next process call, which is why the preamp calls it first in each block.
void Kdz100SRedGainVoicing::setGain(float g) {
    shelf_.setAllParameters(tapers_[kShelfGain].calc(g), tapers_[kShelfFreq].calc(g), tapers_[kShelfQ].calc(g));
    highPass_.setFreq(tapers_[kHighPassFreq].calc(g));
    stageGain_ = tapers_[kStageGain].calc(g);
}

// The gain is constant over the call, so a change in g steps at the block edge; the slow smoother
// in the preamp keeps that step small.
void Kdz100SRedGainVoicing::process(float* block, int count, float trim) {
    const float gain = stageGain_ * trim;
    SVStep shelf(shelf_), lowShelf(lowShelf_);
    OnePoleLag highPass = highPass_;
    eachSample(block, block + count, [&](float x) { return highPassStep(highPass, lowShelf(shelf(x))) * gain; });
    shelf.store(shelf_);
    lowShelf.store(lowShelf_);
    highPass_ = highPass;
}

// Bands are written as gain in dB, frequency in Hz, then Q. The fifth is passed by address, and
// kAirBand has static storage, so the pointer stays valid for the object's life.
Kdz100SRedImpedanceEq::Kdz100SRedImpedanceEq(int blockSize, float sampleRate)
    : Kdz100SImpedanceEq(
          blockSize, sampleRate,
          {{12.05f, 118.0f, 1.35f}, {7.0f, 2000.0f, 0.3f}, {-2.75f, 400.0f, 0.5f}, {1.9f, 635.0f, 10.0f}}, &kAirBand) {}

// blockSize_ and oversampledRate_ are declared before the other members, so they are ready when
// the filters, the voicing and the buffer are built from them. A block of 64 gives over_ 192
// samples.
Kdz100SRedPreamp::Kdz100SRedPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledRate_(kFactor * sampleRate),
      voicing_(kFactor * blockSize_, oversampledRate_),
      // Stepped once per block at a coefficient for the 3x rate: a glide takes seconds.
      gain_(oversampledRate_), coupling1_(5.0f, oversampledRate_, 0.0f),
      inputShelf_(8.0f, 5900.0f, 0.4f, oversampledRate_), coupling180_(180.0f, oversampledRate_, 0.0f),
      lowPass2800_(2800.0f, oversampledRate_), bell330_(1.2f, 330.0f, 0.707f, oversampledRate_),
      coupling3_(5.0f, oversampledRate_, 0.0f), shelf8000_(3.0f, 8000.0f, 0.5f, oversampledRate_),
      lowPass2200_(2200.0f, oversampledRate_), lowShelf800_(-4.5f, 800.0f, 0.4f, oversampledRate_),
      coupling4_(5.0f, oversampledRate_, 0.0f), shelf17000_(-4.0f, 17000.0f, 0.3f, oversampledRate_),
      lowShelf607_(3.75f, 607.0f, 0.5f, oversampledRate_), lowShelf107_(-4.0f, 107.0f, 0.5f, oversampledRate_),
      lowPass3300_(3300.0f, oversampledRate_), coupling5_(3.0f, oversampledRate_, 0.0f),
      shelf17800_(-3.5f, 17800.0f, 0.35f, oversampledRate_), curve1_(splineOf(tables::kKdz100SBlueCurveP1)),
      curve2_(splineOf(tables::kKdz100SRedCurveR2)), curve3_(splineOf(tables::kKdz100SRedCurveR3)),
      curve4_(splineOf(tables::kKdz100SRedCurveR4)), curve5_(splineOf(tables::kKdz100SRedCurveR5)),
      curve6_(splineOf(tables::kKdz100SRedCurveR6)), over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    // The gain position begins at 0.2, so a first setGain that is not immediate glides from there.
    gain_.setImmediate(0.2f);
}

void Kdz100SRedPreamp::setGain(float value, bool immediate) {
    gain_.setTarget(ampstage::clampTo(value, 0.0f, 1.0f), immediate);
}

// Raises the rate by holding samples, runs the six curves with the filters between them, then
// filters and thins the result. The input is copied into over_ before anything is written to out.
void Kdz100SRedPreamp::process(const float* in, float* out) {
    const int n = blockSize_;
    float* w = over_.data();
    float* const end = w + kFactor * n;
    for (int i = 0; i < n; ++i) {
        // Each input sample is held three times: 0.1, 0.2 becomes 0.1, 0.1, 0.1, 0.2, 0.2, 0.2.
        // The anti-imaging filter then smooths these stairs before the first curve can distort
        // them.
        w[kFactor * i] = w[kFactor * i + 1] = w[kFactor * i + 2] = in[i];
    }
    // One step per block: with 64-sample blocks that is one step for every 192 oversampled
    // samples, so a glide takes 192 times as long as it would stepped at the full rate.
    const float raw = gain_.process();
    // Holds the position again before the schedules see it: 1.02 gives 1, and a NaN fails the
    // first test and gives 0.
    const float g = raw > 0.0f ? (raw < 1.0f ? raw : 1.0f) : 0.0f;
    voicing_.setGain(g);

    // The stages between the cascades, a few per pass on local copies (SampleSteps.h).
    CubicSpline<64, float> curve1 = curve1_, curve2 = curve2_;
    CubicSpline<12, float> curve3 = curve3_;
    CubicSpline<18, float> curve4 = curve4_, curve5 = curve5_, curve6 = curve6_;
    OnePoleLag coupling1 = coupling1_, coupling180 = coupling180_, coupling3 = coupling3_, coupling4 = coupling4_,
               coupling5 = coupling5_;
    OnePoleLpf lowPass2800 = lowPass2800_, lowPass2200 = lowPass2200_, lowPass3300 = lowPass3300_;
    SVStep inputShelf(inputShelf_), bell330(bell330_), shelf8000(shelf8000_), lowShelf800(lowShelf800_),
        shelf17000(shelf17000_), lowShelf607(lowShelf607_), lowShelf107(lowShelf107_), shelf17800(shelf17800_);
    antiImaging_.process(w, end, w);
    const int samples = static_cast<int>(end - w);
    // The curves over the block four values per vector, the filters between them sample by sample.
    float* const last = w + samples;
    eachSample(w, last, [&](float x) { return inputShelf(x); });
    curve1.calcBlock(w, w, samples, true);
    // Times 10^-0.065375, the voicing, then times 10^-0.125 (with its stage gain, one product).
    eachSample(w, last, [&](float x) { return highPassStep(coupling1, x) * 0.86025063f; });
    voicing_.process(w, samples, 0.74989421f);
    eachSample(w, last, [&](float x) { return bell330(lowPass2800.process(x)); });
    curve2.calcBlock(w, w, samples, true);
    // A lambda's innermost call runs first: coupling, high shelf, low-pass, then low shelf. These
    // steps do not commute with the curves around them, so moving one across a calcBlock changes
    // the distortion.
    eachSample(w, last,
               [&](float x) { return lowShelf800(lowPass2200.process(shelf8000(highPassStep(coupling180, x)))); });
    curve3.calcBlock(w, w, samples, true);
    eachSample(w, last, [&](float x) {
        const float v = highPassStep(coupling3, x * 1.0179583f); // 10^0.0077299997
        return lowPass3300.process(lowShelf107(lowShelf607(shelf17000(v))));
    });
    curve4.calcBlock(w, w, samples, true);
    eachSample(w, last, [&](float x) {
        return shelf17800(highPassStep(coupling4, x * 0.98945261f)); // 10^-0.004605
    });
    curve5.calcBlock(w, w, samples, true);
    eachSample(w, last, [&](float x) { return highPassStep(coupling5, x * 1.0252151f); }); // 10^0.010815
    curve6.calcBlock(w, w, samples, true);
    // Must run before the thinning below, or the harmonics made by the curves above the base
    // rate's half would fold back into the audible band.
    antiAliasing_.process(w, end, w);
    // Hands the filter states back for the next block. The curves are not copied back, as they are
    // only evaluated.
    coupling1_ = coupling1;
    coupling180_ = coupling180;
    coupling3_ = coupling3;
    coupling4_ = coupling4;
    coupling5_ = coupling5;
    lowPass2800_ = lowPass2800;
    lowPass2200_ = lowPass2200;
    lowPass3300_ = lowPass3300;
    inputShelf.store(inputShelf_);
    bell330.store(bell330_);
    shelf8000.store(shelf8000_);
    lowShelf800.store(lowShelf800_);
    shelf17000.store(shelf17000_);
    lowShelf607.store(lowShelf607_);
    lowShelf107.store(lowShelf107_);
    shelf17800.store(shelf17800_);

    for (int i = 0; i < n; ++i) {
        // Keeps the first of every three samples: w[0], w[3], w[6] and so on.
        out[i] = w[kFactor * i];
    }
}

Kdz100SRed::Kdz100SRed(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), driver_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      supply_(sampleRate), outputEq_(blockSize_, sampleRate), impedanceEq_(blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), mono_(static_cast<std::size_t>(blockSize_), 0.0f) {}

// Presence acts in two places, the power amp and the output equaliser, so both need the same value
// and the same immediate flag to stay in step.
void Kdz100SRed::setPresence(float value, bool immediate) {
    powerAmp_.setPresence(value, immediate);
    outputEq_.setPresence(value, immediate);
}

void Kdz100SRed::setResonance(float value, bool immediate) {
    powerAmp_.setResonance(value, immediate);
    outputEq_.setResonance(value, immediate);
}

// Both inputs are averaged into mono_ before any output is written, so the outputs may share the
// input buffers. Inputs of 0.8 and 0.2 give 0.5, and equal inputs keep their level.
void Kdz100SRed::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    for (int i = 0; i < n; ++i) {
        m[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processBlock(m, outL);
    std::copy(outL, outL + n, outR);
}

void Kdz100SRed::processBlock(const float* in, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    // The only read of in; everything after works on work_, which is what lets in and out be one
    // buffer.
    preamp_.process(in, w);
    tonestack_.process(w);
    driver_.process(w);
    powerAmp_.process(w);
    for (int i = 0; i < n; ++i) {
        // The supply carries state from sample to sample, so it must see each one once and in
        // order.
        w[i] = supply_.process(w[i]);
    }
    outputEq_.process(w);
    for (int i = 0; i < n; ++i) {
        w[i] *= kOutputLevel;
    }
    // Last step, and the one that writes out. It is called with the equaliser on or off, since the
    // polarity flip applies either way.
    speakerImpedanceAndPolarity(impedanceEq_, speakerImpedanceEnable_, w, out, n);
}
