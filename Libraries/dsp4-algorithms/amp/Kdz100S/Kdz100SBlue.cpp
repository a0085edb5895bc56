/*
 * Runs the Blue channel block by block: the inputs are averaged to mono, pass through the
 * oversampled preamp, tone stack, fixed post-equaliser, driver, power amp and supply, and the
 * result goes to both outputs. Setters mostly move smoother targets, and the next block picks them
 * up. Filter state lives in members between blocks; the inner loops work on local copies, which
 * must be stored back before the method returns. The gain voicing has to be designed for a block
 * before it is run over it.
 */
#include "amp/Kdz100S/Kdz100SBlue.h"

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

constexpr float kVolumeLevel = 2.493128272251309f;

// The order must match kVoicing below: the constructor fills tapers_[i] from kVoicing[i], and
// setGain() looks them up by these names.
enum Voicing { kStageGain, kShelfFreq, kShelfGain, kShelfQ, kHighPassFreq, kBellFreq, kBellGain, kBellQ };
const tables::Kdz100SSchedule* const kVoicing[8] = {
    &tables::kKdz100SBlueStageGain,  &tables::kKdz100SBlueShelfFreq,    &tables::kKdz100SBlueShelfGainDb,
    &tables::kKdz100SBlueShelfQ,     &tables::kKdz100SBlueHighPassFreq, &tables::kKdz100SBlueBellFreq,
    &tables::kKdz100SBlueBellGainDb, &tables::kKdz100SBlueBellQ,
};

// The values are fixed by use elsewhere: the header's setBass() and setMid() index the tapers with
// a plain 0 and 1, and setTreb() with 2.
enum Tone { kBass, kMid, kTreble, kVolume };

} // namespace

// The volume and treble-peak smoothers advance once per block, so they are given the block rate:
// at 48000 Hz and 64 samples, 750 steps a second. A block size of zero or less becomes 0, and the
// division then uses 1.
Kdz100SBlueTonestack::Kdz100SBlueTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0),
      volume_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)), network_(blockSize_, sampleRate),
      treblePeak_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      treblePeakBell_(1.8f, 5100.0f, 0.707f, sampleRate) {
    treblePeakTaper_.init(tables::endpoints(tables::kKdz100SBlueTreblePeakDb));
    tapers_[kBass].init(tables::endpoints(tables::kKdz100SBlueBassTaper));
    tapers_[kMid].init(tables::endpoints(tables::kKdz100SBlueMidTaper));
    tapers_[kTreble].init(tables::endpoints(tables::kKdz100SBlueTrebleTaper));
    tapers_[kVolume].init(tables::endpoints(tables::kKdz100SBlueVolumeTaper));
    // These calls read the tapers, so they must follow the init calls above. Bass, mid, treble and
    // volume start at their positions without a glide.
    setBass(0.15f, true);
    setMid(0.5f, true);
    setTreb(0.5f, true);
    setVolume(0.1f, true);
}

void Kdz100SBlueTonestack::setTreb(float knob, bool immediate) {
    network_.setTreble(tapers_[2].calc(knob), immediate);
    // The immediate flag goes to the network alone, so the peak's gain glides even when the treble
    // position jumps.
    treblePeak_.setTarget(treblePeakTaper_.calc(knob));
}

void Kdz100SBlueTonestack::setVolume(float knob, bool immediate) {
    const float v = tapers_[kVolume].calc(knob);
    volume_.setTarget(v, immediate);
}

void Kdz100SBlueTonestack::process(float* block) {
    network_.process(block);
    // One step per block, so the whole block shares one volume. The product is formed in double
    // and rounded to float once per sample.
    const double v = volume_.process();
    for (int i = 0; i < blockSize_; ++i) {
        block[i] = static_cast<float>(static_cast<double>(block[i]) * v * kVolumeLevel);
    }
    treblePeakGainDb_ = treblePeak_.process();
    treblePeakBell_.setGainDB(treblePeakGainDb_);
}

// The filter settings given here hold until the first setGain(), which replaces them all.
Kdz100SBlueGainVoicing::Kdz100SBlueGainVoicing(int samples, float rate)
    : shelf_(5.2f, 600.0f, 0.4f, rate), highPass_(540.0f, rate, 0.0f), bell_(2.2f, 675.0f, 0.5f, rate),
      buffer_(static_cast<std::size_t>(samples > 0 ? samples : 0), 0.0f) {
    for (int i = 0; i < 8; ++i) {
        tapers_[i].init(tables::endpoints(*kVoicing[i]));
    }
}

