/*
 * Holds the amp's preamp, tone stack, power amp and output equaliser, which the amp runs one after
 * another on the same block. Setters turn knobs into smoother targets through twelve-point tapers;
 * the process calls step those smoothers, update the filters that follow them and run the samples.
 * The preamp owns the gain network and begins its block once, then feeds it spans. Three triode
 * curves run at five times the base rate and the fourth at twice, the power tube's at five times.
 * Many filter states are worked on in local copies and written back at the end of a call.
 */
#include "amp/SLO100/SLO100Stages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "amp/SLO100/SLO100Knobs.h"
#include "amp/common/SampleSteps.h"
#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/fitted/SLO100Curves.h"

namespace {

using ampstage::clampTo;
using ampstage::taperOf;
using ampstage::validBlock;
using slo100::setAll;
using slo100::smoothersAt;
using slo100::Taper12;
using slo100::tapersOf;

// Both networks' coefficients were worked out with each expansion integer applied before its power
// of K, then every one divided by the constant term of the denominator; their step sums the
// feed-forward products first (its division by the a0 left at 1 rounds nothing).
void design(CircuitSection<3>& section, const CircuitSection<3>::Analog& h) {
    section.setAnalog<TermProduct::IntegerFirst, LeadingA0::DividedThrough>(h.n, h.d);
}

double step(CircuitSection<3>& section, double x) {
    return section.processSample<SumOrder::NumeratorFirst>(x);
}

// Rows 0 to 2 are the pot position, output level and capacitance, stepped per sample. Rows 3 to 8
// are the low shelf's gain, the high shelf's gain and third setting, and the bell's three
// settings, stepped per block. setGain and beginBlock index by this order, so a row moved here has
// to move there too.
const std::array<Taper12, 9> kGainNetworkTapers{{
    {0.000075f, 0.002f, 0.0089f, 0.0162f, 0.041f, 0.065f, 0.101f, 0.1565f, 0.272f, 0.512f, 0.87f, 0.98f},
    {1.0f, 0.5641f, 0.6097f, 0.6938f, 0.6381f, 0.6496f, 0.5934f, 0.6111f, 0.6146f, 0.6548f, 0.7693f, 0.8562f},
    {2.15e-9f, 2.15e-9f, 2.15e-9f, 2.15e-9f, 2.15e-9f, 2.15e-9f, 2.15e-9f, 2.65e-9f, 3.5e-9f, 3.85e-9f, 2.6e-9f,
     2.6e-9f},
    {-4.0f, -4.0f, -4.0f, -4.0f, -6.0f, -4.3f, -4.3f, -5.0f, -6.0f, -4.7f, -1.5f, -1.5f},
    {20.5f, 20.5f, 20.5f, 20.5f, 19.2f, 17.2f, 15.2f, 12.4f, 10.65f, 8.0f, 5.0f, 5.0f},
    {0.38f, 0.38f, 0.38f, 0.38f, 0.38f, 0.35f, 0.31f, 0.31f, 0.31f, 0.31f, 0.31f, 0.31f},
    {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 1.2f, 1.2f, 1.8f, 0.7f, 0.0f},
    {600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 700.0f, 700.0f},
    {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.5f, 0.5f},
}};

// The bright shelf's gain, frequency and third setting. They are read in process at the smoothed
// knob, whereas the other tables are read in the setters and their results smoothed.
const std::array<Taper12, 3> kBrightTapers{{
    {-14.7f, -14.7f, -14.7f, -14.7f, -14.7f, -13.3f, -12.3f, -11.0f, -9.5f, -8.6f, -8.2f, -8.0f},
    {12200.0f, 12200.0f, 12150.0f, 11850.0f, 11650.0f, 11200.0f, 11000.0f, 11000.0f, 11000.0f, 11000.0f, 11000.0f,
     11000.0f},
    {0.39f, 0.39f, 0.39f, 0.39f, 0.39f, 0.37f, 0.35f, 0.34f, 0.33f, 0.35f, 0.37f, 0.37f},
}};

// Bass, middle, treble and volume, then the dip's gain in dB, which follows the treble knob. The
// first four rows stay strictly between 0 and 1.
const std::array<Taper12, 5> kTonestackTapers{{
    {0.0001f, 0.0027f, 0.0112f, 0.0244f, 0.0403f, 0.0741f, 0.1209f, 0.2417f, 0.4375f, 0.705f, 0.9137f, 0.9999f},
    {0.0001f, 0.0214f, 0.1125f, 0.2145f, 0.3116f, 0.3893f, 0.4759f, 0.6079f, 0.7297f, 0.8466f, 0.9494f, 0.9996f},
    {0.0001f, 0.04f, 0.14f, 0.277f, 0.375f, 0.5099f, 0.6053f, 0.7118f, 0.806f, 0.9018f, 0.9692f, 0.9999f},
    {0.0001f, 0.001f, 0.0082f, 0.0183f, 0.0296f, 0.0612f, 0.1101f, 0.2161f, 0.369f, 0.6182f, 0.865f, 0.9999f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.6f, -0.6f, -0.6f, -0.6f, -0.7f, -0.7f, -0.7f},
}};

// Presence (eight), then depth (four).
const std::array<Taper12, 12> kOutputTapers{{
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.29f, 0.41f, 0.41f, 1.5f, 1.0f, 8.5f},
    {3200.0f, 3200.0f, 3200.0f, 3200.0f, 3200.0f, 3200.0f, 3200.0f, 3500.0f, 3500.0f, 3500.0f, 3500.0f, 13000.0f},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.9f, 0.23f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f},
    {167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f, 167.0f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -0.45f, 1.8f, -1.0f},
    {9800.0f, 9800.0f, 9800.0f, 9800.0f, 9800.0f, 9800.0f, 9800.0f, 9800.0f, 9800.0f, 600.0f, 2000.0f, 600.0f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.45f, 0.6f, 0.45f},
    {0.0f, 0.3f, 0.7f, 1.3f, 1.95f, 3.35f, 4.3f, 6.8f, 7.55f, 8.55f, 8.55f, 8.7f},
    {131.0f, 131.0f, 131.0f, 131.0f, 131.0f, 131.0f, 131.0f, 131.0f, 131.0f, 129.0f, 129.0f, 129.0f},
    {2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.8f, 2.8f, 2.8f},
    {0.0f, 0.0f, 0.0f, 0.0f, -0.2f, -0.6f, -0.6f, -0.7f, -0.8f, -0.9f, -0.9f, -0.95f},
}};

