/*
 * Runs each channel's tube chain at kFactor times the host rate, then its tone stack at the host
 * rate and, for Blue and Red, a few fixed filters. A TubeStages class owns the chain's filters,
 * curves, gain network and oversampling frame; a Preamp class owns that chain, the tone stack and
 * the buffers, with work_ carrying the signal between the two. Each chain copies its filters into
 * locals, runs whole passes over the oversampled chunk and writes the states back afterwards. A
 * filter added to a chain therefore needs a constructor entry, a local copy, a write-back and a
 * line in reset().
 */
#include "amp/common/CorvintPreamps.h"

#include <algorithm>
#include <cmath>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/CurveBlocks.h"
#include "amp/common/SampleSteps.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/CorvintTables.h"
#include "tables/fitted/CorvintCurves.h"

namespace {

// Ties the design rate of the chain's filters to the frame they run in: at a 48 kHz host they are
// built for 240 kHz. With a differing factor every corner frequency would shift.
constexpr int kFactor = CorvintOversampler::kFactor;

// A fixed stage gain of G dB as 10^(G/20), from the constant G/20 itself (dividing the dB figure at run
// time can land a float away from it).
float tenTo(float exponent) {
    // The argument is dB / 20: +3.75 dB is 3.75 / 20 = 0.1875, which gives a factor of about
    // 1.540.
    return std::pow(10.0f, exponent);
}

// Oversampled samples per part of the pipelined chains: short enough that a chunk fills the pipeline
// for most of its parts, long enough that each curve's part runs mostly in whole vectors.
constexpr int kChainPart = 16;

// A curve's block form (eight values a vector where the machine has AVX2) over a part of the chain, a
// NaN read as 0.
template <int N> auto curvePass(const CubicSpline<N, float>& curve) {
    // The returned function holds a reference to the curve, not a copy, so the curve must outlive
    // it. The local curves in process() do, as they last until the whole chunk is done.
    return [&curve](float* part, int count) { curve.calcBlockWide(part, part, count, true); };
}

} // namespace

// ---- Blue ----

CorvintBlueTubeStages::CorvintBlueTubeStages(int blockSize, float sampleRate)
    : lowShelf105_(-2.7f, 105.0f, 0.56f, kFactor * sampleRate),
      highShelf3200_(-16.0f, 3200.0f, 0.35f, kFactor * sampleRate),
      bell7300_(0.65f, 7300.0f, 0.5f, kFactor * sampleRate), hp7_(7.0f, kFactor * sampleRate, 0.0f),
      highShelf290_(-2.24f, 290.0f, 0.55f, kFactor * sampleRate),
      highShelf10k_(-1.5f, 10000.0f, 0.55f, kFactor * sampleRate), hp275_(275.0f, kFactor * sampleRate, 0.0f),
      lp3100_(3100.0f, kFactor * sampleRate), highShelf5950_(-4.1f, 5950.0f, 0.6f, kFactor * sampleRate),
      hp70_(70.0f, kFactor * sampleRate, 0.0f), stage1_(splineOf(tables::kCorvintInputTriodeCurve)),
      stage2_(splineOf(tables::kCorvintBlueStage2Curve)), stage2Rest_(stage2_.calc(0.0f)),
      stage3_(splineOf(tables::kCorvintBlueStage3Curve)), stage4_(splineOf(tables::kCorvintLastTriodeCurve)),
      gainNetwork_(blockSize, sampleRate), frame_(blockSize) {}

