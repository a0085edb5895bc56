/*
 * Filters a mono block, shapes it with a tube curve at five times the rate and applies the
 * supply's sag. CorvintPowerAmp::process() runs three speaker-model filters, the optional
 * impedance curve, the tube stage and the supply, in that order. Each of the two knobs drives both
 * the speaker-model filters and an equaliser inside the tube stage. While smoothed settings move,
 * filters are redesigned sample by sample; once the settled tests pass, whole blocks go through
 * the vector chain instead.
 */
#include "amp/common/CorvintPowerAmp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/CurveBlocks.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/EndpointList.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/CorvintCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
// 0 dB gives 10^0 = 1, so the detector sees the signal at its own level.
const float kCorvintPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

float corvintKnob(float value) {
    return ampstage::clampTo(value, 0.0f, 1.0f);
}

template <typename Filter>
CorvintKnobBand<Filter>::CorvintKnobBand(const tables::CorvintTaper* tapers, float gainDb, float freqHz, float q,
                                         float sampleRate)
    : filter_(gainDb, freqHz, q, sampleRate), gain_(sampleRate), freq_(sampleRate), q_(sampleRate) {
    // `tapers` points at three consecutive entries in the order gain, frequency, Q. A caller picks
    // its band by offset: &table[3] supplies entries 3, 4 and 5.
    for (int i = 0; i < 3; ++i) {
        tapers_[static_cast<std::size_t>(i)] = ampstage::taperOf(tapers[i]);
    }
    gain_.setImmediate(gainDb);
    freq_.setImmediate(freqHz);
    q_.setImmediate(q);
    // Matches the settings filter_ was constructed with, so process() does not redesign until a
    // smoothed value differs.
    applied_ = {gainDb, freqHz, q};
}

template <typename Filter> void CorvintKnobBand<Filter>::set(float knob, bool immediate) {
    // Only the targets change here. The filter keeps its old design until process() next steps the
    // smoothers.
    gain_.setTarget(tapers_[0].calc(knob), immediate);
    freq_.setTarget(tapers_[1].calc(knob), immediate);
    q_.setTarget(tapers_[2].calc(knob), immediate);
}

template <typename Filter> bool CorvintKnobBand<Filter>::settled() const {
    const std::array<float, 3> now = {gain_.getCurrent(), freq_.getCurrent(), q_.getCurrent()};
    // After an immediate jump the smoothers may be at rest while the filter still has its former
    // design. Returning false sends the block through process(), which redesigns it.
    if (now != applied_) {
        return false;
    }
    // A smoother has stopped when its next step returns its present value.
    for (const SmoothedValue* value : {&gain_, &freq_, &q_}) {
        // Steps a copy, since process() would advance the live glide. A smoother whose step no
        // longer changes its value counts as stopped even if it is short of its target.
        SmoothedValue next = *value;
        if (next.process() != value->getCurrent()) {
            return false;
        }
    }
    return true;
}

// The constructor, set() and settled() are defined in this file, so each filter type used with the
// band needs an instantiation here.
template class CorvintKnobBand<SVHighShelf>;
template class CorvintKnobBand<SVLowShelf>;
template class CorvintKnobBand<SVBell>;

CorvintPresenceEQ::CorvintPresenceEQ(float sampleRate)
    : shelf_(&tables::kCorvintPresenceTapers[0], 0.0f, 250.0f, 0.707f, sampleRate),
      bell50_(&tables::kCorvintPresenceTapers[3], 0.0f, 50.0f, 0.3f, sampleRate),
      bell3990_(&tables::kCorvintPresenceTapers[6], 0.0f, 3990.0f, 0.5f, sampleRate) {}

void CorvintPresenceEQ::setPresence(float value, bool immediate) {
    // Clamped once for all three bands, because set() expects a knob already within 0..1.
    const float knob = corvintKnob(value);
    shelf_.set(knob, immediate);
    bell50_.set(knob, immediate);
    bell3990_.set(knob, immediate);
}

void CorvintPresenceEQ::processSettled(const float* in, float* out, int count) {
    // The three filters side by side in vector lanes a sample apart (SVChainLanes.h).
    if (in != out) {
        // The chain works in place on out, so the input is brought there first. The buffers must
        // be the same or not overlap.
        std::copy(in, in + count, out);
    }
    // Same filter objects and same order as process(), so the states carry over when a block
    // switches between the two paths.
    processSVChain<3>({&shelf_.filter(), &bell50_.filter(), &bell3990_.filter()}, out, count);
}