// The triodes' settings records at the rate each stage runs at; no routine here reads them (with
// attack and release times of 0 the rate changes nothing in them either).
CurveStageSettings triodeSettings(float rate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f, rate, 1.0f, 1.0f);
}

template <int N> CubicSpline<N, float> floatCurve(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

template <int N>
CurveStage<CubicSpline<N, float>> triodeStage(const tables::FittedSpline<N>& curve, float rate, int blockSize) {
    return CurveStage<CubicSpline<N, float>>(triodeSettings(rate), floatCurve(curve), 5, blockSize);
}

} // namespace

// Rate and block size are those of the oversampled signal: the preamp passes both multiplied by 5,
// so their quotient is still the number of base blocks per second.
SLO100GainNetwork::SLO100GainNetwork(int blockSize, float rate)
    : blockSize_(validBlock(blockSize)), perSample_(smoothersAt<3>(rate)),
      perBlock_(smoothersAt<6>(ampstage::blockRate(rate, blockSize_))), tapers_(tapersOf(kGainNetworkTapers)),
      lowShelf_(0.0f, 55.0f, 0.5f, rate), highShelf_(20.5f, 15000.0f, 0.38f, rate), bell_(1.0f, 600.0f, 1.0f, rate),
      fixedBell_(-1.25f, 15000.0f, 1.3f, rate), section_(rate) {}