// The chain, the tone stack and both buffers are sized from blockSize_, the validated value, not
// from the raw argument, so they agree on the length of a block.
CorvintBluePreamp::CorvintBluePreamp(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate), chain_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), post1_(1.7f, 2500.0f, 0.35f, sampleRate),
      post4_(-1.1f, 300.0f, 0.7f, sampleRate), post2_(-4.05f, 16716.0f, 0.3f, sampleRate),
      post3_(-0.26f, 228.7f, 1.25f, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      inputCopy_(static_cast<std::size_t>(blockSize_), 0.0f) {
    // Besides clearing histories, this starts the Volume pot from 0.
    reset();
}

// The callback leads into process(), so stereo and mono calls share one set of filter states. Use
// one or the other for a given block; running both would advance the states twice.
void CorvintBluePreamp::processStereo(const float* inL, const float* inR, float* scratch, float* out) {
    ampblocks::processMean(inL, inR, inputCopy_, scratch, out, [this](const float* in, float* o) { process(in, o); });
}

// Signal path: 105 Hz shelf, curve 1, 3200 Hz shelf and 7300 Hz bell, gain network, 290 Hz and 10
// kHz shelves, curve 2, 7 Hz and 275 Hz high passes, curve 3, 3100 Hz low pass, 5950 Hz shelf, 70
// Hz high pass, curve 4. The curves are not linear, so a filter or gain cannot be moved across one
// without changing the sound.
void CorvintBlueTubeStages::process(const float* in, float* out) {
    // The chain a few stages per pass on local copies (SampleSteps.h).
    CubicSpline<35, float> curve1 = stage1_;
    // Unlike the filters, the curves are not written back at the end: nothing carries over from
    // one block to the next through them.
    CubicSpline<21, float> curve2 = stage2_;
    CubicSpline<37, float> curve3 = stage3_;
    CubicSpline<27, float> curve4 = stage4_;
    OnePoleLag hp7 = hp7_, hp275 = hp275_, hp70 = hp70_;
    OnePoleLpf lp3100 = lp3100_;
    SVStep lowShelf105(lowShelf105_), highShelf3200(highShelf3200_), bell7300(bell7300_), highShelf290(highShelf290_),
        highShelf10k(highShelf10k_), highShelf5950(highShelf5950_);
    // gain1, gain2 and gain3 each sit ahead of a later curve, so they set how hard it is driven as
    // well as the level. gainOut follows the last curve and only scales the result.
    const float gain1 = tenTo(0.1875f); // +3.75 dB
    const float gain2 = tenTo(0.1275f); // +2.55 dB
    const float gain3 = tenTo(0.075f); // +1.5 dB
    const float gainOut = tenTo(-0.03f); // -0.6 dB
    // This is curve 2's output for a zero input. Taking it off lets silence reach the 7 Hz high
    // pass as 0; otherwise the filter would answer the constant with a slow decay after a reset.
    const float rest2 = stage2Rest_;
    // c is the frame's work buffer and every stage works on it in place. A 64-sample block gives
    // 320 samples, or 20 parts of kChainPart.
    frame_.around(in, out, [&](float* c, int samples) {
        // The filters between two curves sample by sample, each curve eight values per vector
        // (calcBlock); around the gain network, two stages at a time pipelined in parts
        // (SamplePipeline.h), so one stage's feedback overlaps the other's.
        eachSamplePipelined<kChainPart>(c, samples,
                                        pipelineStage([&](float x) { return lowShelf105(x); }, curvePass(curve1)),
                                        pipelineStage([&](float x) { return bell7300(highShelf3200(x)) * gain1; }));
        // The function passed in receives the network's output after its output scale, so the two
        // shelves run in the same pass. Nested calls read from the inside out: 290 Hz first, then
        // 10 kHz.
        gainNetwork_.process(c, samples, [&](float x) { return highShelf10k(highShelf290(x)); });
        curve2.calcBlockWide(c, c, samples, true);
        eachSamplePipelined<kChainPart>(
            c, samples,
            pipelineStage([&](float x) { return highPassStep(hp275, highPassStep(hp7, (x - rest2) * gain2)); },
                          curvePass(curve3)),
            pipelineStage([&](float x) { return highPassStep(hp70, highShelf5950(lp3100.process(x)) * gain3); },
                          [&](float* part, int count) {
                              // The output gain belongs to this stage's part function, after the
                              // curve, so it scales what the curve gives and not what drives it.
                              curve4.calcBlockWide(part, part, count, true);
                              eachSample(part, part + count, [&](float x) { return x * gainOut; });
                          }));
    });
    // The write-back has to wait until the frame has run the whole chunk. A filter left out here
    // would begin the next block from its old state, with a jump at the block boundary.
    hp7_ = hp7;
    hp275_ = hp275;
    hp70_ = hp70;
    lp3100_ = lp3100;
    lowShelf105.store(lowShelf105_);
    highShelf3200.store(highShelf3200_);
    bell7300.store(bell7300_);
    highShelf290.store(highShelf290_);
    highShelf10k.store(highShelf10k_);
    highShelf5950.store(highShelf5950_);
}

// The input is read in full into the frame before out is first written, so both may be the same
// buffer. The tone stack fills out and the four filters then work on it in place.
void CorvintBluePreamp::process(const float* in, float* out) {
    chain_.process(in, work_.data());
    tonestack_.process(work_.data(), out);
    processSVChain<4>({&post1_, &post2_, &post3_, &post4_}, out, blockSize_);
}

// The gain network's reset clears its section and shelf but leaves the pot smoothers alone, so the
// Gain setting survives.
void CorvintBlueTubeStages::reset() {
    frame_.reset();
    gainNetwork_.reset();
    // The filters are of different types; the casts give the list one element type so that a
    // single loop can reset them all.
    for (SVCore* f : {static_cast<SVCore*>(&lowShelf105_), static_cast<SVCore*>(&highShelf3200_),
                      static_cast<SVCore*>(&bell7300_), static_cast<SVCore*>(&highShelf290_),
                      static_cast<SVCore*>(&highShelf10k_), static_cast<SVCore*>(&highShelf5950_)}) {
        f->reset();
    }
    hp7_.reset();
    hp275_.reset();
    lp3100_.reset();
    hp70_.reset();
}

float CorvintBluePreamp::probe(int index) {
    const float value = tonestack_.probe(index);
    // An index outside probe_ still returns the tone stack's value but stores nothing. Testing for
    // a negative index first keeps it from becoming a huge unsigned one in the cast below.
    if (index >= 0 && index < static_cast<int>(probe_.size())) {
        probe_[static_cast<std::size_t>(index)] = value;
    }
    return value;
}

void CorvintBluePreamp::reset() {
    chain_.reset();
    // Volume drops to 0 here while its target stays, so the sound after a reset glides back in
    // through the smoother instead of starting at full level.
    tonestack_.reset();
    post1_.reset();
    post2_.reset();
    post3_.reset();
    post4_.reset();
    std::fill(work_.begin(), work_.end(), 0.0f);
    std::fill(inputCopy_.begin(), inputCopy_.end(), 0.0f);
}

// ---- Green ----

CorvintGreenTubeStages::CorvintGreenTubeStages(int blockSize, float sampleRate)
    : lowShelf144_(-4.0f, 144.0f, 0.52f, kFactor * sampleRate), bell1100_(0.3f, 1100.0f, 0.707f, kFactor * sampleRate),
      highShelf4000_(-1.33f, 4000.0f, 0.3f, kFactor * sampleRate), bell41_(0.42f, 41.0f, 0.5f, kFactor * sampleRate),
      lp15000_(15000.0f, kFactor * sampleRate), highShelf20kA_(-3.0f, 20000.0f, 0.5f, kFactor * sampleRate),
      hp100_(100.0f, kFactor * sampleRate, 0.0f), lp10000_(10000.0f, kFactor * sampleRate),
      lowShelf30_(-10.9f, 30.0f, 0.6f, kFactor * sampleRate),
      highShelf20kB_(-3.0f, 20000.0f, 0.5f, kFactor * sampleRate), hp70_(70.0f, kFactor * sampleRate, 0.0f),
      hp10_(10.0f, kFactor * sampleRate, 0.0f), stage1_(splineOf(tables::kCorvintGreenStage1Curve)),
      stage2_(splineOf(tables::kCorvintGreenStage2Curve)), stage3_(splineOf(tables::kCorvintGreenStage3Curve)),
      stage4_(splineOf(tables::kCorvintLastTriodeCurve)), gainNetwork_(blockSize, sampleRate), frame_(blockSize) {}

// No filters follow the tone stack in this channel, so its output is the channel's output.
CorvintGreenPreamp::CorvintGreenPreamp(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate), chain_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      inputCopy_(static_cast<std::size_t>(blockSize_), 0.0f) {
    reset();
}

void CorvintGreenPreamp::processStereo(const float* inL, const float* inR, float* scratch, float* out) {
    ampblocks::processMean(inL, inR, inputCopy_, scratch, out, [this](const float* in, float* o) { process(in, o); });
}

// Signal path: the three input filters, curve 1, gain network, 41 Hz bell, 15 kHz low pass, 20 kHz
// shelf A, curve 2, 100 Hz high pass, 10 kHz low pass, 30 Hz shelf, 20 kHz shelf B, curve 3, curve
// 4, 70 Hz and 10 Hz high passes.
void CorvintGreenTubeStages::process(const float* in, float* out) {
    // The chain a few stages per pass on local copies (SampleSteps.h).
    CubicSpline<37, float> curve1 = stage1_;
    CubicSpline<33, float> curve2 = stage2_;
    CubicSpline<41, float> curve3 = stage3_;
    CubicSpline<27, float> curve4 = stage4_;
    OnePoleLpf lp15000 = lp15000_, lp10000 = lp10000_;
    OnePoleLag hp100 = hp100_, hp70 = hp70_, hp10 = hp10_;
    // Shelves A and B share their settings but lie on either side of curve 2, so each needs a
    // state of its own.
    SVStep bell41(bell41_), highShelf20kA(highShelf20kA_), lowShelf30(lowShelf30_), highShelf20kB(highShelf20kB_);
    // The 144 Hz shelf, the 1100 Hz bell and the 4000 Hz shelf in series, side by side in vector
    // lanes a sample apart.
    SVChainLanes<3> input(lowShelf144_, bell1100_, highShelf4000_);
    // Worked through: 1.0188 / 20 = 0.05094, a factor of about 1.124.
    const float gain1 = tenTo(0.05094f); // +1.0188 dB
    const float gain2 = tenTo(0.0475f); // +0.95 dB
    const float gain3 = tenTo(0.05947f); // +1.1894 dB
    frame_.around(in, out, [&](float* c, int samples) {
        float* const end = c + samples;
        // The curves over the chunk eight values per vector (calcBlockWide), the filters between them sample
        // by sample.
        input.process(c, samples);
        // A full pass per stage gives what a sample-by-sample chain would, because no stage feeds
        // an earlier one: each needs only its own past and the finished output of the stage before
        // it.
        curve1.calcBlockWide(c, c, samples, true);
        eachSample(c, end, [&](float x) { return x * gain1; });
        gainNetwork_.process(c, samples, [&](float x) { return highShelf20kA(lp15000.process(bell41(x))); });
        curve2.calcBlockWide(c, c, samples, true);
        eachSample(c, end,
                   [&](float x) { return highShelf20kB(lowShelf30(lp10000.process(highPassStep(hp100, x * gain2)))); });
        curve3.calcBlockWide(c, c, samples, true);
        // Sits between curves 3 and 4 with no filter, so it purely sets the drive into the last
        // curve.
        eachSample(c, end, [&](float x) { return x * gain3; });
        curve4.calcBlockWide(c, c, samples, true);
        // The high passes come after the last curve to remove any constant offset it leaves before
        // the down filter.
        eachSample(c, end, [&](float x) { return highPassStep(hp10, highPassStep(hp70, x)); });
    });
    lp15000_ = lp15000;
    lp10000_ = lp10000;
    hp100_ = hp100;
    hp70_ = hp70;
    hp10_ = hp10;
    // The arguments must keep the order used to build input. Swapping two would hand one filter
    // the state of another.
    input.store(lowShelf144_, bell1100_, highShelf4000_);
    bell41.store(bell41_);
    highShelf20kA.store(highShelf20kA_);
    lowShelf30.store(lowShelf30_);
    highShelf20kB.store(highShelf20kB_);
}

// work_ lies between the two steps, so out is written only by the tone stack, after the chain has
// finished with in.
void CorvintGreenPreamp::process(const float* in, float* out) {
    chain_.process(in, work_.data());
    tonestack_.process(work_.data(), out);
}

// The frame's up and down filters hold history too, so they are cleared with the stages; otherwise
// old signal would leak into the first block.
void CorvintGreenTubeStages::reset() {
    frame_.reset();
    gainNetwork_.reset();
    for (SVCore* f :
         {static_cast<SVCore*>(&lowShelf144_), static_cast<SVCore*>(&bell1100_), static_cast<SVCore*>(&highShelf4000_),
          static_cast<SVCore*>(&bell41_), static_cast<SVCore*>(&highShelf20kA_), static_cast<SVCore*>(&lowShelf30_),
          static_cast<SVCore*>(&highShelf20kB_)}) {
        f->reset();
    }
    lp15000_.reset();
    hp100_.reset();
    lp10000_.reset();
    hp70_.reset();
    hp10_.reset();
}

float CorvintGreenPreamp::probe(int index) {
    const float value = tonestack_.probe(index);
    if (index >= 0 && index < static_cast<int>(probe_.size())) {
        probe_[static_cast<std::size_t>(index)] = value;
    }
    return value;
}

// The buffers keep their size and only their contents are zeroed. As in Blue, the Gain pot keeps
// its position while Volume starts again from 0.
void CorvintGreenPreamp::reset() {
    chain_.reset();
    tonestack_.reset();
    std::fill(work_.begin(), work_.end(), 0.0f);
    std::fill(inputCopy_.begin(), inputCopy_.end(), 0.0f);
}

// ---- Red ----

CorvintRedTubeStages::CorvintRedTubeStages(int blockSize, float sampleRate)
    : lowShelf90_(-2.8f, 90.0f, 0.55f, kFactor * sampleRate), bell458_(0.3f, 458.0f, 0.707f, kFactor * sampleRate),
      highShelf20k_(-4.3f, 20000.0f, 0.2f, kFactor * sampleRate),
      highShelf1500_(-6.0f, 1500.0f, 0.5f, kFactor * sampleRate),
      highShelf17k_(-6.3f, 17000.0f, 0.62f, kFactor * sampleRate), lp2600_(2600.0f, kFactor * sampleRate),
      lowShelf140_(-6.45f, 140.0f, 0.5f, kFactor * sampleRate), bell3169_(1.5f, 3169.0f, 0.6f, kFactor * sampleRate),
      hp85_(85.0f, kFactor * sampleRate, 0.0f), lp17000a_(17000.0f, kFactor * sampleRate),
      lp17000b_(17000.0f, kFactor * sampleRate), lowShelf50_(-7.2f, 50.0f, 0.3f, kFactor * sampleRate),
      hp65_(65.0f, kFactor * sampleRate, 0.0f), lp18600_(18600.0f, kFactor * sampleRate),
      stage1_(splineOf(tables::kCorvintInputTriodeCurve)), stage2_(splineOf(tables::kCorvintRedStage2Curve)),
      stage3_(splineOf(tables::kCorvintRedStage3Curve)), stage4_(splineOf(tables::kCorvintRedStage4Curve)),
      stage5_(splineOf(tables::kCorvintRedStage5Curve)), stage6_(splineOf(tables::kCorvintRedStage6Curve)),
      gainNetwork_(blockSize, sampleRate), frame_(blockSize) {}

CorvintRedPreamp::CorvintRedPreamp(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate), chain_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), post1_(-3.4f, 8000.0f, 0.6f, sampleRate),
      post2_(-0.31f, 8919.1f, 0.442f, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      inputCopy_(static_cast<std::size_t>(blockSize_), 0.0f) {
    // reset() passes over post1_ and post2_, so these two start in the state their constructors
    // leave.
    reset();
}

void CorvintRedPreamp::processStereo(const float* inL, const float* inR, float* scratch, float* out) {
    ampblocks::processMean(inL, inR, inputCopy_, scratch, out, [this](const float* in, float* o) { process(in, o); });
}

// Signal path: two input filters, curve 1, three shelves, gain network, 2600 Hz low pass, 140 Hz
// shelf, curve 2, 3169 Hz bell, 85 Hz high pass, 17 kHz low pass a, curve 3, 17 kHz low pass b, 50
// Hz shelf, 65 Hz high pass, curves 4 and 5, 18.6 kHz low pass, curve 6.
void CorvintRedTubeStages::process(const float* in, float* out) {
    // The chain a few stages per pass on local copies (SampleSteps.h).
    CubicSpline<35, float> curve1 = stage1_;
    // A spline's size is part of its type, so each local has to repeat the size of its member.
    // Stages 2 and 5 can share a declaration because both are 23.
    CubicSpline<23, float> curve2 = stage2_, curve5 = stage5_;
    CubicSpline<21, float> curve3 = stage3_;
    CubicSpline<77, float> curve4 = stage4_;
    CubicSpline<33, float> curve6 = stage6_;
    // lp17000a and lp17000b have the same corner but run before and after curve 3, so one cannot
    // stand in for both.
    OnePoleLpf lp2600 = lp2600_, lp17000a = lp17000a_, lp17000b = lp17000b_, lp18600 = lp18600_;
    OnePoleLag hp85 = hp85_, hp65 = hp65_;
    SVStep lowShelf140(lowShelf140_), bell3169(bell3169_), lowShelf50(lowShelf50_);
    // The 90 Hz shelf and the 458 Hz bell, and the 20 kHz, 1500 Hz and 17 kHz shelves, each in series
    // side by side in vector lanes a sample apart.
    SVChainLanes<2> input(lowShelf90_, bell458_);
    SVChainLanes<3> shelves(highShelf20k_, highShelf1500_, highShelf17k_);
    const float gain2 = tenTo(0.0685f); // +1.37 dB
    const float gain4 = tenTo(0.02f); // +0.4 dB
    // A factor of about 0.274. Coming after curve 6, it lowers the level without easing the drive
    // into any curve.
    const float gainOut = tenTo(-0.5615f); // -11.23 dB
    frame_.around(in, out, [&](float* c, int samples) {
        float* const end = c + samples;
        // The curves over the chunk eight values per vector (calcBlockWide), the filters between them sample
        // by sample.
        input.process(c, samples);
        curve1.calcBlockWide(c, c, samples, true);
        shelves.process(c, samples);
        // gain2 multiplies after both filters and sets the level that reaches curve 2.
        gainNetwork_.process(c, samples, [&](float x) { return lowShelf140(lp2600.process(x)) * gain2; });
        curve2.calcBlockWide(c, c, samples, true);
        eachSample(c, end, [&](float x) { return lp17000a.process(highPassStep(hp85, bell3169(x))); });
        curve3.calcBlockWide(c, c, samples, true);
        eachSample(c, end, [&](float x) { return highPassStep(hp65, lowShelf50(lp17000b.process(x))) * gain4; });
        // Curves 4 and 5 follow each other directly, curve 5 reading curve 4's output. Their order
        // matters, since swapping two nonlinear curves gives another result.
        curve4.calcBlockWide(c, c, samples, true);
        curve5.calcBlockWide(c, c, samples, true);
        eachSample(c, end, [&](float x) { return lp18600.process(x); });
        curve6.calcBlockWide(c, c, samples, true);
        eachSample(c, end, [&](float x) { return x * gainOut; });
    });
    lp2600_ = lp2600;
    lp17000a_ = lp17000a;
    lp17000b_ = lp17000b;
    lp18600_ = lp18600;
    hp85_ = hp85;
    hp65_ = hp65;
    input.store(lowShelf90_, bell458_);
    // Each lane group gives its states back to the filters it was built from, again in the same
    // order.
    shelves.store(highShelf20k_, highShelf1500_, highShelf17k_);
    lowShelf140.store(lowShelf140_);
    bell3169.store(bell3169_);
    lowShelf50.store(lowShelf50_);
}

// post1_ and post2_ run in place on out at the host rate, once the tone stack has written the
// whole block.
void CorvintRedPreamp::process(const float* in, float* out) {
    chain_.process(in, work_.data());
    tonestack_.process(work_.data(), out);
    processSVChain<2>({&post1_, &post2_}, out, blockSize_);
}

void CorvintRedTubeStages::reset() {
    frame_.reset();
    gainNetwork_.reset();
    for (SVCore* f :
         {static_cast<SVCore*>(&lowShelf90_), static_cast<SVCore*>(&bell458_), static_cast<SVCore*>(&highShelf20k_),
          static_cast<SVCore*>(&highShelf1500_), static_cast<SVCore*>(&highShelf17k_),
          static_cast<SVCore*>(&lowShelf140_), static_cast<SVCore*>(&bell3169_), static_cast<SVCore*>(&lowShelf50_)}) {
        f->reset();
    }
    // These four are all OnePoleLpf, so their list needs no casts.
    for (OnePoleLpf* f : {&lp2600_, &lp17000a_, &lp17000b_, &lp18600_}) {
        f->reset();
    }
    hp85_.reset();
    hp65_.reset();
}

float CorvintRedPreamp::probe(int index) {
    const float value = tonestack_.probe(index);
    if (index >= 0 && index < static_cast<int>(probe_.size())) {
        probe_[static_cast<std::size_t>(index)] = value;
    }
    return value;
}

// post1 and post2 are not cleared: the two fixed voicing filters after the tone stack carry their
// states over a reset.
void CorvintRedPreamp::reset() {
    chain_.reset();
    // Clears the tone stack's histories and its 50 Hz shelf, and sets Volume to 0 with its target
    // kept.
    tonestack_.reset();
    std::fill(work_.begin(), work_.end(), 0.0f);
    std::fill(inputCopy_.begin(), inputCopy_.end(), 0.0f);
}