void Kdz100SBlueGainVoicing::setGain(float g) {
    // The arguments go gain, frequency, Q, whereas the enum lists frequency before gain; the bell
    // below follows the same pattern.
    shelf_.setAllParameters(tapers_[kShelfGain].calc(g), tapers_[kShelfFreq].calc(g), tapers_[kShelfQ].calc(g));
    highPass_.setFreq(tapers_[kHighPassFreq].calc(g));
    bell_.setAllParameters(tapers_[kBellGain].calc(g), tapers_[kBellFreq].calc(g), tapers_[kBellQ].calc(g));
    stageGain_ = tapers_[kStageGain].calc(g);
}

void Kdz100SBlueGainVoicing::process(float* block, int count) {
    // The shelf and bell in series, side by side in vector lanes a sample apart (SVChainLanes.h), then
    // the high-pass on a local copy.
    SVChainLanes<2> lanes(shelf_, bell_);
    lanes.process(block, count);
    // Hands the filter states back to the members. Without this the next block would resume from
    // stale state and could click at the boundary.
    lanes.store(shelf_, bell_);
    OnePoleLag highPass = highPass_;
    const float gain = stageGain_;
    eachSample(block, block + count, [&](float x) { return highPassStep(highPass, x) * gain; });
    highPass_ = highPass;
}

Kdz100SBlueImpedanceEq::Kdz100SBlueImpedanceEq(int blockSize, float sampleRate)
    : Kdz100SImpedanceEq(blockSize, sampleRate,
                         {{9.8f, 124.0f, 1.5f}, {3.5f, 2000.0f, 0.3f}, {0.45f, 400.0f, 1.0f}, {1.9f, 635.0f, 10.0f}},
                         nullptr) {}

// The three input filters are designed for the base rate because they run before upsampling; the
// other filters run on the tripled block and need oversampledRate_. That member is declared before
// the voicing and the filters, so it is already set when they are built.
Kdz100SBluePreamp::Kdz100SBluePreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledRate_(kFactor * sampleRate),
      voicing_(kFactor * blockSize_, oversampledRate_),
      gain_(oversampledRate_ / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      topCut_(-3.0f, 4500.0f, 0.707f, oversampledRate_), lowCut_(-2.5f, 700.0f, 0.707f, oversampledRate_),
      inputLowShelf_(-3.0f, 90.0f, 0.38f, sampleRate), inputHighShelf_(2.0f, 4100.0f, 0.47f, sampleRate),
      inputBell_(0.5f, 1600.0f, 0.707f, sampleRate), coupling30_(30.0f, oversampledRate_, 0.0f),
      stage2Shelf_(-12.0f, 133.0f, 0.6f, oversampledRate_), coupling80_(80.0f, oversampledRate_, 0.0f),
      stage2TopShelf_(-2.0f, 1800.0f, 0.42f, oversampledRate_), lowPass_(3650.0f, oversampledRate_),
      curve1_(splineOf(tables::kKdz100SBlueCurveP1)), curve2_(splineOf(tables::kKdz100SBlueCurveP2)),
      curve3_(splineOf(tables::kKdz100SBlueCurveP3)), curve4_(splineOf(tables::kKdz100SBlueCurveP4)),
      over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    gain_.setImmediate(0.2f);
}

void Kdz100SBluePreamp::setGain(float value, bool immediate) {
    gain_.setTarget(ampstage::clampTo(value, 0.0f, 1.0f), immediate);
}