void CorvintPresenceEQ::reset() {
    // Each band's reset() reaches only its filter; the smoothers go on gliding from where they
    // are.
    shelf_.reset();
    bell50_.reset();
    bell3990_.reset();
}

CorvintResonanceEQ::CorvintResonanceEQ(float sampleRate)
    : shelf_(&tables::kCorvintResonanceTapers[0], 0.0f, 1400.0f, 0.707f, sampleRate),
      bell_(&tables::kCorvintResonanceTapers[3], 0.0f, 60.0f, 0.3f, sampleRate) {}

void CorvintResonanceEQ::setResonance(float value, bool immediate) {
    const float knob = corvintKnob(value);
    shelf_.set(knob, immediate);
    bell_.set(knob, immediate);
}

void CorvintResonanceEQ::processSettled(float* block, int count) {
    // The two filters side by side in vector lanes a sample apart (SVChainLanes.h).
    processSVChain<2>({&shelf_.filter(), &bell_.filter()}, block, count);
}

void CorvintResonanceEQ::reset() {
    shelf_.reset();
    bell_.reset();
}

// blockSize_ is declared before work_ and so is set first, which the buffer size relies on: a
// block of 64 needs 320 floats.
CorvintPowerAmpStage::CorvintPowerAmpStage(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), presence_(sampleRate), resonance_(sampleRate),
      curve_(splineOf(tables::kCorvintPowerTubeCurve)), dcBlocker_(10.0f, sampleRate, 0.0f),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    // The bands are built at 0 dB, then jump to the tapered settings for 0.5. Any redesign this
    // calls for happens at the first processed sample.
    presence_.setPresence(0.5f, true);
    resonance_.setResonance(0.5f, true);
}

void CorvintPowerAmpStage::process(const float* in, float* out) {
    float* w = work_.data();
    float* end = w + work_.size();
    // Both equalisers must be settled, as one that still moves needs the per-sample path. On this
    // path out serves as the intermediate buffer.
    if (presence_.settled() && resonance_.settled()) {
        // Nothing to redesign: the equalisers a pass each on local copies, held into the buffer.
        presence_.processSettled(in, out, blockSize_);
        resonance_.processSettled(out, blockSize_);
        for (int i = 0; i < blockSize_; ++i) {
            // Each sample is held for five slots: sample 2 fills w[10] to w[14].
            std::fill(w + kFactor * i, w + kFactor * (i + 1), out[i]);
        }
    } else {
        for (int i = 0; i < blockSize_; ++i) {
            const float x = resonance_.process(presence_.process(in[i]));
            std::fill(w + kFactor * i, w + kFactor * (i + 1), x);
        }
    }
    CubicSpline<43, float> curve = curve_;
    // The up filter, curve and down filter each finish the whole buffer before the next begins.
    // The two resamplers are members, so their histories run on from block to block.
    up_.process(w, end, w);
    const int samples = static_cast<int>(end - w);
    // Eight values a vector (calcBlockWide), a NaN read as 0.
    curve.calcBlockWide(w, w, samples, true);
    down_.process(w, end, w);
    OnePoleLag dcBlocker = dcBlocker_;
    for (int i = 0; i < blockSize_; ++i) {
        // Keeps the last of each group of five, so sample 2 reads w[14]. The scaling is done in
        // double and then rounded to float.
        const float y = static_cast<float>(static_cast<double>(w[kFactor * i + kFactor - 1]) * kOutputScale);
        out[i] = highPassStep(dcBlocker, y);
    }
    // The high-pass ran on a local copy; without this store the next block would start from a
    // stale state.
    dcBlocker_ = dcBlocker;
}

void CorvintPowerAmpStage::reset() {
    presence_.reset();
    resonance_.reset();
}

CorvintPowerSupply::CorvintPowerSupply(float sampleRate)
    : PowerSupply2(tables::kCorvintSag.attackSec, tables::kCorvintSag.releaseSec, tables::kCorvintSag.threshold,
                   tables::kCorvintSag.ratio, sampleRate, tables::kCorvintPowerSupplyGain) {}

void CorvintPowerSupply::loadPreset(int /*index*/) {
    // The three presets are one row: any index, clamped into 0..2, gives the same constants.
    setAttackTime(tables::kCorvintSag.attackSec);
    setReleaseTime(tables::kCorvintSag.releaseSec);
    setThreshold(tables::kCorvintSag.threshold);
    setRatio(tables::kCorvintSag.ratio);
}

