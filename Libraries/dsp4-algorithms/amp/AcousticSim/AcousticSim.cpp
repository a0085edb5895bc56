/*
 * Turns a guitar signal into an acoustic-sounding one, block by block: compressor, gain and fade,
 * then the selected filter bank, tone stack, output gain and clipper. The stereo form mixes to
 * mono and calls the mono form, which works in work_. A deferred change of bank is shared between
 * setPreFiltType(), which stores the request and starts the fade-out, and process(), which swaps
 * the bank once the signal has faded and starts the fade-in.
 */
#include "amp/AcousticSim/AcousticSim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/SharedToneStack.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "tables/AcousticSimTables.h"

namespace {

// A fullScale of 4.2426 gives an input scale of 1, and 8.4852 gives 2.
constexpr float kLevelForUnitScale = 4.2426f;
constexpr float kFadeCutoffHz = 20.0f;
// -100 dB. The fade is compared with this small level, not with exactly 0.
constexpr float kFadeFloor = 0.00001f;
constexpr float kClipLimit = 5.0f;

// Builds one biquad from a table row. Kinds without a case become a peak, so the caller must leave
// out the two sv kinds, which have filters of their own.
BiQuad section(const tables::AcousticSimFilter& f, float sampleRate) {
    switch (f.kind) {
    case tables::AcousticSimFilter::highShelf:
        return BqHighShelf(f.gainDb, f.freqHz, f.q, sampleRate);
    case tables::AcousticSimFilter::lowShelf:
        return BqLowShelf(f.gainDb, f.freqHz, f.q, sampleRate);
    case tables::AcousticSimFilter::highPass:
        return BqHpf(0.0f, f.freqHz, f.q, sampleRate);
    default:
        return BqPeak(f.gainDb, f.freqHz, f.q, sampleRate);
    }
}

} // namespace

AcousticSimPreFilter::AcousticSimPreFilter(int blockSize, float sampleRate)
    : blockSize_(blockSize), highPass_(30.0f, 0.54f, sampleRate), highShelf_(20.0f, 6400.0f, 1.0f, sampleRate) {
    // With all six banks built here, select() has just an index to change and allocates nothing.
    for (int b = 0; b < 6; ++b) {
        const tables::AcousticSimBank& bank = tables::kAcousticSimBanks[b];
        for (int k = 0; k < bank.count; ++k) {
            const tables::AcousticSimFilter& f = bank.filters[k];
            if (f.kind != tables::AcousticSimFilter::svHighPass && f.kind != tables::AcousticSimFilter::svHighShelf) {
                sections_[static_cast<std::size_t>(b)].push_back(section(f, sampleRate));
            }
        }
    }
}

void AcousticSimPreFilter::process(float* block) {
    const tables::AcousticSimBank& bank = tables::kAcousticSimBanks[selected_];
    std::vector<BiQuad>& sections = sections_[static_cast<std::size_t>(selected_)];
    float* end = block + blockSize_;
    // Counts biquads apart from k, because sections_ has no entry for the sv rows: in a bank of
    // svHighPass, peak, peak, the row k = 1 uses sections[0].
    std::size_t next = 0;
    for (int k = 0; k < bank.count; ++k) {
        switch (bank.filters[k].kind) {
        case tables::AcousticSimFilter::svHighPass:
            // The sv filters are one instance each for all banks, with the settings given in the
            // constructor; the row decides just their place in the chain.
            highPass_.processHighPass(block, end, block);
            break;
        case tables::AcousticSimFilter::svHighShelf:
            highShelf_.processInPlace(block, blockSize_);
            break;
        default:
            sections[next++].process(block, end, block);
            break;
        }
    }
    if (bank.scale != 1.0f) {
        for (float* x = block; x != end; ++x) {
            *x *= bank.scale;
        }
    }
}

void AcousticSimPreFilter::reset() {
    // Clears the unselected banks too, since each keeps the state of its last use.
    for (auto& bank : sections_) {
        for (BiQuad& s : bank) {
            s.reset();
        }
    }
    highPass_.reset();
    highShelf_.reset();
}

// blockSize_ is declared first, so the members after it are built with the clamped size. The gain
// steps once per block and gets the block rate; the fade is applied per sample and gets the sample
// rate.
AcousticSim::AcousticSim(int blockSize, float sampleRate, float fullScale, float outputGain)
    : blockSize_(std::max(blockSize, 0)), inputScale_(fullScale / kLevelForUnitScale), outputGain_(outputGain),
      preFilter_(blockSize_, sampleRate), tone_(buildSharedToneStack(blockSize_, sampleRate)),
      gain_(30.0f, TimeConstantSec{0.1f}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      fade_(1.0f, kFadeCutoffHz, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f),
      compressor_(blockSize_, sampleRate), clipper_(blockSize_, kClipLimit) {
    compressor_.setMakeupGainDb(6.0f, 0);
    compressor_.setRatio(14.0f);
    compressor_.setThresholdDB(-30.0f, 0);
    compressor_.setAttackTime(0.0048f);
    compressor_.setReleaseTime(0.0398f);
}

void AcousticSim::setGain(float value, bool immediate) {
    // A NaN passes the limits below unchanged and would stay in the gain smoother for good,
    // silencing every later block; the gain keeps its setting.
    if (std::isnan(value)) {
        return;
    }
    const float g = 20.0f * std::min(std::max(value, 0.0f), 1.0f);
    gain_.setTarget(g, immediate);
}

void AcousticSim::setBass(float value, bool immediate) {
    ampblocks::setTone(tone_, 1, value, immediate);
}

void AcousticSim::setMid(float value, bool immediate) {
    ampblocks::setTone(tone_, 2, value, immediate);
}

void AcousticSim::setTreb(float value, bool immediate) {
    ampblocks::setTone(tone_, 3, value, immediate);
}

void AcousticSim::setPreFiltType(int type, bool immediate) {
    if (immediate) {
        preFilter_.select(type);
        return;
    }
    // A second request before the swap replaces the first, and the last type wins.
    pendingType_ = type;
    switchPending_ = true;
    fade_.setTarget(0.0f);
}

void AcousticSim::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* mono = mono_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    process(mono, mono + n, outL);
    std::copy(outL, outL + n, outR);
}

void AcousticSim::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* y = work_.data();
    const float g = gain_.process();
    // The fade level at the start of the block, which decides below whether the bank may change.
    const float f0 = fade_.process();
    for (int i = 0; i < n; ++i) {
        // Gain and fade come after the compressor, so neither alters the level it reacts to.
        y[i] = compressor_.process(inputScale_ * first[i]) * fade_.process() * g;
    }
    // While fading out, a first value below the floor means the whole block is practically silent,
    // so the swap happens before this block reaches the filters. The fade-in starts with the next
    // block.
    if (switchPending_ && f0 < kFadeFloor) {
        preFilter_.select(pendingType_);
        switchPending_ = false;
        fade_.setTarget(1.0f);
    }
    preFilter_.process(y);
    for (int i = 0; i < n; ++i) {
        y[i] = tone_.processSmoothed(y[i]) * outputGain_;
    }
    // Clips after the output gain, so the limit of 5 holds for the samples handed out.
    clipper_.processBlock(y);
    std::copy(y, y + n, out);
}

void AcousticSim::reset() {
    preFilter_.reset();
    tone_.reset();
    tone_.snapGains();
    gain_.setImmediate(gain_.getTarget());
    // With a bank change pending the target is 0, so the next block makes the swap at once.
    fade_.setImmediate(fade_.getTarget());
    compressor_.reset();
}
