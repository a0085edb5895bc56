#include "filter/CryBaby/CryBaby.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"
#include "tables/fitted/CryBabyCurves.h"

namespace {

using filtercontrols::blockRateSmoother;
constexpr float kSmoothingSec = 0.02f;
constexpr int kOversampling = 2;
constexpr int kOversamplingOrder = 8;
constexpr float kEnvelopeBias = 0.01f;
constexpr float kOutputGain = -0.5f;

std::size_t framesOf(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

} // namespace

CryBaby::CryBaby(int blockSize, float sampleRate, int model)
    : blockSize(blockSize), sampleRate(sampleRate), input(framesOf(blockSize)), output(framesOf(blockSize)),
      oversampler(blockSize, kOversampling, kOversamplingOrder), oversampled(framesOf(kOversampling * blockSize)),
      centreHz(blockRateSmoother(tables::kCryBabyGCB95Voicing.freqHzHeel, kSmoothingSec, blockSize, sampleRate)),
      peakQ(blockRateSmoother(tables::kCryBabyGCB95Voicing.peakQHeel, kSmoothingSec, blockSize, sampleRate)),
      peakAmplitude(blockRateSmoother(tables::kCryBabyGCB95Voicing.peakAHeel, kSmoothingSec, blockSize, sampleRate)),
      gainDcDb(blockRateSmoother(tables::kCryBabyGCB95Voicing.gainDcDbHeel, kSmoothingSec, blockSize, sampleRate)),
      highPassHz(blockRateSmoother(tables::kCryBabyGCB95Voicing.hpFreqHzHeel, kSmoothingSec, blockSize, sampleRate)),
      gainPiDb(blockRateSmoother(tables::kCryBabyGCB95Voicing.gainPiDbHeel, kSmoothingSec, blockSize, sampleRate)),
      model(model), voicing(tables::kCryBabyGCB95Voicing), positionTaper("t30"),
      peak(0.0f, tables::kCryBabyGCB95Voicing.freqHzHeel, tables::kCryBabyGCB95Voicing.peakQHeel, sampleRate),
      tilt(blockSize, sampleRate, tables::kCryBabyGCB95Voicing.gainDcDbHeel, 0.0f,
           tables::kCryBabyGCB95Voicing.freqHzHeel),
      lowCut(tables::kCryBabyGCB95Voicing.hpFreqHzHeel, sampleRate, 0.0f), envelope(0.01f, 0.01f, sampleRate),
      transferCurve(tables::kCryBabyTransferCurve.rows, tables::kCryBabyTransferCurve.scale,
                    tables::kCryBabyTransferCurve.lo, tables::kCryBabyTransferCurve.hi) {
    updateVoicing();
}

void CryBaby::setPosition(float newPosition, bool immediate) {
    position = std::clamp(std::isnan(newPosition) ? 0.0f : newPosition, 0.0f, 1.0f);
    updateSweep(immediate);
}

void CryBaby::setModel(int newModel) {
    model = newModel;
    updateVoicing();
}

void CryBaby::updateVoicing() {
    switch (model) {
    case 0:
        voicing = tables::kCryBabyGCB95Voicing;
        break;
    case 1:
        voicing = tables::kCryBabyV847Voicing;
        break;
    case 2:
        voicing = tables::cryBabyQ535Voicing(inductorIndex, rangeIndex, q);
        break;
    default:
        break;
    }
    updateSweep(false);
}

void CryBaby::updateSweep(bool immediate) {
    const float t = positionTaper.calc(position);
    const auto place = [t, immediate](SmoothedValue& smoother, float heel, float toe) {
        const float value = heel + (toe - heel) * t;
        smoother.setTarget(value, immediate);
    };
    place(centreHz, voicing.freqHzHeel, voicing.freqHzToe);
    place(peakQ, voicing.peakQHeel, voicing.peakQToe);
    place(peakAmplitude, voicing.peakAHeel, voicing.peakAToe);
    place(gainDcDb, voicing.gainDcDbHeel, voicing.gainDcDbToe);
    place(highPassHz, voicing.hpFreqHzHeel, voicing.hpFreqHzToe);
    place(gainPiDb, voicing.gainPiDbHeel, voicing.gainPiDbToe);
}

void CryBaby::process(const float* in, float* out) {
    const float centre = centreHz.process();
    const float resonance = peakQ.process();
    const float amplitude = peakAmplitude.process();
    const float dcDb = gainDcDb.process();
    const float cornerHz = highPassHz.process();
    const float piDb = gainPiDb.process();
    peak.setAllParameters(amplitude, centre, resonance);
    tilt.retune(dcDb, piDb, centre);
    lowCut.setFreq(cornerHz);
    if (blockSize <= 0) {
        return;
    }
    const std::size_t n = framesOf(blockSize);
    peak.process(in, in + n, out);
    tilt.processBlock(out);
    lowCut.processHighPass(out, out + n, out);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] += kEnvelopeBias * envelope.process(std::fabs(out[i]));
    }
    float* const work = oversampled.data();
    const int oversampledSize = kOversampling * blockSize;
    oversampler.getUpsampler().upsample(out, work, blockSize, kOversampling);
    oversampler.filterAround(work, oversampledSize,
                             [&](float* chunk, int samples) { transferCurve.processBlock(chunk, chunk, samples); });
    oversampler.getDownsampler().downsample(work, out, blockSize, kOversampling);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] *= kOutputGain;
    }
}