CorvintPowerAmp::CorvintPowerAmp(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), stage_(blockSize_, sampleRate), filterSet_(blockSize_, sampleRate),
      supply_(sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), inputCopy_(work_.size(), 0.0f) {
    // Not a setting: the first sample designs the three filters from the smoothed values.
    applied_.fill(std::numeric_limits<float>::quiet_NaN());
}

void CorvintPowerAmp::setPresence(float value, bool immediate) {
    // One clamped position goes to both the tube stage and the speaker filters, so their glides
    // share a target. The stage clamps again, which changes nothing for a value already in range.
    const float knob = corvintKnob(value);
    stage_.setPresence(knob, immediate);
    filterSet_.setPresence(knob, immediate);
}

void CorvintPowerAmp::setResonance(float value, bool immediate) {
    const float knob = corvintKnob(value);
    stage_.setResonance(knob, immediate);
    filterSet_.setResonance(knob, immediate);
}

bool CorvintPowerAmp::filterSetSettled() const {
    for (int c = 0; c < Corvint112SpeakerModel::kControlCount; ++c) {
        const SmoothedValue& value = filterSet_.smoothed(static_cast<Corvint112SpeakerModel::Control>(c));
        SmoothedValue next = value;
        // applied_ starts as NaN, which compares unequal to everything, so the first block takes
        // the per-sample path. The step is tried on a copy to leave the live smoother alone.
        if (value.getCurrent() != applied_[static_cast<std::size_t>(c)] || next.process() != value.getCurrent()) {
            return false;
        }
    }
    return true;
}

void CorvintPowerAmp::process(const float* in, float* out) {
    using Control = Corvint112SpeakerModel::Control;
    float* w = work_.data();
    Corvint112SpeakerModel& set = filterSet_;
    if (filterSetSettled()) {
        // Nothing to redesign: the three filters side by side in vector lanes a sample apart
        // (SVChainLanes.h).
        std::copy(in, in + blockSize_, w);
        processSVChain<3>({&set.s8(), &set.s9(), &set.s10()}, w, blockSize_);
    } else {
        for (int i = 0; i < blockSize_; ++i) {
            std::array<float, Corvint112SpeakerModel::kControlCount> v;
            for (int c = 0; c < Corvint112SpeakerModel::kControlCount; ++c) {
                // Every smoother is stepped once for each sample, whether or not a redesign
                // follows, so all the glides keep time.
                v[static_cast<std::size_t>(c)] = set.smoothed(static_cast<Control>(c)).process();
            }
            // A change in any one value redesigns all three filters. applied_ is stored first so
            // that equal values on the next sample skip the work.
            if (v != applied_) {
                applied_ = v;
                set.s8().setAllParameters(v[Control::S8Gain], v[Control::S8Freq], v[Control::S8Q]);
                set.s9().setAllParameters(v[Control::S9Gain], v[Control::S9Freq], v[Control::S9Q]);
                set.s10().setAllParameters(v[Control::S10Gain], v[Control::S10Freq], v[Control::S10Q]);
            }
            // The filters take ranges, so a single sample is passed as [&x, &x + 1) and worked on
            // in place.
            float x = in[i];
            set.s8().process(&x, &x + 1, &x);
            set.s9().process(&x, &x + 1, &x);
            set.s10().process(&x, &x + 1, &x);
            w[i] = x;
        }
    }
    // Both paths above leave the filtered block in w, so this and the later stages are shared.
    if (speakerImpedanceEnabled_ != 0) {
        set.process(w, w);
    }
    stage_.process(w, w);
    // The first write to out comes here, after in has been read completely, which is what allows
    // the two to be the same buffer.
    supply_.processBlock(w, w + blockSize_, out);
}

void CorvintPowerAmp::processStereo(const float* inL, const float* inR, float* out, float* dst) {
    // The mean has a buffer of its own because process() overwrites work_ while it runs.
    ampblocks::processMean(inL, inR, inputCopy_, out, dst, [this](const float* in, float* o) { process(in, o); });
}

// The sag envelope, the resamplers, the DC blocker and the knob glides are left running: only the
// filters ahead of the tubes and the buffers start again.
void CorvintPowerAmp::reset() {
    // speakerImpedanceEnabled_ and applied_ are left as they are, so the impedance choice survives
    // a reset.
    stage_.reset();
    filterSet_.reset();
    std::fill(work_.begin(), work_.end(), 0.0f);
    std::fill(inputCopy_.begin(), inputCopy_.end(), 0.0f);
}
