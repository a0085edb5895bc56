/*
 * Turns one stereo block into a single inverted amp signal written to both outputs. The chain
 * works in place on one mono buffer; preamp and power amp each raise the rate fourfold just around
 * their nonlinear curves and return to the base rate before handing on. One volume value steers
 * both the preamp's gain and the EQ between the two stages, so level and tone move together.
 * Filter, tube and smoother states carry over between blocks, so blocks must run in order, once
 * each.
 */
#include "amp/BVWrennet57/BVWrennet57.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "common/WidenedSpline.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "tables/BVWrennet57Tables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/BVWrennet57Curves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kTriode2Lo = -12.731591842591577;
constexpr double kTriode2Hi = 12.576450506139436;

using ampstage::blockRate;
using ampstage::taperOf;
using ampstage::validBlock;

// Shared by both stages: a 64-sample block becomes 256 oversampled samples. Whatever runs on those
// must be built with kOversampling * sampleRate, or its frequencies and times would be off by a
// factor of four.
constexpr int kOversampling = BVWrennet57Preamp::kOversampling;
constexpr int kResamplerOrder = 10;

} // namespace

// blockSize_ is declared first, so it is initialised first and the buffers and filters below read
// the validated size; keep that declaration order.
BVWrennet57Preamp::BVWrennet57Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), resampler_(blockSize_, kOversampling, kResamplerOrder),
      base_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      inputShelf_(-1.5f, 13000.0f, 1.7f, sampleRate), coupling1_(14.1f, sampleRate, blockSize_),
      interstagePeak_(4.3f, 64.0f, 0.48f, kOversampling * sampleRate),
      coupling2_(15.0f, kOversampling * sampleRate, kOversampling * blockSize_),
      triode1_(widened_spline::splineOf<100, tables::kBVWrennet57Triode1Curve>()), triode2_(widened_spline::splineOf<250, tables::kBVWrennet57Triode2Curve>(kTriode2Lo, kTriode2Hi)), volume_(kOversampling * sampleRate),
      volumeTaper_(taperOf(tables::kBVWrennet57VolumeTaper)), outputHighPass_(5.0f, sampleRate, blockSize_) {
    // Starts at mid-travel with no glide, even if setVolume is never called.
    volume_.setImmediate(volumeTaper_.calc(0.5f));
}

void BVWrennet57Preamp::process(float* block) {
    const int n = blockSize_;
    float* b = base_.data();
    float* u = oversampled_.data();
    float* uEnd = u + oversampled_.size();
    // The input is only read here; block is not written until the last high-pass, and everything
    // between lives in the two member buffers.
    inputShelf_.process(block, block + n, b);
    coupling1_.processBlock(b, b);
    resampler_.getUpsampler().upsample(b, u, n, kOversampling);
    // Between the resampling filters, each over the whole block: the triodes, the volume's glide,
    // the peak and the coupling, all in one pass (the peak on a local copy of its state).
    resampler_.getUpFilter()->process(u, uEnd, u);
    const int samples = static_cast<int>(uEnd - u);
    BiQuadDouble::Step peak(interstagePeak_);
    const auto between = [&](float x) { return coupling2_.process(peak(x)); };
    // The lambda takes the first triode's output and returns the second one's input. Each
    // volume_.process() call advances the glide by one step, so it has to run once per oversampled
    // sample.
    double_curve::spanAround(triode1_, triode2_, u, samples,
                             [&](float shaped) { return between(shaped * volume_.process()); });
    // Without this write-back the next block would resume from the state this block began with,
    // giving a jump at the boundary.
    peak.store(interstagePeak_);
    // Must precede the downsampling: at 48 kHz the third harmonic of 11 kHz lies at 33 kHz and
    // would otherwise fold down to 15 kHz.
    resampler_.getDownFilter()->process(u, uEnd, u);
    resampler_.getDownsampler().downsample(u, b, n, kOversampling);
    outputHighPass_.processBlock(b, block);
}

void BVWrennet57Preamp::setVolume(float volume, bool immediate) {
    // The glide runs on the taper's output, not on the knob position. The range is not checked
    // here; BVWrennet57::setVolume clamps first.
    volume_.setTarget(volumeTaper_.calc(volume), immediate);
}

// The tube's shift has a threshold of 14, a 4 ms attack and a 10 ms release, counted at the
// oversampled rate.
BVWrennet57PowerAmp::BVWrennet57PowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), resampler_(blockSize_, kOversampling, kResamplerOrder),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      inputPeak_(-1.2f, 200.0f, 0.5f, sampleRate), highPass_(0.0f, 35.0f, 0.3f, sampleRate),
      tube_(CurveStageSettings(14.0f, 0.004f, 0.01f, 0.0f, kOversampling * sampleRate, 0.0f, 0.0f),
            widened_spline::splineOf<75, tables::kBVWrennet57PowerTubeCurve>(), kOversampling, blockSize_),
      outputHighPass_(5.0f, sampleRate, blockSize_) {}

