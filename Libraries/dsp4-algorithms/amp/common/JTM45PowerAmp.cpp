#include "amp/common/JTM45PowerAmp.h"
#include "common/WidenedSpline.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "tables/JTM45Tables.h"
#include "tables/fitted/JTM45Curves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kInverterALo = -6.5998943;
constexpr double kInverterAHi = 10.616874;
constexpr double kInverterBLo = -8.1998297;
constexpr double kInverterBHi = 9.1998974;
constexpr double kOutputTubeALo = -85.9368;
constexpr double kOutputTubeAHi = 44.311795;
constexpr double kOutputTubeBLo = -85.9363;
constexpr double kOutputTubeBHi = 44.311826;

// Added after the inverter halves and the output tubes: minus each curve's value at rest, so that the
// halves rest at zero. The combo's half B enters its output tube 4.9479224e-4 above zero.
constexpr float kInverterRestA = 4.85923e-4f;
constexpr float kHeadInverterRestB = -1.7086102e-4f;
constexpr float kComboInverterRestB = 3.2393122e-4f;
constexpr float kTubeRestA = 3.1505649e-3f;
constexpr float kTubeRestB = 7.0145163e-3f;

std::array<TaperPiecewiseLinear, 7> presenceTapers() {
    std::array<TaperPiecewiseLinear, 7> tapers;
    for (std::size_t i = 0; i < tapers.size(); ++i) {
        tapers[i] = ampstage::taperOf(tables::kJTM45PresenceTapers[i]);
    }
    return tapers;
}

} // namespace

JTM45PowerAmp::JTM45PowerAmp(int blockSize, float sampleRate, Form form)
    : blockSize_(ampstage::validBlock(blockSize)), form_(form), inverterA_(widened_spline::splineOf<50, tables::kJTM45InverterCurveA>(kInverterALo, kInverterAHi)),
      inverterB_(widened_spline::splineOf<50, tables::kJTM45InverterCurveB>(kInverterBLo, kInverterBHi)), tubeA_(widened_spline::splineOf<50, tables::kJTM45OutputTubeCurveA>(kOutputTubeALo, kOutputTubeAHi)),
      tubeB_(widened_spline::splineOf<50, tables::kJTM45OutputTubeCurveB>(kOutputTubeBLo, kOutputTubeBHi)), offsetA_(kInverterRestA),
      offsetB_(form == Form::combo ? kComboInverterRestB : kHeadInverterRestB), restA_(kTubeRestA), restB_(kTubeRestB), tapers_(presenceTapers()), shelf1_(3.7f, 1200.0f, 1.8f, sampleRate),
      shelf2_(0.0f, 15000.0f, 1.0f, sampleRate), presence_(sampleRate), inputHighPass_(10.0f, sampleRate, blockSize_),
      outputHighPass_(10.0f, sampleRate, blockSize_), base_(static_cast<std::size_t>(blockSize_), 0.0f),
      signal_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      halfA_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      halfB_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    presence_.setImmediate(0.0f);
}

void JTM45PowerAmp::storePresence(float value, bool immediate) {
    // A finite value is stored as given (the tapers hold it to 0..1); a NaN or infinite one would stay
    // in the smoother for good, so NaN and -infinity are stored as 0 and +infinity as 1.
    const float stored = std::isfinite(value) ? value : (value > 0.0f ? 1.0f : 0.0f);
    presence_.setTarget(stored, immediate);
}

void JTM45PowerAmp::process(const float* in, float* out) {
    const float p = ampstage::clampTo(presence_.process(), 0.0f, 1.0f);
    Settings s;
    s.shelf1Db = tapers_[0].calc(p);
    s.shelf1Hz = tapers_[1].calc(p);
    s.shelf1Q = tapers_[2].calc(p);
    s.shelf2Db = tapers_[3].calc(p);
    s.shelf2Hz = tapers_[4].calc(p);
    s.shelf2Q = tapers_[5].calc(p);
    s.presenceGain = form_ == Form::head ? tapers_[6].calc(p) : 1.0f;
    shelf1_.setGain(s.shelf1Db);
    shelf1_.setFreq(s.shelf1Hz);
    shelf1_.setQ(s.shelf1Q);
    shelf2_.setGain(s.shelf2Db);
    shelf2_.setFreq(s.shelf2Hz);
    shelf2_.setQ(s.shelf2Q);
    settings_ = s;

    float* b = base_.data();
    float* w = signal_.data();
    float* a = halfA_.data();
    float* h = halfB_.data();
    const int n = kFactor * blockSize_;
    inputHighPass_.processBlock(in, b);
    shelf1_.process(b, b + blockSize_, b);
    shelf2_.process(b, b + blockSize_, b);
    Upsampler().upsample(b, w, blockSize_, kFactor);
    up_.process(w, w + n, w);
    float* const halfA = a;
    float* const halfB = h;
    for (int i = 0; i < n; ++i) {
        halfA[i] = double_curve::at(tubeA_, double_curve::at(inverterA_, w[i]) + offsetA_);
        halfB[i] = double_curve::at(tubeB_, double_curve::at(inverterB_, w[i]) + offsetB_);
        w[i] = (halfB[i] + restB_) - (halfA[i] + restA_);
    }
    down_.process(w, w + n, w);
    Downsampler().downsample(w, b, blockSize_, kFactor);
    outputHighPass_.processBlock(b, out);
    if (form_ == Form::head) {
        ampstage::scale(out, blockSize_, s.presenceGain);
    }
}