void SLO100GainNetwork::setGain(float knob, bool init) {
    const float k = unitPosition(knob);
    for (std::size_t i = 0; i < 3; ++i) {
        perSample_[i].setTarget(tapers_[i].calc(k), init);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        perBlock_[i].setTarget(tapers_[i + 3].calc(k), init);
    }
}

// Analog coefficients of the gain pot's circuit, constant term first, numerator then denominator.
// The zero numerator constant blocks DC. The other numerator terms all carry both pf and cf, so a
// position of 0 would pass nothing; the taper's lowest value, 0.000075, keeps it just above. a0 is
// at least 474600 for positions from 0 up, so dividing through by it is defined.
CircuitSection<3>::Analog SLO100GainNetwork::network(float pf, float cf) {
    const double p = pf;
    // Squared in float and then widened: p * p in double would keep more bits and could change the
    // coefficients slightly.
    const double p2 = static_cast<double>(pf * pf);
    const double c = cf;
    const double a0 = 504100.0 * p + 474600.0;
    const double a1 =
        c * (5.17745987e11 * p - 2.5411681e11 * p2 + 4.87447422e11) - 254.11681 * p2 + 684.335914 * p + 869.533644;
    const double a2 = c * (498441046.89778 * p - 590976594.5041 * p2 + 473522585.76588) - 0.3374772883524 * p2 +
                      0.019749216438 * p + 0.3177280719144;
    const double a3 = c * (161127.915416086 * p - 176591.74067616 * p2 + 15463.8252600738);
    const double b1 = 2.3924586e11 * c * p;
    const double b2 = c * (438331909.9404 * p - 120603838.026 * p2);
    const double b3 = 160166.721052049 * c * (p - p2);
    return {{0.0, b1, b2, b3}, {a0, a1, a2, a3}};
}

void SLO100GainNetwork::process(const float* first, const float* /*last*/, float* out) {
    beginBlock();
    processSpan(first, blockSize_, out);
}

// Call once per block, before that block's first processSpan. The six smoothers here run at the
// block rate, so a call for every chunk would step them too often: with three chunks, three times
// per block.
void SLO100GainNetwork::beginBlock() {
    float v[6];
    for (std::size_t i = 0; i < 6; ++i) {
        v[i] = perBlock_[i].process();
    }
    lowShelf_.setGainDB(v[0]);
    highShelf_.setAllParameters(v[1], 15000.0f, v[2]);
    bell_.setAllParameters(v[3], v[4], v[5]);
}

// May be called several times per block with consecutive pieces; smoothers, states and the last
// designed position carry over from one piece to the next.
void SLO100GainNetwork::processSpan(const float* first, int count, float* out) {
    // The four voicing filters keep their settings for the block, so they run over the span in series
    // lanes ahead of the network; smoothers and states on local copies.
    const int n = count;
    if (out != first) {
        std::copy(first, first + n, out);
    }
    SVCore* const voicing[4] = {&lowShelf_, &highShelf_, &bell_, &fixedBell_};
    processSVChain(voicing, out, n);
    SmoothedValue position = perSample_[0], level = perSample_[1], capacitance = perSample_[2];
    CircuitSection<3> section = section_;
    float lastPosition = lastPosition_, lastCapacitance = lastCapacitance_;
    const auto takeCoefficients = [&](float p, float c) {
        // The design is repeated when the position or capacitance has moved at all, by exact
        // comparison. The level is a plain factor after the network, so a change of level alone
        // needs no design.
        if (p != lastPosition || c != lastCapacitance) {
            design(section, network(p, c));
            lastPosition = p;
            lastCapacitance = c;
        }
    };
    // All three have to rest, since this branch steps them once for the whole span and would hold
    // a moving one back. A smoother that settles midway stays on the sample-by-sample branch until
    // the next span.
    if (position.isSettled() && level.isSettled() && capacitance.isSettled()) {
        // Every step would give the same three values: take them once.
        const float p = position.process();
        const float g = level.process();
        const float c = capacitance.process();
        takeCoefficients(p, c);
        for (int i = 0; i < n; ++i) {
            out[i] = static_cast<float>(step(section, out[i])) * g;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const float p = position.process();
            const float g = level.process();
            const float c = capacitance.process();
            takeCoefficients(p, c);
            out[i] = static_cast<float>(step(section, out[i])) * g;
        }
    }
    perSample_ = {position, level, capacitance};
    section_ = section;
    lastPosition_ = lastPosition;
    lastCapacitance_ = lastCapacitance;
}