void BVWrennet57PowerAmp::process(float* block) {
    const int n = blockSize_;
    float* u = oversampled_.data();
    float* uEnd = u + oversampled_.size();
    inputPeak_.process(block, block + n, block);
    for (int i = 0; i < n; ++i) {
        block[i] *= 1.0839269f; // +0.7 dB
    }
    resampler_.getUpsampler().upsample(block, u, n, kOversampling);
    resampler_.getUpFilter()->process(u, uEnd, u);
    const int samples = static_cast<int>(uEnd - u);
    tube_.processBiasedPairs(u, u + samples, u);
    resampler_.getDownFilter()->process(u, uEnd, u);
    resampler_.getDownsampler().downsample(u, block, n, kOversampling);
    // Both high-passes follow the tube, so an offset left by its shift is reduced before the
    // supply compressor sees the signal.
    highPass_.process(block, block + n, block);
    outputHighPass_.processBlock(block, block);
}

// tapers_ and values_ share one index, and process assigns the six results by position; reordering
// the tapers would send a gain to a Q or a frequency.
BVWrennet57VolumeEq::BVWrennet57VolumeEq(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), lowShelf_(-4.3f, 90.0f, 2.0f, sampleRate),
      lowPeak_(0.7f, 250.0f, 0.7f, sampleRate), tapers_{taperOf(tables::kBVWrennet57ShelfGainTaper),
                                                        taperOf(tables::kBVWrennet57ShelfQTaper),
                                                        taperOf(tables::kBVWrennet57Peak12kGainTaper),
                                                        taperOf(tables::kBVWrennet57Peak12kQTaper),
                                                        taperOf(tables::kBVWrennet57Peak5kGainTaper),
                                                        taperOf(tables::kBVWrennet57Peak5kFreqTaper)},
      highShelf_(0.0f, 16000.0f, 3.0f, sampleRate), peak12k_(-1.5f, 12000.0f, 0.7f, sampleRate),
      peak5k_(-0.5f, 5000.0f, 0.7f, sampleRate), values_{SmoothedValue(blockRate(sampleRate, blockSize)),
                                                         SmoothedValue(blockRate(sampleRate, blockSize)),
                                                         SmoothedValue(blockRate(sampleRate, blockSize)),
                                                         SmoothedValue(blockRate(sampleRate, blockSize)),
                                                         SmoothedValue(blockRate(sampleRate, blockSize)),
                                                         SmoothedValue(blockRate(sampleRate, blockSize))} {}

void BVWrennet57VolumeEq::setVolume(float volume, bool immediate) {
    for (int k = 0; k < 6; ++k) {
        values_[k].setTarget(tapers_[k].calc(volume), immediate);
    }
}

void BVWrennet57VolumeEq::process(float* block) {
    float v[6];
    for (int k = 0; k < 6; ++k) {
        // One step per block, 750 a second for 64 samples at 48 kHz; the sections must receive
        // these values before the chain runs.
        v[k] = values_[k].process();
    }
    highShelf_.setGain(v[0]);
    highShelf_.setQ(v[1]);
    peak12k_.setGain(v[2]);
    peak12k_.setQ(v[3]);
    peak5k_.setGain(v[4]);
    peak5k_.setFreq(v[5]);
    BiQuadDouble* const sections[5] = {&lowShelf_, &lowPeak_, &highShelf_, &peak12k_, &peak5k_};
    processDoubleChain(sections, block, blockSize_);
}

BVWrennet57::BVWrennet57(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      powerSupply_(blockSize_, sampleRate, 0.01f, 0.04f, 13.16185f, 2.65f, 2.8389f), volumeEq_(blockSize_, sampleRate) {
    preamp_.setVolume(0.5f, true);
    // The EQ's constructor sets no volume targets, so this call gives it a settled starting
    // position.
    volumeEq_.setVolume(0.5f, true);
}

void BVWrennet57::setVolume(float volume, bool immediate) {
    // A NaN names no position: the volume keeps its last setting rather than being read as 0 by the
    // clamp below and cutting the amp off.
    if (std::isnan(volume)) {
        return;
    }
    // 1.3 and +infinity become 1, -0.2 and -infinity become 0.
    const float v = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
    preamp_.setVolume(v, immediate);
    volumeEq_.setVolume(v, immediate);
}

void BVWrennet57::processMono(float* block) {
    preamp_.process(block);
    // Sits ahead of the power amp, so its volume-dependent gains also change how hard the tube is
    // driven.
    volumeEq_.process(block);
    powerAmp_.process(block);
    powerSupply_.process(block);
}

void BVWrennet57::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        // The whole input is summed before any output is written, so outputs may share the input
        // buffers.
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(w);
    for (int i = 0; i < blockSize_; ++i) {
        const float y = -w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}
