/*
 * Runs a push-pull power stage one block at a time. The input is upsampled into u_, scaled by the
 * master gain and mirrored with opposite sign into v_; each side then passes two tube stages in
 * place, and half the difference is decimated and high-passed. The setters change the master
 * smoother's target and the bias of c_ and d_, which the next process() picks up.
 */
#include "amp/Ac30Tb/Ac30TbPowAmp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/TubeStageRows.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/fitted/Ac30TbStagesCurves.h"

namespace {

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

PowerAmpStage powerRecord(float a, float b, float gain, float sampleRate, int blockSize) {
    return record(70.0f, Ac30TbPowAmp::kOversampling, a, b, 0.7f, gain, false, sampleRate, blockSize, -14.0f, -6.5f);
}

} // namespace

// The master smoother steps once per block, so its rate is sampleRate / blockSize: 48000 Hz in
// blocks of 32 gives 1500 Hz. The max avoids a division by zero.
Ac30TbPowAmp::Ac30TbPowAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize), outputHpf_(70.0f, sampleRate, 0.0f),
      a_(resting<TubeStage>(powerRecord(20.0f, -1.24797f, 4.216965f, sampleRate, blockSize),
                            fitted(tables::kAc30TbPhaseInverterACurve), kOversampling * blockSize)),
      b_(resting<TubeStage>(powerRecord(20.0f, -1.23732f, 4.216965f, sampleRate, blockSize),
                            fitted(tables::kAc30TbPhaseInverterBCurve), kOversampling * blockSize)),
      c_(resting<TubeStage>(powerRecord(40.0f, -10.39f, 1.592209f, sampleRate, blockSize),
                            fitted(tables::kAc30TbPowerTubeCCurve), kOversampling * blockSize)),
      d_(resting<TubeStage>(powerRecord(40.0f, -10.698f, 1.592209f, sampleRate, blockSize),
                            fitted(tables::kAc30TbPowerTubeDCurve), kOversampling * blockSize)),
      masterVolume_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      masterTaper_("t30"), u_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      v_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {}

float Ac30TbPowAmp::processSample(float x) {
    VLX_LOG_ERROR("Sample-by-sample calc not implemented currently.");
    return x;
}

void Ac30TbPowAmp::process(const float* in, float* out) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* u = u_.data();
    float* v = v_.data();
    const float m = masterVolume_.process();
    Upsampler().upsample(in, u, n, kOversampling);
    for (int i = 0; i < count; ++i) {
        u[i] *= m;
        // Negated after the scaling, so one master value drives both sides equally.
        v[i] = -u[i];
    }
    a_.process(u, u + count, u);
    // Every place in the chain has its own filter object, because the filter carries state between
    // blocks.
    antiAlias_[0].process(u, u + count, u);
    b_.process(v, v + count, v);
    antiAlias_[1].process(v, v + count, v);
    c_.process(u, u + count, u);
    antiAlias_[2].process(u, u + count, u);
    d_.process(v, v + count, v);
    antiAlias_[3].process(v, v + count, v);
    for (int i = 0; i < count; ++i) {
        // The sides are in opposite phase, so the difference keeps the signal and cancels what
        // they share: v = 0.5 and u = -0.3 give 0.4, a shared offset of 0.1.
        u[i] = (v[i] - u[i]) * 0.5f;
    }
    Downsampler().downsample(u, out, n, kOversampling);
    outputHpf_.processHighPass(out, out + n, out);
}

void Ac30TbPowAmp::setMasterVolume(float value, bool immediate) {
    const float g = masterTaper_.calc(value);
    // A NaN position, or one so far above 1 that the exponential taper overflows, would stay in the
    // master smoother for good and silence every later block: the last setting stays.
    if (!std::isfinite(g)) {
        return;
    }
    masterVolume_.setTarget(g, immediate);
}

void Ac30TbPowAmp::setBias(float knob) {
    tubestagerows::setBiasKnob(c_.params(), knob);
    tubestagerows::setBiasKnob(d_.params(), knob);
}

void Ac30TbPowAmp::reset() {
    outputHpf_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    // Ends a glide in progress, so the next block starts at the set volume.
    masterVolume_.setImmediate(masterVolume_.getTarget());
}