SLO100Preamp::SLO100Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), dcBlocker1_(10.0f, 5.0f * sampleRate, 0.0f),
      inputShelf_(-5.3f, 95.0f, 0.45f, 5.0f * sampleRate), brightShelf_(0.0f, 20000.0f, 0.707f, 5.0f * sampleRate),
      dcBlocker2_(10.0f, 5.0f * sampleRate, 0.0f), lowPass2_(1800.0f, 5.0f * sampleRate),
      shelf90_(-5.7f, 90.0f, 0.45f, 5.0f * sampleRate), bell205_(0.5f, 205.0f, 0.5f, 5.0f * sampleRate),
      shelf12k_(-8.5f, 12000.0f, 0.48f, 5.0f * sampleRate), dcBlocker3_(10.0f, 5.0f * sampleRate, 0.0f),
      lowPass3_(1950.0f, 5.0f * sampleRate), shelf9k_(8.0f, 9000.0f, 0.45f, 5.0f * sampleRate),
      lowPass4_(4250.0f, sampleRate), outputDcBlocker_(10.0f, sampleRate, 0.0f),
      gainNetwork_(5 * blockSize_, 5.0f * sampleRate), bright_(ampstage::blockRate(5.0f * sampleRate, blockSize_)),
      brightTapers_(tapersOf(kBrightTapers)),
      stage1_(triodeStage(tables::kSLO100Stage1Curve, 5.0f * sampleRate, blockSize_)),
      stage2_(triodeStage(tables::kSLO100Stage2Curve, 5.0f * sampleRate, blockSize_)),
      stage3_(triodeStage(tables::kSLO100Stage3Curve, 5.0f * sampleRate, blockSize_)),
      stage4_(
          triodeSettings(2.0f * sampleRate),
          [this]() {
              // The lambda is a constructor argument, so the float table is widened into
              // stage4Rows_ before stage4_'s constructor runs. Float to double is exact, so no
              // value changes.
              for (int r = 0; r < 256; ++r) {
                  for (int c = 0; c < 4; ++c) {
                      stage4Rows_[r][c] = static_cast<double>(tables::kSLO100Stage4Curve.rows[r][c]);
                  }
              }
              return stage4Rows_;
          }(),
          static_cast<double>(tables::kSLO100Stage4Curve.lo), static_cast<double>(tables::kSLO100Stage4Curve.hi), 2,
          blockSize_),
      fiveTimes_(static_cast<std::size_t>(5 * blockSize_), 0.0f),
      twoTimes_(static_cast<std::size_t>(2 * blockSize_), 0.0f), base_(static_cast<std::size_t>(blockSize_), 0.0f) {
    gainNetwork_.setGain(0.0f, true);
    bright_.setImmediate(0.0f);
}

void SLO100Preamp::setGain(float knob, bool init) {
    gainNetwork_.setGain(knob, init);
    // A non-finite knob would stay in the bright smoother for good and make every later block NaN.
    if (std::isfinite(knob)) {
        bright_.setTarget(knob, init);
    }
}

