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
    : rangeNames(tables::kCryBabyQ535FreqRangeNames.begin(), tables::kCryBabyQ535FreqRangeNames.end()),
      inductorNames(tables::kCryBabyQ535InductorNames.begin(), tables::kCryBabyQ535InductorNames.end()),
      blockSize(blockSize), sampleRate(sampleRate), input(framesOf(blockSize)), output(framesOf(blockSize)),
      oversampledSize(kOversampling * std::max(blockSize, 0)),
      oversampler(blockSize, kOversampling, kOversamplingOrder), oversampled(framesOf(oversampledSize)),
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
    for (std::size_t i = 0; i < rangeNames.size(); ++i) {
        rangeMap[rangeNames[i]] = static_cast<std::int32_t>(i);
    }
    for (std::size_t i = 0; i < inductorNames.size(); ++i) {
        inductorMap[inductorNames[i]] = static_cast<std::int32_t>(i);
    }
}

void CryBaby::setPosition(float newPosition, bool immediate) {
    // A NaN passes the clamp (every comparison with it is false) and would reach the six smoothed
    // quantities, leaving the filters' states NaN for good: it is taken as the heel, 0.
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
        // The corners are fixed; the rest is read for the inductor and range at both ends of the Q
        // knob and blended by it (q as held, 0 before the knob is first set). The indices come from
        // the name maps, 0..4; an inductor with no table keeps the other values, and the blend reads
        // a range outside 0..4 as 0.
        if (inductorIndex < 0 || inductorIndex > 4) {
            voicing.hpFreqHzHeel = tables::kCryBabyQ535HpFreqHzHeel;
            voicing.hpFreqHzToe = tables::kCryBabyQ535HpFreqHzToe;
        } else {
            voicing = tables::cryBabyQ535Blend(inductorIndex, rangeIndex, q);
        }
        break;
    default:
        break;
    }
    updateSweep(false);
}

void CryBaby::updateSweep(bool immediate) {
    // The sweep follows the shared "t30" taper as every other unit hears it: its base 5.44445 in
    // single precision gives 0.29999985 at half travel, so the GCB95's half-travel centre is
    // 1069.01123 Hz rather than the 1069.0115 Hz of an exact 0.3. Kept so that the taper stays one
    // curve for all its users.
    const float t = positionTaper.calc(position);
    const auto place = [t, immediate](SmoothedValue& smoother, float heel, float toe) {
        const float value = (toe - heel) * t + heel;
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
    // The shelf records the call and then its coefficients, once a block.
    tilt.setAllParameters(dcDb, piDb, centre);
    lowCut.setFreq(cornerHz);
    // A core built with no samples a block (or a negative count) has empty buffers and oversampler:
    // the block only steps the smoothers and retunes.
    if (blockSize <= 0) {
        return;
    }
    const std::size_t n = framesOf(blockSize);
    // Per sample: the peak filter's direct-form step written out on its coefficients and state,
    // summing its taps newest first (b0 w + b1 s1 + b2 s2, where the shared section sums them
    // oldest first), the tilt, the low cut (the input less its lag), and the envelope bias.
    float coefficients[BiQuad::kNumCoefficients];
    peak.getCoefficients(coefficients); // a1, a2, b2, b1, b0
    const float a1 = coefficients[0];
    const float a2 = coefficients[1];
    const float b2 = coefficients[2];
    const float b1 = coefficients[3];
    const float b0 = coefficients[4];
    float s1 = 0.0f;
    float s2 = 0.0f;
    peak.getState(s1, s2);
    for (std::size_t i = 0; i < n; ++i) {
        const float w = in[i] - a1 * s1 - a2 * s2;
        const float peaked = b0 * w + b1 * s1 + b2 * s2;
        s2 = s1;
        s1 = w;
        const float tilted = tilt.process(peaked);
        const float h = tilted - lowCut.process(tilted);
        out[i] = h + kEnvelopeBias * envelope.process(std::fabs(h));
    }
    peak.setState(s1, s2);
    float* const work = oversampled.data();
    oversampler.getUpsampler().upsample(out, work, blockSize, kOversampling);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 9.8 % more instructions a block (108,500 against 98,700 at 512 samples, callgrind), so the
    // shared pass stays.
    oversampler.filterAround(work, oversampledSize,
                             [&](float* chunk, int samples) { transferCurve.processBlock(chunk, chunk, samples); });
    oversampler.getDownsampler().downsample(work, out, blockSize, kOversampling);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] *= kOutputGain;
    }
}
