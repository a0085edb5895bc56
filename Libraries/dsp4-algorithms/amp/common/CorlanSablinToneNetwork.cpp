/*
 * Runs two fifth-order recursive filters, one for each path, whose coefficients follow three
 * smoothed pot positions. A setter only moves smoother targets; process() steps the smoothers, has
 * updateCoefficients() run when a position has changed, and passes each sample through step(). The
 * tonestack sends every setting to both filters, filters the two blocks in place and sums them.
 * Its static functions work the design out from the term table: analogue() gives the polynomials
 * in s, and coefficientsAt() maps them to z.
 */
#include "amp/common/CorlanSablinToneNetwork.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "tables/CorlanSablinTables.h"

namespace {

using ampstage::clampTo;
using ampstage::taperOf;

// c[j][k]: the coefficient of z^-k in (1 - z^-1)^j (1 + z^-1)^(5 - j).
struct BilinearTable {
    double c[6][6];
};

// Each row starts as the polynomial 1 and is multiplied by five first-order factors, the first j
// of them with a minus sign. Row j = 1 comes out as 1, 3, 2, -2, -3, -1.
BilinearTable bilinearTable() {
    BilinearTable t{};
    for (int j = 0; j <= 5; ++j) {
        double poly[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        for (int f = 0; f < 5; ++f) {
            const double sign = f < j ? -1.0 : 1.0;
            // Runs downwards so that poly[k - 1] still holds the value from before this factor;
            // upwards, the factor would feed on its own results.
            for (int k = 5; k > 0; --k) {
                poly[k] += sign * poly[k - 1];
            }
        }
        for (int k = 0; k <= 5; ++k) {
            t.c[j][k] = poly[k];
        }
    }
    return t;
}

// Filled at program start and only read afterwards. coefficientsAt() relies on it, so it must not
// be called from another file's static initialiser.
const BilinearTable kBilinear = bilinearTable();

// A non-finite input sample (or a history driven past the double range) would hold the recursive
// histories at NaN for the unit's life and silence it for good; once a block, after the last step,
// such histories start again from rest.
void clearIfNotFinite(double* xs, double* ys) {
    // The newest pair is enough to test: a non-finite output feeds into the next one through
    // a_[1], so it is still visible in ys[0] at the block's end.
    if (!std::isfinite(ys[0]) || !std::isfinite(xs[0])) {
        for (int k = 0; k < 5; ++k) {
            xs[k] = 0.0;
            ys[k] = 0.0;
        }
    }
}

} // namespace

CorlanSablinToneFilter::CorlanSablinToneFilter(int numerator, float sampleRate)
    : numerator_(numerator), k_(2.0 * static_cast<double>(sampleRate)), inst_(TimeConstantSec{0.1f}, sampleRate),
      mic_(TimeConstantSec{0.1f}, sampleRate), tone_(TimeConstantSec{0.1f}, sampleRate),
      instTaper_(taperOf(tables::kCorlanSablinInstVolumeTaper)),
      micTaper_(taperOf(tables::kCorlanSablinMicVolumeTaper)), toneTaper_(taperOf(tables::kCorlanSablinToneTaper)) {
    // The smoothers start at rest on the tapered knob positions 0.02, 0.02 and 0.066. No
    // coefficients are computed here: b_ stays zero until process() finds positions that differ
    // from the -1 held in lastPositions_.
    inst_.setImmediate(instTaper_.calc(0.02f));
    mic_.setImmediate(micTaper_.calc(0.02f));
    tone_.setImmediate(toneTaper_.calc(0.066f));
}

void CorlanSablinToneFilter::setInstVolume(float knob, bool immediate) {
    // The clamp comes before the taper, so a knob at 0 is looked up at 0.0001 and one at 1 at
    // 0.9999.
    inst_.setTarget(instTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

void CorlanSablinToneFilter::setMicVolume(float knob, bool immediate) {
    mic_.setTarget(micTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

void CorlanSablinToneFilter::setTone(float knob, bool immediate) {
    tone_.setTarget(toneTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

// updateCoefficients is generated beside the terms (CorlanSablinToneNetworkTerms.cpp), written out.

inline double CorlanSablinToneFilter::step(double x) {
    // x_[0] and y_[0] hold the previous sample, so b_[k] pairs with x_[k - 1]. a_[0] is not read:
    // the recursion assumes coefficients already divided by a0.
    double forward = b_[0] * x;
    for (int k = 1; k <= 5; ++k) {
        forward += b_[k] * x_[k - 1];
    }
    double feedback = a_[1] * y_[0];
    for (int k = 2; k <= 5; ++k) {
        feedback += a_[k] * y_[k - 1];
    }
    const double y = forward - feedback;
    // Shifts from the oldest slot, so each value is copied before it is overwritten. The histories
    // keep the double result; only the caller's output is rounded to float.
    for (int k = 4; k > 0; --k) {
        x_[k] = x_[k - 1];
        y_[k] = y_[k - 1];
    }
    x_[0] = x;
    y_[0] = y;
    return y;
}

void CorlanSablinToneFilter::process(const float* first, const float* last, float* out) {
    const int count = static_cast<int>(last - first);
    // Settled smoothers alone are not enough: after an immediate jump they can rest on positions
    // the coefficients do not follow yet. Such a block takes the per-sample loop, which updates on
    // its first sample.
    const bool resting = inst_.isSettled() && mic_.isSettled() && tone_.isSettled() &&
                         inst_.getCurrent() == lastPositions_[0] && mic_.getCurrent() == lastPositions_[1] &&
                         tone_.getCurrent() == lastPositions_[2];
    if (resting) {
        for (int n = 0; n < count; ++n) {
            out[n] = static_cast<float>(step(first[n]));
        }
    } else {
        for (int n = 0; n < count; ++n) {
            const float positions[3] = {inst_.process(), mic_.process(), tone_.process()};
            // An exact comparison, made before step(), so every sample is filtered with the
            // coefficients of its own positions.
            if (positions[0] != lastPositions_[0] || positions[1] != lastPositions_[1] ||
                positions[2] != lastPositions_[2]) {
                updateCoefficients(positions[0], positions[1], positions[2]);
                for (int k = 0; k < 3; ++k) {
                    lastPositions_[k] = positions[k];
                }
            }
            out[n] = static_cast<float>(step(first[n]));
        }
    }
    clearIfNotFinite(x_, y_);
}

CorlanSablinTonestack::CorlanSablinTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), inst_(sampleRate),
      mic_(sampleRate) {}

void CorlanSablinTonestack::setInstVolume(float knob, bool immediate) {
    // Each filter has its own smoothers, so both must receive the same target and flag for their
    // shared denominator to stay equal.
    inst_.setInstVolume(knob, immediate);
    mic_.setInstVolume(knob, immediate);
}

void CorlanSablinTonestack::setMicVolume(float knob, bool immediate) {
    inst_.setMicVolume(knob, immediate);
    mic_.setMicVolume(knob, immediate);
}

void CorlanSablinTonestack::setTone(float knob, bool immediate) {
    inst_.setTone(knob, immediate);
    mic_.setTone(knob, immediate);
}

std::array<double, 18> CorlanSablinTonestack::analogue(double inst, double mic, double tone) {
    // Indexed by exponent 0..2. A term with exponents 1, 0, 2 adds constant x inst x tone squared
    // to its slot, and several terms may add to one slot.
    const double iv[3] = {1.0, inst, inst * inst};
    const double mv[3] = {1.0, mic, mic * mic};
    const double tv[3] = {1.0, tone, tone * tone};
    std::array<double, 18> analog{};
    for (const Term& t : kTerms) {
        analog[static_cast<std::size_t>(t.coefficient)] += t.constant * iv[t.inst] * mv[t.mic] * tv[t.tone];
    }
    return analog;
}

std::array<double, 18> CorlanSablinTonestack::coefficientsAt(double kBilinearConstant, double inst, double mic,
                                                              double tone) {
    const std::array<double, 18> analog = analogue(inst, mic, tone);
    std::array<double, 18> out{};
    for (int block = 0; block < 3; ++block) {
        // s^j becomes K^j (1 - z^-1)^j / (1 + z^-1)^j, and multiplying through by (1 + z^-1)^5
        // leaves row j of the table. Each analogue coefficient therefore spreads over all six
        // digital ones of its block; kj carries K^j.
        double kj = 1.0;
        for (int j = 0; j <= 5; ++j) {
            const double v = analog[static_cast<std::size_t>(block * 6 + j)] * kj;
            for (int k = 0; k <= 5; ++k) {
                out[static_cast<std::size_t>(block * 6 + k)] += v * kBilinear.c[j][k];
            }
            kj *= kBilinearConstant;
        }
    }
    // Slot 12 is a0 and must not be zero. Scaling numerators and denominator alike leaves the
    // responses unchanged; a0 is then written as exactly 1 because the product may miss it by
    // rounding.
    const double reciprocal = 1.0 / out[12];
    for (double& c : out) {
        c *= reciprocal;
    }
    out[12] = 1.0;
    return out;
}

void CorlanSablinTonestack::process(float* instrument, float* mic, float* out) {
    // Both input blocks are overwritten here. The sum reads index i of each before writing out[i],
    // which is why out may be one of them.
    filterPaths(instrument, mic);
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = (instrument[i] + mic[i]) * kSumGain;
    }
}

void CorlanSablinTonestack::filterPaths(float* instrument, float* mic) {
    inst_.process(instrument, instrument + blockSize_, instrument);
    mic_.process(mic, mic + blockSize_, mic);
}
