#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "amp/common/PowerSupply2.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"

// Small pieces the amp classes share: a three-band tone block's parameters from its table, a tone-table
// control with its snap, a sag preset of a PowerSupply2, a one-pole high-pass on one sample, a mono
// process on a stereo pair's mean, and a fixed chain of four biquads.
namespace ampblocks {

// Splits, then per band the gain at control 0 and 1 and its start (tables::k...Tone).
inline ThreeBandTone::Parameters toneBlock(const std::array<float, 11>& p) {
    return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10]};
}

// Control 1, 2 or 3 of a tone table (held within 0 .. 1, NaN as 0 there); immediate snaps its gains.
inline void setTone(ThreeDli& tone, int control, float value, bool immediate) {
    control == 1 ? tone.setControl1(value) : (control == 2 ? tone.setControl2(value) : tone.setControl3(value));
    if (immediate) {
        tone.snapGains();
    }
}

// Row index of (attack s, release s, threshold, ratio) presets, held within 0 .. 2 so that it never
// reads past the three rows.
inline void setSagPreset(PowerSupply2& supply, const float (&rows)[3][4], int index) {
    const float* row = rows[std::clamp(index, 0, 2)];
    supply.setAttackTime(row[0]);
    supply.setReleaseTime(row[1]);
    supply.setThreshold(row[2]);
    supply.setRatio(row[3]);
}

// x minus its lag, one sample.
inline float highPassSample(OnePoleLag& lag, float x) {
    float y;
    lag.processHighPass(&x, &x + 1, &y);
    return y;
}

// A mono process on the mean of two inputs: (inL + inR) x 0.5 into mean (mean.size() samples), then
// process(mean, result), then result copied into copy.
template <typename Process>
void processMean(const float* inL, const float* inR, std::vector<float>& mean, float* result, float* copy,
                 Process process) {
    for (std::size_t i = 0; i < mean.size(); ++i) {
        mean[i] = (inL[i] + inR[i]) * 0.5f;
    }
    process(mean.data(), result);
    std::copy(result, result + mean.size(), copy);
}

} // namespace ampblocks

// The output equaliser of several amps: four fixed biquads in series over one block, through a
// work buffer of the block's size: the first runs from the input into the buffer, the second from
// the buffer back into the input range (which is overwritten), the third from there into the
// buffer and the fourth from the buffer into out. out may be begin; each section keeps its state
// across blocks. Each section is held as the kind it was designed as (a peak, a high-pass, a high
// shelf or a low-pass); the amps order the kinds as their voicings need.
class FourBiquadCascade {
public:
    using Section = std::variant<BqPeak, BqHpf, BqHighShelf, BqLpf>;

    FourBiquadCascade(Section first, Section second, Section third, Section fourth, int blockSize)
        : sections_{std::move(first), std::move(second), std::move(third), std::move(fourth)},
          work_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {}

    // [begin, end) holds at most one block (the block size given at construction); a longer range
    // is cut to it, so that nothing is written past the work buffer or out.
    void process(float* begin, float* end, float* out) {
        const std::ptrdiff_t n = std::min<std::ptrdiff_t>(end - begin, static_cast<std::ptrdiff_t>(work_.size()));
        if (n <= 0) {
            return;
        }
        end = begin + n;
        float* w = work_.data();
        section(sections_[0]).process(begin, end, w);
        section(sections_[1]).process(w, w + n, begin);
        section(sections_[2]).process(begin, end, w);
        section(sections_[3]).process(w, w + n, out);
    }

    void reset() {
        for (Section& s : sections_) {
            section(s).reset();
        }
    }

    // Section 0 .. 3 in the order they run, as the kind it was built as (its gain, frequency and Q
    // read back through the section's own getters).
    const BiQuad& getSection(int index) const { return section(sections_[static_cast<std::size_t>(index)]); }

private:
    // The section's filter, whatever its kind: every kind runs BiQuad's own block step and reset.
    template <typename Held> using BaseOf = std::conditional_t<std::is_const_v<Held>, const BiQuad, BiQuad>;
    template <typename Held> static BaseOf<Held>& section(Held& s) {
        return std::visit([](auto& kind) -> BaseOf<Held>& { return kind; }, s);
    }

    std::array<Section, 4> sections_;
    std::vector<float> work_;
};