void SLO100Preamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    const int m5 = 5 * n;
    const int m2 = 2 * n;
    float* a = fiveTimes_.data();
    float* b = twoTimes_.data();
    float* d = base_.data();
    // The input is read here alone and out is written in the last loop, so the two may be the same
    // array.
    Upsampler().upsample(first, a, n, 5);
    // One step per block, with the shelf's three settings taken from the smoothed knob. This has
    // to come before the local SVStep copies below, or they would run the block on the old
    // settings.
    const float k = bright_.process();
    brightShelf_.setAllParameters(brightTapers_[0].calc(k), brightTapers_[1].calc(k), brightTapers_[2].calc(k));
    gainNetwork_.beginBlock();
    // The stages between the cascades on local copies, in chunks: the up filter on one chunk runs beside
    // the down filter on the chunk before it (SectionCascade::processPair). Within a chunk the filters
    // between two curves are one pipelined stage (SampleSteps.h), so the stages' recursions overlap,
    // and each curve stage runs over a part (its lookup holds no state, so part by part gives the
    // bits of one pass over the block; a NaN sample is read as 0 there).
    OnePoleLag dcBlocker1 = dcBlocker1_, dcBlocker2 = dcBlocker2_, dcBlocker3 = dcBlocker3_;
    OnePoleLpf lowPass2 = lowPass2_, lowPass3 = lowPass3_;
    SVStep inputShelf(inputShelf_), brightShelf(brightShelf_), shelf90(shelf90_), bell205(bell205_),
        shelf12k(shelf12k_), shelf9k(shelf9k_);
    constexpr int kChunk = 640;
    constexpr int kPart = 32;
    int previous = 0;
    int previousCount = 0;
    // A block of 300 gives m5 = 1500 and chunks of 640, 640 and 220. Blocks of up to 128 fit in a
    // single chunk.
    for (int start = 0; start < m5; start += kChunk) {
        const int count = std::min(kChunk, m5 - start);
        float* chunk = a + start;
        if (previousCount == 0) {
            up5_.process(chunk, chunk + count, chunk);
        } else {
            // The pair covers count samples, which may be fewer than the previous chunk holds:
            // with 640, 640 and 220 the last pass pairs 220, and the call after it filters the
            // remaining 420. For two full chunks that second range is empty. Count can't exceed
            // previousCount, as a chunk followed by another has full length.
            float* before = a + previous;
            UpDownSampler::UpSampleFilter510::processPair(up5_, chunk, chunk, down5_, before, before, count);
            down5_.process(before + count, before + previousCount, before + count);
        }
        eachSamplePipelined<kPart>(
            chunk, count, pipelineStage([&](float x) { return inputShelf(x); },
                                        [this](float* part, int c) { stage1_.process(part, part + c, part); }),
            pipelineStage([&](float x) {
                return brightShelf(highPassStep(dcBlocker1, x)) * 1.0839269f; // +0.7 dB
            }));
        gainNetwork_.processSpan(chunk, count, chunk);
        // Two triodes in one pass: four filters into the second curve, the DC blocker and shelf9k
        // into the third, then a low-pass and the last DC blocker at this rate. The curve calls
        // take their length from c, not from kPart, since a chunk of 220 isn't a multiple of 32.
        eachSamplePipelined<kPart>(
            chunk, count,
            pipelineStage([&](float x) { return shelf12k(lowPass2.process(bell205(shelf90(x)))); },
                          [this](float* part, int c) { stage2_.process(part, part + c, part); }),
            pipelineStage(
                [&](float x) {
                    return shelf9k(highPassStep(dcBlocker2, x) * 0.8128305f); // -1.8 dB
                },
                [this](float* part, int c) { stage3_.process(part, part + c, part); }),
            pipelineStage([&](float x) { return highPassStep(dcBlocker3, lowPass3.process(x)); }));
        previous = start;
        previousCount = count;
    }
    // The loop down-filters a chunk one pass late, so the last chunk is still waiting here.
    down5_.process(a + previous, a + previous + previousCount, a + previous);
    dcBlocker1_ = dcBlocker1;
    dcBlocker2_ = dcBlocker2;
    dcBlocker3_ = dcBlocker3;
    lowPass2_ = lowPass2;
    lowPass3_ = lowPass3;
    inputShelf.store(inputShelf_);
    brightShelf.store(brightShelf_);
    shelf90.store(shelf90_);
    bell205.store(bell205_);
    shelf12k.store(shelf12k_);
    shelf9k.store(shelf9k_);
    // Decimation keeps the first of every five samples: a[0], a[5], a[10]. The down filter has to
    // cover the whole block first, or content above the base band would fold back into it.
    for (int i = 0; i < n; ++i) {
        d[i] = a[5 * i] * 1.2302687f; // 10^(1.8/20), +1.8 dB
    }
    lowPass4_.processBlock(d, d + n, d);
    Upsampler().upsample(d, b, n, 2);
    // The fourth triode reads the floats widened and rounds each result to float once, so it runs on B
    // itself: a double copy of B around it would hold the same values and give the same bits.
    up2_.process(b, b + m2, b);
    stage4_.processSpan(b, b + m2, b);
    down2_.process(b, b + m2, b);
    Downsampler().downsample(b, d, n, 2);
    outputDcBlocker_.processHighPass(d, d + n, d);
    for (int i = 0; i < n; ++i) {
        out[i] = d[i] * 0.76895338f; // 10^-0.1141 (-2.282 dB)
    }
}

