#include "amp/common/CorlanSablinToneNetwork.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/kernels/SharedPolePair.h"
#include "tables/CorlanSablinTables.h"

namespace {

using ampstage::clampTo;
using ampstage::taperOf;

// c[j][k]: the coefficient of z^-k in (1 - z^-1)^j (1 + z^-1)^(5 - j).
struct BilinearTable {
    double c[6][6];
};

BilinearTable bilinearTable() {
    BilinearTable t{};
    for (int j = 0; j <= 5; ++j) {
        double poly[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        for (int f = 0; f < 5; ++f) {
            const double sign = f < j ? -1.0 : 1.0;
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

const BilinearTable kBilinear = bilinearTable();

// A non-finite input sample (or a history driven past the double range) would hold the recursive
// histories at NaN for the unit's life and silence it for good; once a block, after the last step,
// such histories start again from rest.
void clearIfNotFinite(double* xs, double* ys) {
    if (!std::isfinite(ys[0]) || !std::isfinite(xs[0])) {
        for (int k = 0; k < 5; ++k) {
            xs[k] = 0.0;
            ys[k] = 0.0;
        }
    }
}

} // namespace

CorlanSablinTonestack::CorlanSablinTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), k_(2.0 * static_cast<double>(sampleRate)),
      instTaper_(taperOf(tables::kCorlanSablinInstVolumeTaper)),
      micTaper_(taperOf(tables::kCorlanSablinMicVolumeTaper)), toneTaper_(taperOf(tables::kCorlanSablinToneTaper)),
      inst_(TimeConstantSec{0.1f}, sampleRate), mic_(TimeConstantSec{0.1f}, sampleRate),
      tone_(TimeConstantSec{0.1f}, sampleRate) {
    inst_.setImmediate(instTaper_.calc(0.02f));
    mic_.setImmediate(micTaper_.calc(0.02f));
    tone_.setImmediate(toneTaper_.calc(0.066f));
}

void CorlanSablinTonestack::setInstVolume(float knob, bool immediate) {
    inst_.setTarget(instTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

void CorlanSablinTonestack::setMicVolume(float knob, bool immediate) {
    mic_.setTarget(micTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

void CorlanSablinTonestack::setTone(float knob, bool immediate) {
    tone_.setTarget(toneTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

std::array<double, 18> CorlanSablinTonestack::analogue(double inst, double mic, double tone) {
    const double iv[3] = {1.0, inst, inst * inst};
    const double mv[3] = {1.0, mic, mic * mic};
    const double tv[3] = {1.0, tone, tone * tone};
    std::array<double, 18> analog{};
    for (const Term& t : kTerms) {
        analog[static_cast<std::size_t>(t.coefficient)] += t.constant * iv[t.inst] * mv[t.mic] * tv[t.tone];
    }
    return analog;
}

std::array<double, 18> CorlanSablinTonestack::coefficients(double inst, double mic, double tone) const {
    const std::array<double, 18> analog = analogue(inst, mic, tone);
    std::array<double, 18> out{};
    for (int block = 0; block < 3; ++block) {
        double kj = 1.0;
        for (int j = 0; j <= 5; ++j) {
            const double v = analog[static_cast<std::size_t>(block * 6 + j)] * kj;
            for (int k = 0; k <= 5; ++k) {
                out[static_cast<std::size_t>(block * 6 + k)] += v * kBilinear.c[j][k];
            }
            kj *= k_;
        }
    }
    const double reciprocal = 1.0 / out[12];
    for (double& c : out) {
        c *= reciprocal;
    }
    out[12] = 1.0;
    return out;
}

void CorlanSablinTonestack::process(float* instrument, float* mic, float* out) {
    filterPaths(instrument, mic);
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = (instrument[i] + mic[i]) * 1.23f;
    }
}

void CorlanSablinTonestack::filterPaths(float* instrument, float* mic) {
    // The two networks side by side (sharedpolepair), re-tuned whenever a smoothed control moves.
    sharedpolepair::Steps networks(current_, {xA_, yA_}, {xB_, yB_});
    for (int i = 0; i < blockSize_; ++i) {
        const float positions[3] = {inst_.process(), mic_.process(), tone_.process()};
        if (positions[0] != lastPositions_[0] || positions[1] != lastPositions_[1] ||
            positions[2] != lastPositions_[2]) {
            current_ = coefficients(positions[0], positions[1], positions[2]);
            for (int k = 0; k < 3; ++k) {
                lastPositions_[k] = positions[k];
            }
            networks.tune(current_);
        }
        const sharedpolepair::Outputs y = networks(instrument[i], mic[i]);
        instrument[i] = static_cast<float>(y.first);
        mic[i] = static_cast<float>(y.second);
    }
    networks.store();
    clearIfNotFinite(xA_, yA_);
    clearIfNotFinite(xB_, yB_);
}
