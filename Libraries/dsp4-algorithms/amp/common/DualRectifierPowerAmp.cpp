#include "amp/common/DualRectifierPowerAmp.h"

#include "amp/common/CurveBlocks.h"
#include "dsp4-math/SVChainLanes.h"

#include <algorithm>
#include <cstddef>

#include "tables/DualRectifierTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/DualRectifierCurves.h"

namespace {

constexpr float kLowestPosition = 1e-10f;
constexpr float kHighestPosition = 0.9999f;
constexpr float kVoicingInputLevel = 0.199526f;
constexpr float kVoicingHighShelfQ = 0.5f;

// The tone-stack setters' hold: at or below 1e-10 the position is 1e-10, at or above 0.9999 it is
// 0.9999. A NaN, which no knob gives, fails the first test and is held at the lowest position,
// next to the 0 that the lookup's own clamp would make of it.
float heldPosition(float value) {
    if (!(value > kLowestPosition)) {
        return kLowestPosition;
    }
    return value < kHighestPosition ? value : kHighestPosition;
}

} // namespace

DualRectifierTonestack::DualRectifierTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), trebleShelf_(0.0f, 5000.0f, 0.35f, sampleRate),
      presenceShelf_(0.0f, 1200.0f, 0.5f, sampleRate), midShelf_(0.0f, 500.0f, 0.707f, sampleRate),
      bassShelf_(0.0f, 110.0f, 1.0f, sampleRate), network_(sampleRate) {
    schedules_[kTrebleLevel].init(tables::endpoints(tables::kDualRectTrebleLevel));
    schedules_[kTrebleShelfGain].init(tables::endpoints(tables::kDualRectTrebleShelfGainDb));
    schedules_[kMidShelfGain].init(tables::endpoints(tables::kDualRectMidShelfGainDb));
    schedules_[kBassShelfGain].init(tables::endpoints(tables::kDualRectBassShelfGainDb));
    schedules_[kNetworkMaster].init(tables::endpoints(tables::kDualRectMasterTaper));
    schedules_[kNetworkPresence].init(tables::endpoints(tables::kDualRectPresenceTaper));
    schedules_[kPresenceShelfGain].init(tables::endpoints(tables::kDualRectPresenceShelfGainDb));
    schedules_[kNetworkBass].init(tables::endpoints(tables::kDualRectBassTaper));
    schedules_[kNetworkMid].init(tables::endpoints(tables::kDualRectMidTaper));
    schedules_[kNetworkTreble].init(tables::endpoints(tables::kDualRectTrebleTaper));
    smoothers_.reserve(kScheduleCount);
    for (int i = 0; i < kScheduleCount; ++i) {
        smoothers_.emplace_back(sampleRate);
    }
    updateCoefficients(0.5, 0.5, 0.5, 0.5, 0.5);
}

void DualRectifierTonestack::updateCoefficients(double bass, double mid, double treble, double master, double presence) {
    const NetworkPolynomials p = dualRectifierTonestackPolynomials(bass, mid, treble, master, presence);
    network_.setAnalog(p.n, p.d);
}

void DualRectifierTonestack::feed(std::initializer_list<Schedule> schedules, float value, bool immediate) {
    const float position = heldPosition(value);
    for (Schedule s : schedules) {
        SmoothedValue& smoother = smoothers_[static_cast<std::size_t>(s)];
        const float v = schedules_[s].calc(position);
        smoother.setTarget(v, immediate);
    }
}

void DualRectifierTonestack::setBass(float value, bool immediate) {
    feed({kBassShelfGain, kNetworkBass}, value, immediate);
}
void DualRectifierTonestack::setMid(float value, bool immediate) {
    feed({kMidShelfGain, kNetworkMid}, value, immediate);
}
void DualRectifierTonestack::setTreb(float value, bool immediate) {
    feed({kTrebleLevel, kTrebleShelfGain, kNetworkTreble}, value, immediate);
}
void DualRectifierTonestack::setMaster(float value, bool immediate) {
    feed({kNetworkMaster}, value, immediate);
}
void DualRectifierTonestack::setPresence(float value, bool immediate) {
    feed({kPresenceShelfGain, kNetworkPresence}, value, immediate);
}