SLO100Tonestack::SLO100Tonestack(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), dip_(-0.7f, 2050.0f, 0.5f, sampleRate),
      smoothers_(smoothersAt<5>(sampleRate)), tapers_(tapersOf(kTonestackTapers)), section_(sampleRate) {
    // Bass, middle, treble and dip start at the middle of their knobs and the volume near its
    // lowest, so a stack used before its setters run is nearly silent.
    for (std::size_t i : {0u, 1u, 2u, 4u}) {
        smoothers_[i].setImmediate(tapers_[i].calc(0.5f));
    }
    smoothers_[3].setImmediate(tapers_[3].calc(0.0001f));
    // The coefficients start at the pot positions 0.5 (not their tapered values); the first sample
    // designs them again for the smoothed positions.
    design(section_, network(0.5, 0.5, 0.5));
}

namespace {
float toneKnob(float knob) {
    // NaN is caught first, because it compares false with both ends and a clamp may let it
    // through. A knob of 0 becomes 0.0001 and a knob of 2 becomes 0.9999.
    return knob == knob ? clampTo(knob, 0.0001f, 0.9999f) : 0.0001f;
}
} // namespace

void SLO100Tonestack::setBass(float knob, bool init) {
    smoothers_[0].setTarget(tapers_[0].calc(toneKnob(knob)), init);
}

void SLO100Tonestack::setMid(float knob, bool init) {
    smoothers_[1].setTarget(tapers_[1].calc(toneKnob(knob)), init);
}

// Treble drives two things, the network and the dip's gain, which goes from 0 dB low on the knob
// to -0.7 dB at the top. Both targets take the same init flag, so neither snaps while the other
// glides.
void SLO100Tonestack::setTreb(float knob, bool init) {
    smoothers_[2].setTarget(tapers_[2].calc(toneKnob(knob)), init);
    smoothers_[4].setTarget(tapers_[4].calc(toneKnob(knob)), init);
}

// The lowest taper value is 0.0001, so the volume at 0 leaves a faint signal, not silence.
void SLO100Tonestack::setVolume(float knob, bool init) {
    smoothers_[3].setTarget(tapers_[3].calc(toneKnob(knob)), init);
}

