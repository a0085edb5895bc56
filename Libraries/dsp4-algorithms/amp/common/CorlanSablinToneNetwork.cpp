#include "amp/common/CorlanSablinToneNetwork.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "amp/common/StageHelpers.h"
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

#if !defined(__SSE2__)
double filter(const std::array<double, 18>& c, int numerator, double x, double* xs, double* ys) {
    double y = c[static_cast<std::size_t>(numerator)] * x;
    for (int k = 1; k <= 5; ++k) {
        y += c[static_cast<std::size_t>(numerator + k)] * xs[k - 1] - c[static_cast<std::size_t>(12 + k)] * ys[k - 1];
    }
    for (int k = 4; k > 0; --k) {
        xs[k] = xs[k - 1];
        ys[k] = ys[k - 1];
    }
    xs[0] = x;
    ys[0] = y;
    return y;
}
#endif

void clearIfNotFinite(double* xs, double* ys) {
    if (!std::isfinite(ys[0]) || !std::isfinite(xs[0])) {
        for (int k = 0; k < 5; ++k) {
            xs[k] = 0.0;
            ys[k] = 0.0;
        }
    }
}

} // namespace

CorlanSablinToneNetworks::CorlanSablinToneNetworks(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), k_(2.0 * static_cast<double>(sampleRate)),
      instTaper_(taperOf(tables::kCorlanSablinInstVolumeTaper)),
      micTaper_(taperOf(tables::kCorlanSablinMicVolumeTaper)), toneTaper_(taperOf(tables::kCorlanSablinToneTaper)),
      inst_(TimeConstantSec{0.1f}, sampleRate), mic_(TimeConstantSec{0.1f}, sampleRate),
      tone_(TimeConstantSec{0.1f}, sampleRate) {
    inst_.setImmediate(instTaper_.calc(0.02f));
    mic_.setImmediate(micTaper_.calc(0.02f));
    tone_.setImmediate(toneTaper_.calc(0.066f));
}

void CorlanSablinToneNetworks::setInstVolume(float knob, bool immediate) {
    inst_.setTarget(instTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

void CorlanSablinToneNetworks::setMicVolume(float knob, bool immediate) {
    mic_.setTarget(micTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

void CorlanSablinToneNetworks::setTone(float knob, bool immediate) {
    tone_.setTarget(toneTaper_.calc(clampTo(knob, 0.0001f, 0.9999f)), immediate);
}

std::array<double, 18> CorlanSablinToneNetworks::analogue(double inst, double mic, double tone) {
    const double iv[3] = {1.0, inst, inst * inst};
    const double mv[3] = {1.0, mic, mic * mic};
    const double tv[3] = {1.0, tone, tone * tone};
    std::array<double, 18> analog{};
    for (const Term& t : kTerms) {
        analog[static_cast<std::size_t>(t.coefficient)] += t.constant * iv[t.inst] * mv[t.mic] * tv[t.tone];
    }
    return analog;
}

std::array<double, 18> CorlanSablinToneNetworks::coefficients(double inst, double mic, double tone) const {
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
    const double a0 = out[12];
    for (double& c : out) {
        c /= a0;
    }
    return out;
}

void CorlanSablinToneNetworks::process(float* instrument, float* mic) {
#if defined(__SSE2__)
    // The two networks side by side in the lanes of a double vector (A low, B high), each lane the
    // scalar form's arithmetic (filter()) in its order; the histories in registers for the block.
    __m128d xs[5], ys[5], num[6], den[6];
    for (int k = 0; k < 5; ++k) {
        xs[k] = _mm_set_pd(xB_[k], xA_[k]);
        ys[k] = _mm_set_pd(yB_[k], yA_[k]);
    }
    const auto load = [&] {
        for (int k = 0; k <= 5; ++k) {
            num[k] = _mm_set_pd(current_[static_cast<std::size_t>(6 + k)], current_[static_cast<std::size_t>(k)]);
            den[k] = _mm_set1_pd(current_[static_cast<std::size_t>(12 + k)]);
        }
    };
    load();
#endif
    for (int i = 0; i < blockSize_; ++i) {
        const float positions[3] = {inst_.process(), mic_.process(), tone_.process()};
        if (positions[0] != lastPositions_[0] || positions[1] != lastPositions_[1] ||
            positions[2] != lastPositions_[2]) {
            current_ = coefficients(positions[0], positions[1], positions[2]);
            for (int k = 0; k < 3; ++k) {
                lastPositions_[k] = positions[k];
            }
#if defined(__SSE2__)
            load();
#endif
        }
#if defined(__SSE2__)
        const __m128d x = _mm_set_pd(static_cast<double>(mic[i]), static_cast<double>(instrument[i]));
        __m128d y = _mm_mul_pd(num[0], x);
#pragma GCC unroll 5
        for (int k = 1; k <= 5; ++k) {
            y = _mm_add_pd(y, _mm_sub_pd(_mm_mul_pd(num[k], xs[k - 1]), _mm_mul_pd(den[k], ys[k - 1])));
        }
#pragma GCC unroll 4
        for (int k = 4; k > 0; --k) {
            xs[k] = xs[k - 1];
            ys[k] = ys[k - 1];
        }
        xs[0] = x;
        ys[0] = y;
        instrument[i] = static_cast<float>(_mm_cvtsd_f64(y));
        mic[i] = static_cast<float>(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)));
#else
        const std::array<double, 18>& c = current_;
        instrument[i] = static_cast<float>(filter(c, 0, instrument[i], xA_, yA_));
        mic[i] = static_cast<float>(filter(c, 6, mic[i], xB_, yB_));
#endif
    }
#if defined(__SSE2__)
    for (int k = 0; k < 5; ++k) {
        xA_[k] = _mm_cvtsd_f64(xs[k]);
        xB_[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(xs[k], xs[k]));
        yA_[k] = _mm_cvtsd_f64(ys[k]);
        yB_[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(ys[k], ys[k]));
    }
#endif
    clearIfNotFinite(xA_, yA_);
    clearIfNotFinite(xB_, yB_);
}