bool DualRectifierTonestack::rests() const {
    if (!designed_) {
        return false;
    }
    for (std::size_t i = 0; i < smoothers_.size(); ++i) {
        if (!smoothers_[i].isSettled() || !(smoothers_[i].getCurrent() == applied_[i])) {
            return false;
        }
    }
    return true;
}

void DualRectifierTonestack::process(float* block) {
    if (rests()) {
        // Every smoothed value stays at the one the filters were set for: the per-sample loop's
        // steps without its checks (the network's redesign at the block's start gives the
        // coefficients it holds), the shelves as block passes.
        for (int n = 0; n < blockSize_; ++n) {
            block[n] = static_cast<float>(network_.processSampleNumeratorFirst(block[n]));
        }
        processSVChainScaled<1>({&trebleShelf_}, block, blockSize_, applied_[kTrebleLevel]);
        processSVChain<3>({&presenceShelf_, &midShelf_, &bassShelf_}, block, blockSize_);
        return;
    }
    for (int n = 0; n < blockSize_; ++n) {
        std::array<float, kScheduleCount> now;
        for (std::size_t i = 0; i < now.size(); ++i) {
            now[i] = smoothers_[i].process();
        }
        // A redesign only where a smoothed value moved: once settled, the filters stay as they are. The
        // same positions design the same coefficients bit for bit, and a redesign on every sample
        // regardless would spend far more than the unit may.
        if (n == 0 || now[kNetworkBass] != applied_[kNetworkBass] || now[kNetworkMid] != applied_[kNetworkMid] ||
            now[kNetworkTreble] != applied_[kNetworkTreble] || now[kNetworkMaster] != applied_[kNetworkMaster] ||
            now[kNetworkPresence] != applied_[kNetworkPresence]) {
            updateCoefficients(now[kNetworkBass], now[kNetworkMid], now[kNetworkTreble], now[kNetworkMaster],
                   now[kNetworkPresence]);
        }
        float v = static_cast<float>(network_.processSampleNumeratorFirst(block[n]));

        if (now[kTrebleShelfGain] != applied_[kTrebleShelfGain] || !designed_) {
            trebleShelf_.setGainDB(now[kTrebleShelfGain]);
        }
        trebleShelf_.process(&v, &v + 1, &v);
        v *= now[kTrebleLevel];
        if (now[kPresenceShelfGain] != applied_[kPresenceShelfGain] || !designed_) {
            presenceShelf_.setGainDB(now[kPresenceShelfGain]);
        }
        presenceShelf_.process(&v, &v + 1, &v);
        if (now[kMidShelfGain] != applied_[kMidShelfGain] || !designed_) {
            midShelf_.setGainDB(now[kMidShelfGain]);
        }
        midShelf_.process(&v, &v + 1, &v);
        if (now[kBassShelfGain] != applied_[kBassShelfGain] || !designed_) {
            bassShelf_.setGainDB(now[kBassShelfGain]);
        }
        bassShelf_.process(&v, &v + 1, &v);
        designed_ = true;
        applied_ = now;
        block[n] = v;
    }
}

DualRectifierPowerAmp::DualRectifierPowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampler_(blockSize_, kOversampling, 10),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      voicingShelfLow_(0.0f, 350.0f, 0.6f, sampleRate), voicingShelfHigh_(0.0f, 16000.0f, 0.6f, sampleRate),
      lowCut_(-23.0f, 17.5f, 0.35f, sampleRate), splitterA_(splineOf(tables::kDualRectSplitterCurveA)),
      splitterB_(splineOf(tables::kDualRectSplitterCurveB)), tubeA_(splineOf(tables::kDualRectTubeCurveA)),
      tubeB_(splineOf(tables::kDualRectTubeCurveB)),
      dcBlocker_(5.0f, static_cast<float>(kOversampling) * sampleRate, 0.0f) {
    voicing_[0].init(tables::endpoints(tables::kDualRectPowerShelfGainDb));
    voicing_[1].init(tables::endpoints(tables::kDualRectPowerTopShelfFreq));
    voicing_[2].init(tables::endpoints(tables::kDualRectPowerTopShelfGainDb));
    voicingSmoothers_.reserve(3);
    for (int i = 0; i < 3; ++i) {
        voicingSmoothers_.emplace_back(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1));
    }
}