// The tone network for the pot values l (bass), m (middle) and t (treble), constant term first.
// The numerator's zero constant blocks DC, while b1 keeps 5.625e8 with all pots at 0, so some
// signal still gets through. At 0.5 each, a0 is 1e12 + 2.5e11 + 1.05e12 = 2.3e12.
CircuitSection<3>::Analog SLO100Tonestack::network(double l, double m, double t) {
    const double m2 = m * m, t2 = t * t;
    const double a0 = 2e12 * l + 5e11 * t + 1.05e12;
    const double a1 = 1.075e10 * l * t + 9.9e8 * l * m + 2.6769695e10 * l - 2.475e7 * m2 + 2.475e8 * m * t +
                      5.1975e8 * m - 6.25e7 * t2 + 1336173750.0 * t + 2804089875.0;
    const double a2 = 5321250.0 * l * m * t + 12308632.875 * l * m - 1375000.0 * l * t2 + 11346788.75 * l * t +
                      25192985.88125 * l - 133031.25 * m2 * t - 307715.821875 * m2 - 30937.5 * m * t2 -
                      97722.28125 * m * t - 154100.615625 * m - 159970.9375 * t2 + 409575.5640625 * t + 881636.33765625;
    const double a3 = 551.442375 * l * m * t - 680.625 * l * m * t2 + 1750.8223940625 * l * m - 1308.841875 * l * t2 +
                      1312.071440625 * l * t + 2624.14288125 * l + 17.015625 * m2 * t2 - 13.786059375 * m2 * t -
                      43.7705598515625 * m2 + 15.705421875 * m * t2 - 19.015726640625 * m * t - 21.8330121796875 * m -
                      32.721046875 * t2 + 32.801786015625 * t + 65.60357203125;
    const double b1 = 2.25e10 * l + 4.95e8 * m + 1.25e8 * t + 5.625e8;
    const double b2 = 11137500.0 * l * m + 3741705.0 * l - 278437.5 * m2 + 340312.5 * m + 247926.25 * t + 93542.625;
    const double b3 = 1619.61525 * l * m + 2583.6525 * l * t - 40.49038125 * m2 - 64.5913125 * m * t + 40.49038125 * m +
                      64.5913125 * t;
    return {{0.0, b1, b2, b3}, {a0, a1, a2, a3}};
}

void SLO100Tonestack::process(const float* in, float* out) {
    // Smoothers, coefficients, the dip and the states on local copies, so they stay in registers.
    std::array<SmoothedValue, 5> smoothers = smoothers_;
    CircuitSection<3> section = section_;
    double last[3] = {last_[0], last_[1], last_[2]};
    float lastDipDb = lastDipDb_;
    SVStep dip(dip_);
    // The smoothers' values for a sample: the dip's gain and the network's coefficients follow them.
    const auto take = [&](float& v) {
        const double l = smoothers[0].process();
        const double m = smoothers[1].process();
        const double t = smoothers[2].process();
        v = smoothers[3].process();
        const float dipDb = smoothers[4].process();
        if (dipDb != lastDipDb) {
            // The gain is set on dip_ itself, so the running states go back there first and the
            // local copy is taken again afterwards. Without the store, the states of the samples
            // already done in this block would be lost.
            dip.store(dip_);
            dip_.setGainDB(dipDb);
            dip = SVStep(dip_);
            lastDipDb = dipDb;
        }
        if (l != last[0] || m != last[1] || t != last[2]) {
            design(section, network(l, m, t));
            last[0] = l;
            last[1] = m;
            last[2] = t;
        }
    };
    const bool resting = std::all_of(smoothers.begin(), smoothers.end(),
                                     [](const SmoothedValue& smoother) { return smoother.isSettled(); });
    float v = 0.0f;
    if (resting) {
        // Every step would give the same values: take them once.
        take(v);
        for (int i = 0; i < blockSize_; ++i) {
            // The volume comes after both filters, so moving it leaves their states alone. The 1.2
            // is a fixed gain of about +1.58 dB.
            out[i] = dip(static_cast<float>(step(section, in[i]))) * 1.2f * v;
        }
    } else {
        for (int i = 0; i < blockSize_; ++i) {
            take(v);
            out[i] = dip(static_cast<float>(step(section, in[i]))) * 1.2f * v;
        }
    }
    dip.store(dip_);
    smoothers_ = smoothers;
    section_ = section;
    lastDipDb_ = lastDipDb;
    for (int j = 0; j < 3; ++j) {
        last_[j] = last[j];
    }
}