// A block of n samples becomes 3n in over_ and returns to n at the end. Until then out serves as
// scratch for the voiced input. Each input sample is read before the same index of out is written,
// so the two may be one buffer.
void Kdz100SBluePreamp::process(const float* in, float* out) {
    const int n = blockSize_;
    float* w = over_.data();
    float* const end = w + kFactor * n;
    {
        SVStep inputLowShelf(inputLowShelf_), inputHighShelf(inputHighShelf_), inputBell(inputBell_);
        for (int i = 0; i < n; ++i) {
            out[i] = inputBell(inputHighShelf(inputLowShelf(in[i])));
        }
        inputLowShelf.store(inputLowShelf_);
        inputHighShelf.store(inputHighShelf_);
        inputBell.store(inputBell_);
    }
    for (int i = 0; i < n; ++i) {
        // Each sample is held three times, a b becoming a a a b b b. This keeps the signal's
        // level, where padding with zeros would cut it to a third.
        w[kFactor * i] = w[kFactor * i + 1] = w[kFactor * i + 2] = out[i];
    }
    const float raw = gain_.process();
    // NaN fails the first comparison and becomes 0, and 1.2 becomes 1, so the schedules are read
    // within 0..1.
    const float g = raw > 0.0f ? (raw < 1.0f ? raw : 1.0f) : 0.0f;
    // Must come before voicing_.process() below, which uses the filters and stage gain designed
    // here for the whole block.
    voicing_.setGain(g);

    // The stages between the cascades, a few per pass on local copies (SampleSteps.h).
    CubicSpline<64, float> curve1 = curve1_, curve2 = curve2_, curve3 = curve3_;
    CubicSpline<72, float> curve4 = curve4_;
    OnePoleLag coupling30 = coupling30_, coupling80 = coupling80_;
    OnePoleLpf lowPass = lowPass_;
    SVStep stage2Shelf(stage2Shelf_), stage2TopShelf(stage2TopShelf_), topCut(topCut_), lowCut(lowCut_);
    // Smooths the steps left by the held samples before the first curve, which would otherwise
    // distort the images along with the signal.
    antiImaging_.process(w, end, w);
    const int samples = static_cast<int>(end - w);
    // The curves over the block four values per vector, the filters between them sample by sample.
    float* const last = w + samples;
    curve1.calcBlock(w, w, samples, true);
    eachSample(w, last, [&](float x) { return x * kStage1Gain; });
    // The gain control acts here, after the first curve and before the second, so it sets how hard
    // the second is driven while the first sees the same level at any position.
    voicing_.process(w, samples);
    eachSample(w, last, [&](float x) { return stage2Shelf(x); });
    curve2.calcBlock(w, w, samples, true);
    // Read the nesting from the inside out: 30 Hz coupling, top shelf, low-pass, then the fixed
    // gain into the third curve.
    eachSample(w, last,
               [&](float x) { return lowPass.process(stage2TopShelf(highPassStep(coupling30, x))) * kStage2Gain; });
    curve3.calcBlock(w, w, samples, true);
    eachSample(w, last, [&](float x) { return lowCut(topCut(highPassStep(coupling80, x))) * 1.2f; });
    curve4.calcBlock(w, w, samples, true);
    // Has to run before the samples are thinned out below, or harmonics above half the base rate
    // would fold back into the audible band.
    antiAliasing_.process(w, end, w);
    // The filters carry their state into the next block, so each local copy is written back. The
    // curve copies are simply dropped.
    coupling30_ = coupling30;
    coupling80_ = coupling80;
    lowPass_ = lowPass;
    stage2Shelf.store(stage2Shelf_);
    stage2TopShelf.store(stage2TopShelf_);
    topCut.store(topCut_);
    lowCut.store(lowCut_);

    for (int i = 0; i < n; ++i) {
        // Keeps samples 0, 3, 6 and so on, which brings the block back to n samples.
        out[i] = w[kFactor * i];
    }
}

Kdz100SBlue::Kdz100SBlue(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), driver_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      supply_(sampleRate), impedanceEq_(blockSize_, sampleRate), postBell210_(-0.75f, 210.0f, 0.707f, sampleRate),
      postShelf1450_(-6.2f, 1450.0f, 0.62f, sampleRate), postShelf1350_(5.5f, 1350.0f, 0.707f, sampleRate),
      postLowShelf1400_(-3.5f, 1400.0f, 0.5f, sampleRate), postHighPass_(50.0f, sampleRate, 0.0f),
      postBell1200_(1.4f, 1200.0f, 0.707f, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Kdz100SBlue::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    for (int i = 0; i < n; ++i) {
        // Equal inputs keep their level, 0.4 and 0.4 giving 0.4, while a signal on one side alone
        // is halved, 0.4 and 0 giving 0.2. The mean is complete in mono_ before any output is
        // written, so outputs may share the input buffers.
        m[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processBlock(m, outL);
    std::copy(outL, outL + n, outR);
}

void Kdz100SBlue::processBlock(const float* in, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    preamp_.process(in, w);
    tonestack_.process(w);
    {
        SVStep shelf1450(postShelf1450_), shelf1350(postShelf1350_), lowShelf1400(postLowShelf1400_),
            bell210(postBell210_), bell1200(postBell1200_);
        OnePoleLag highPass = postHighPass_;
        // The two high shelves nearly cancel well above their corners, -6.2 dB and +5.5 dB leaving
        // -0.7 dB, so their combined effect lies mostly around 1.4 kHz. Changing one alone would
        // shift the whole treble.
        eachSample(w, w + n, [&](float x) { return lowShelf1400(shelf1350(shelf1450(x))); });
        eachSample(w, w + n, [&](float x) { return bell1200(highPassStep(highPass, bell210(x))); });
        shelf1450.store(postShelf1450_);
        shelf1350.store(postShelf1350_);
        lowShelf1400.store(postLowShelf1400_);
        bell210.store(postBell210_);
        bell1200.store(postBell1200_);
        postHighPass_ = highPass;
    }
    // The post-equaliser must be finished by now: it shapes the signal that drives the power
    // stages, so moving it after them would change their distortion as well as the tone.
    driver_.process(w);
    powerAmp_.process(w);
    for (int i = 0; i < n; ++i) {
        // The supply is stepped once for each sample, in order, and sees the power amp's level
        // before the output scale is applied.
        w[i] = supply_.process(w[i]) * kOutputLevel;
    }
    speakerImpedanceAndPolarity(impedanceEq_, speakerImpedanceEnable_, w, out, n);
}