void DualRectifierPowerAmp::setVoicing(float value, bool immediate) {
    for (std::size_t i = 0; i < voicing_.size(); ++i) {
        const float v = voicing_[i].calc(value);
        voicingSmoothers_[i].setTarget(v, immediate);
    }
}

void DualRectifierPowerAmp::processVoicing(float* block) {
    const int n = blockSize_;
    const float lowGainDb = voicingSmoothers_[0].process();
    const float highFreqHz = voicingSmoothers_[1].process();
    const float highGainDb = voicingSmoothers_[2].process();
    voicingShelfLow_.setGainDB(lowGainDb);
    voicingShelfHigh_.setAllParameters(highGainDb, highFreqHz, kVoicingHighShelfQ);
    for (int i = 0; i < n; ++i) {
        block[i] *= kVoicingInputLevel;
    }
    // The three voicing filters in series in skewed vector lanes (their passes in turn, bit for bit).
    processSVChain<3>({&voicingShelfLow_, &voicingShelfHigh_, &lowCut_}, block, n);
}

void DualRectifierPowerAmp::process(float* block) {
    const int n = blockSize_;
    if (n == 0) {
        return;
    }
    processVoicing(block);

    float* over = oversampled_.data();
    float* const end = over + kOversampling * n;
    sampler_.getUpsampler().upsample(block, over, n, kOversampling);
    sampler_.getUpFilter()->process(over, end, over);
    // Each curve four values per vector (calcBlock), then the halves' sum, a part of the block at a
    // time through the halves' buffers; then the DC blocker over the block.
    constexpr int kPart = 256;
    float halfA[kPart];
    float halfB[kPart];
    for (float* part = over; part < end; part += kPart) {
        const int samples = static_cast<int>(std::min<std::ptrdiff_t>(kPart, end - part));
        splitterA_.calcBlock(part, halfA, samples, true);
        splitterB_.calcBlock(part, halfB, samples, true);
        tubeA_.calcBlock(halfA, halfA, samples);
        tubeB_.calcBlock(halfB, halfB, samples);
        for (int i = 0; i < samples; ++i) {
            part[i] = halfA[i] + halfB[i] - kRestLevel;
        }
    }
    dcBlocker_.processHighPass(over, end, over);
    sampler_.getDownFilter()->process(over, end, over);
    sampler_.getDownsampler().downsample(over, block, n, kOversampling);
}

DualRectifierOutputEq::DualRectifierOutputEq(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), lowShelf1_(3.3f, 70.0f, 0.7f, sampleRate),
      bell2_(-0.5f, 120.5f, 1.1f, sampleRate), bell3_(3.5f, 120.5f, 7.0f, sampleRate),
      bell4_(1.1f, 208.0f, 1.8f, sampleRate), bell5_(-1.7f, 320.0f, 2.6f, sampleRate),
      bell6_(1.0f, 800.0f, 0.5f, sampleRate), highShelf7_(7.0f, 1200.0f, 0.5f, sampleRate),
      bell8_(0.8f, 4000.0f, 0.707f, sampleRate), highShelf9_(-2.5f, 10000.0f, 0.6f, sampleRate) {}

void DualRectifierOutputEq::process(float* block) {
    const int n = blockSize_;
    // The nine sections in series in one skewed pass, four filters a vector, each a sample step
    // behind the one before (bit for bit their passes in turn).
    processSVChain<9>({&highShelf9_, &bell8_, &highShelf7_, &bell6_, &bell5_, &bell4_, &bell3_, &bell2_, &lowShelf1_},
                      block, n);
    for (int i = 0; i < n; ++i) {
        block[i] = static_cast<float>(static_cast<double>(block[i]) * kOutputLevel);
    }
}