// Acts on the network section alone: the dip filter, the smoothers and the last designed positions
// stay as they are.
void SLO100Tonestack::reset() {
    section_.clear();
}

SLO100DepthPresenceEQ::SLO100DepthPresenceEQ(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), smoothers_(smoothersAt<12>(ampstage::blockRate(sampleRate, blockSize_))),
      tapers_(tapersOf(kOutputTapers)), bell_(0.0f, 4500.0f, 0.3f, sampleRate),
      lowShelf_(0.0f, 167.0f, 0.5f, sampleRate), highShelf_(0.0f, 9800.0f, 0.3f, sampleRate),
      depthBell_(0.0f, 131.0f, 2.5f, sampleRate), bassBell_(0.0f, 48.0f, 0.5f, sampleRate) {
    // With init set, the twelve smoothers start on their tapers' values for knobs at 0, so the
    // first block doesn't glide from their built values.
    setDepth(0.0f, true);
    setPresence(0.0f, true);
}

// Smoothers 0 to 7, which process reads as the bell's three settings, the low shelf's gain and
// frequency, and the high shelf's three settings.
void SLO100DepthPresenceEQ::setPresence(float knob, bool init) {
    setAll(smoothers_, tapers_, 0, 8, unitPosition(knob), init);
}

void SLO100DepthPresenceEQ::setDepth(float knob, bool init) {
    setAll(smoothers_, tapers_, 8, 4, unitPosition(knob), init);
}

void SLO100DepthPresenceEQ::process(float* block) {
    float v[12];
    for (std::size_t i = 0; i < 12; ++i) {
        v[i] = smoothers_[i].process();
    }
    bell_.setAllParameters(v[0], v[1], v[2]);
    lowShelf_.setAllParameters(v[3], v[4], 0.5f);
    highShelf_.setAllParameters(v[5], v[6], v[7]);
    depthBell_.setAllParameters(v[8], v[9], v[10]);
    bassBell_.setGainDB(v[11]);
    // The five filters, their settings fixed for the block, in series lanes.
    SVCore* const filters[5] = {&bell_, &lowShelf_, &highShelf_, &depthBell_, &bassBell_};
    processSVChain(filters, block, blockSize_);
}

SLO100PowerAmp::SLO100PowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), dcBlocker_(10.0f, sampleRate, 0.0f), feedForward_(blockSize_, sampleRate),
      tube_(CurveStageSettings(49.9f, 0.00222f, 0.01246f, 1.0f, 5.0f * sampleRate, 49.9f, 49.9f),
            floatCurve(tables::kSLO100PowerCurve), 5, blockSize_),
      work_(static_cast<std::size_t>(blockSize_), 0.0f),
      fiveTimes_(static_cast<std::size_t>(5 * blockSize_), 0.0f) {
    feedForward_.setDepth(0.5f, true);
    feedForward_.setPresence(0.5f, true);
}

// The input may be the output array: it is filtered into work_ first, and out is written in the
// last call.
void SLO100PowerAmp::process(const float* first, const float* last, float* out) {
    float* w = work_.data();
    feedForward_.process(first, last, w);
    // Each sample held five times, the last of its five outputs kept.
    const int n = blockSize_;
    float* a = fiveTimes_.data();
    Upsampler().upsample(w, a, n, 5);
    const int count = 5 * n;
    up_.process(a, a + count, a);
    // The curve over the block (a NaN sample read as 0): the values of its lookup sample by sample.
    tube_.process(a, a + count, a);
    down_.process(a, a + count, a);
    // Starting at a + 4 reads indices 4, 9 and so on up to 5n - 1, the last sample of the buffer.
    // The preamp's decimation starts at index 0 instead; changing either offset shifts that
    // stage's output within the base sample.
    Downsampler().downsample(a + 4, w, n, 5);
    // Takes out any DC offset the curve adds before the block goes on to the sag.
    dcBlocker_.processHighPass(w, w + blockSize_, out);
}
