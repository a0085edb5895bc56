#include "dist/KlonCentaur/KlonCentaur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/KlonCentaurTables.h"
#include "tables/fitted/KlonCentaurCurves.h"

using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 4;
constexpr int kFilterOrder = 12;
constexpr float kLeastGain = 3.3145e-6f;

// c0 + c1 p + c2 p^2, summed in that order, the square taken first.
double quadratic(double c0, double c1, double c2, double p) {
    return c0 + c1 * p + c2 * (p * p);
}

} // namespace

KlonCentaurPrototype<4> klonCentaurPrototypeA(double p) {
    return {{0.0, -390.0 - 3529.5 * p, -2.40006 * p, 0.0, 0.0},
            {26500.0 + 90500.0 * p, 208.6947 + 1597.3069 * p, 0.101830356 + 1.729829127 * p,
             1.208844e-5 + 5.312644668e-4 * p, 4.4281107e-8 * p}};
}

KlonCentaurPrototype<6> klonCentaurPrototypeB(double p) {
    const double g = p - 1.0;
    return {{g * 5.3214e13, g * 2.607539214e12, g * 4663739112.66984, g * 2511498.03695038, g * 467.780587780871,
             g * 0.0172401560236537, 0.0},
            {quadratic(1.7025975e13, 5.3363325e13, -5.405565e13, p),
             quadratic(829541863539.0, 2642199173328.0, -2676106233291.0, p),
             quadratic(1311880518.64527, 6155846273.45045, -6217601064.62256, p),
             quadratic(651258.621095044, 4673693.9921395, -4707127.92853761, p),
             quadratic(121.758597429187, 1207.7746049854, -1214.15061736855, p),
             quadratic(0.00698609183123764, 0.0872328083709015, -0.0875192105514919, p),
             quadratic(1.17445247496521e-7, 1.76251901935331e-6, -1.76251901935331e-6, p)}};
}

KlonCentaurPrototype<3> klonCentaurPrototypeC1(double p) {
    return {{0.0, 149.325 * p, 0.305166 * p, 1.38465e-4 * p},
            {26500.0 + 90500.0 * p, 200.22 + 1568.365 * p, 0.0378 + 1.228266 * p, 1.38465e-4 * p}};
}

KlonCentaurPrototype<2> klonCentaurPrototypeC2(double p) {
    const double n2 = quadratic(0.0, 1694.6205997499999, -1657.98015435, p);
    return {{quadratic(0.0, 4.791975e10, -8.19025e9, p), quadratic(0.0, 58872725.175, -11421958.845, p), n2},
            {quadratic(0.0, 9.72875e9, -8.19025e9, p), quadratic(0.0, 11897795.175, -11421958.845, p), n2}};
}

KlonCentaurPrototype<4> klonCentaurPrototypeC3(double p) {
    return {{0.0, quadratic(-1.026942e9, -3.157364e9, 3.210578e9, p),
             quadratic(-429889.446, -3991539.5688, 4058812.7076, p),
             quadratic(-24.7997614788, -565.455476124, 574.985624598, p), 0.0},
            {quadratic(2.61975e9, 8.0545e9, -8.19025e9, p),
             quadratic(125323844.79262, 391333037.388055, -397928538.01819, p),
             quadratic(91043.0465496296, 565834.548678688, -575371.086015969, p),
             quadratic(18.6817228273213, 168.294505035785, -171.130929277961, p),
             quadratic(0.000732483937333725, 0.00854358775730812, -0.00868758080939758, p)}};
}

// A block size below 1 runs no samples and steps the smoothers at the sample rate instead of
// dividing by it, so a faulty size cannot make a rate of infinity or NaN.
KlonCentaurToneOutput::KlonCentaurToneOutput(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)), k2(k * k),
      treble(0.5f, TimeConstantSec{0.0032f}, this->sampleRate / static_cast<float>(std::max(blockSize, 1))),
      output(0.5f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(std::max(blockSize, 1))) {
    trebleTaper.init(tables::endpoints(tables::kKlonCentaurTrebleTaper));
    outputTaper.init(tables::endpoints(tables::kKlonCentaurOutputTaper));
}

// A NaN knob passes the hold to 0..1, and the taper's lookup takes it as position 0: the pot goes to
// its first endpoint (a finite value, so the smoother stays a number), and the record shows the knob
// as passed.
void KlonCentaurToneOutput::setTreble(float knob, bool immediate) {
    const float v = trebleTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    treble.setTarget(v, immediate);
    vlx::VelmarLogger::log("KlonCentaurToneOutput", "Treble: knob=%0.3f, value=%0.3f, panel=%0.2f",
                           static_cast<double>(knob), static_cast<double>(v), static_cast<double>(1.0f + 9.0f * knob));
}

void KlonCentaurToneOutput::setOutput(float knob, bool immediate) {
    const float v = outputTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    output.setTarget(v, immediate);
    vlx::VelmarLogger::log("KlonCentaurToneOutput", "Output: knob=%0.3f, value=%0.3f, panel=%0.2f",
                           static_cast<double>(knob), static_cast<double>(v), static_cast<double>(1.0f + 9.0f * knob));
}

void KlonCentaurToneOutput::process(const float* input, float* out) {
    const double o = output.process();
    const double t = treble.process();
    // The squares are taken first, as the prototype writes them (c·t², c·o²).
    const double t2 = t * t;
    const double o2 = o * o;
    const double n1 = -6.3023052e12 * o;
    const double n2 = o * (132914798.8116 * t2 - 1532700803.6496 * t - 815850486.906);
    const double d0 = 1.572e14 + 1.340916e13 * o;
    const double d1 = 6.761053566e12 - 3.36854544e10 * t - 3.3153276e9 * t2 +
                      o * (576717869179.8 - 2873369260.32007 * t - 282797444.28 * t2) - 537586633560.0 * o2;
    const double d2 = 1922448101.418 - 1439143668.3312 * t - 141640741.0548 * t2 +
                      o * (163984823.050955 - 122758954.908651 * t - 12081955.2119744 * t2) +
                      o2 * (-153882347.703482 + 115196247.015489 * t + 11337632.3386295 * t2);
    b0 = n1 * k + n2 * k2;
    b1 = -2.0 * n2 * k2;
    b2 = -n1 * k + n2 * k2;
    a0 = d0 + d1 * k + d2 * k2;
    a1 = 2.0 * d0 - 2.0 * d2 * k2;
    a2 = d0 - d1 * k + d2 * k2;
    // Direct form I in double, the history in locals so it stays in registers over the block.
    double xm1 = x1, xm2 = x2, ym1 = y1, ym2 = y2;
    for (int i = 0; i < blockSize; ++i) {
        const double x = input[i];
        const double y = (b0 * x + b1 * xm1 + b2 * xm2 - a1 * ym1 - a2 * ym2) / a0;
        xm2 = xm1;
        xm1 = x;
        ym2 = ym1;
        ym1 = y;
        out[i] = static_cast<float>(y);
    }
    x0 = xm1;
    x1 = xm1;
    x2 = xm2;
    y1 = ym1;
    y2 = ym2;
}

// A negative block size is taken as 0 (no samples a block): it would give negative buffer and
// oversampled lengths.
KlonCentaur::KlonCentaur(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), factor(kOversampling), filterOrder(kFilterOrder),
      oversampledSize(this->blockSize * factor), sampler(blockSize, factor, filterOrder), upsampled(lengthOf(oversampledSize)),
      sum(lengthOf(oversampledSize)), pathA(lengthOf(oversampledSize)), pathB(lengthOf(oversampledSize)),
      pathC(lengthOf(oversampledSize)),
      transferCurve(tables::kKlonCentaurTransferCurve.rows, tables::kKlonCentaurTransferCurve.scale,
                    tables::kKlonCentaurTransferCurve.lo, tables::kKlonCentaurTransferCurve.hi),
      curveWork(lengthOf(oversampledSize)),
      inputHighPass(22.0f, sampleRate, this->blockSize), filterA(oversampledSize, kOversampling * sampleRate),
      filterB(oversampledSize, kOversampling * sampleRate), filterC1(oversampledSize, kOversampling * sampleRate),
      filterC2(oversampledSize, kOversampling * sampleRate), filterC3(oversampledSize, kOversampling * sampleRate),
      toneOutput(blockSize, sampleRate), diode(1000.0f, 9.64e-12f, 8e-7f, 1.3f, kOversampling * sampleRate, 0.0253f) {
    gainTaper.init(tables::endpoints(tables::kKlonCentaurGainTaper));
}

// A NaN knob passes the hold below, and the taper's lookup takes it as position 0: the five pots go
// to the taper's first endpoint (a finite value), and the record shows the knob as passed.
void KlonCentaur::setGain(float knob, bool immediate) {
    const float p = gainTaper.calc(std::clamp(knob, kLeastGain, 1.0f));
    filterA.setPot(p, immediate);
    filterB.setPot(p, immediate);
    filterC1.setPot(p, immediate);
    filterC2.setPot(p, immediate);
    filterC3.setPot(p, immediate);
    vlx::VelmarLogger::log("KlonCentaur", "Gain: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(knob),
                           static_cast<double>(p), static_cast<double>(1.0f + 9.0f * knob));
}

void KlonCentaur::process(float* block) {
    const int n = blockSize;
    const int size = oversampledSize;
    inputHighPass.processBlock(block, block);
    float* up = upsampled.data();
    sampler.getUpsampler().upsample(block, up, n, kOversampling);
    filterA.retune();
    filterB.retune();
    filterC1.retune();
    filterC2.retune();
    filterC3.retune();
    // Each step over the whole oversampled block in turn: the up filter; the three paths from the
    // filtered block (the clipper path's input and pre-diode filters, then its diodes, in place);
    // their sum into the summing buffer (whose first block held the mono input, already taken up);
    // the curve and the down filter on the sum; every fourth sample back into the block. Paths
    // that do not feed each other share passes: path B's filter and the clipper path's first two
    // filters step in the diodes' pass, sample by sample, and path A's filter runs beside the
    // clipper path's last filter in vector lanes; each filter still takes its own samples in
    // order, so each path's result is that of its own pass.
    sampler.getUpFilter()->process(up, up + size, up);
    float* a = pathA.data();
    float* b = pathB.data();
    float* c = pathC.data();
    float* s = sum.data();
    int next = 0;
    const auto pathsBeforeClipper = [&](float x) {
        float toB = x;
        filterB.filter(&toB, &toB, 1);
        b[next++] = toB;
        return filterC2.step(filterC1.step(x));
    };
    diode.processBlockAfter(up, c, size, pathsBeforeClipper);
    std::copy(up, up + size, a);
    CircuitSection<4>::processPairInOrder<SumOrder::FeedbackGrouped>(filterA.circuit(), a, filterC3.circuit(), c, size);
    for (int i = 0; i < size; ++i) {
        s[i] = b[i] + a[i] + c[i];
    }
    // The curve stage's step over the sum, in place: the sum copied to the start of the work buffer,
    // then every sample of it through the curve (its row above hi, below lo or from the position,
    // the cubic times the scale) back onto the sum. The pedal holds the spline and its work buffer
    // themselves, with no stage around them, so the block runs the two steps here. A NaN in the sum
    // is read as 0: through the curve it would hold the down filter and the tone stage at NaN for
    // the pedal's life, and every unit after it.
    std::copy(s, s + size, curveWork.data());
    transferCurve.calcBlockWide(curveWork.data(), s, size, true);
    sampler.getDownFilter()->process(s, s + size, s);
    sampler.getDownsampler().downsample(s, block, n, kOversampling);
    toneOutput.process(block, block);
}
