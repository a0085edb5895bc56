#include "delay/common/GranularLayers.h"

#include <algorithm>
#include <cmath>

#include "common/IntRange.h"

namespace {

// Each voice is seeded with the next value of a chain that starts at 1, so the voices of one
// engine draw different sequences and every engine built alike draws the same ones.
std::uint32_t nextSeed(std::uint32_t& chain) {
    chain = chain * 1103515245u + 12345u;
    return (chain >> 16) & 0x7fffu;
}

// int(seconds x fs), the time as given: a length past the voices' buffers or below zero is played
// safely by the voice (its recording wraps at the buffer's end, below the shortest loop it passes
// its dry part). Only a product past int's range, whose conversion would be undefined, is held to
// the nearest int a float reaches (and a NaN, which has no sample count, gives none).
int loopSamples(float seconds, float sampleRate) {
    return heldToIntRange(seconds * sampleRate);
}

} // namespace

// In order: every voice at blend 1 (wet only); the loop time and the layers spread over it; every
// voice at 4 repeats (unless frozen), the engine's repeat count; each active layer's speed lock
// released with speed code 1 as the speed it takes up; pitch shift 0 and arpeggio scale 0 (none) on
// every voice. The 4 is the repeat count and the 1 the speed code: as a speed mode of 4 and a loop
// length of 1 they would give every voice a code outside -1..3 and every active layer a one-sample
// loop that undoes the spread just made. Each voice draws from a generator of its own, seeded from
// the engine's fixed chain (the reference generator's sequence from seed 1), rather than from the C library's
// generator: this platform's rand does not give the 0 to 32767 the draws are made for, and one
// state for the whole process would be drawn from by every thread that runs units (GranularVoice
// gives both reasons).
GranularLayers::GranularLayers(int blockSize, float sampleRate, float bufferSeconds, int maxLayers)
    : blockSize_(blockSize), sampleRate_(sampleRate), width_(sampleRate), bufferSeconds_(bufferSeconds),
      maxLayers_(std::max(0, maxLayers)), activeLayers_(maxLayers_),
      loopTime_(loopSamples(bufferSeconds, sampleRate)) {
    voices_.reserve(static_cast<std::size_t>(maxLayers_));
    std::uint32_t seedChain = 1u;
    for (int i = 0; i < maxLayers_; ++i) {
        voices_.emplace_back(blockSize_, sampleRate_, kVoiceBufferSeconds, nextSeed(seedChain));
        voices_.back().setBlend(1.0f, false);
    }
    setNumLayers(activeLayers_, false);
    setNumLoops(repeatCount_);
    for (int i = 0; i < activeLayers_; ++i) {
        auto& v = voices_[static_cast<std::size_t>(i)];
        v.setSpeedLock(false);
        v.setSpeedMode(1);
    }
    for (auto& v : voices_) {
        v.setPitchShift(0);
        v.setArpScale(0);
    }
}

template <typename Step> void GranularLayers::mix(float inL, float inR, float& outL, float& outR, Step step) {
    const float e = 0.5f * width_.process() + 0.5f;
    const float m = 0.5f * inL + 0.5f * inR;
    float left = 0.0f;
    float right = 0.0f;
    for (int i = 0; i < maxLayers_; ++i) {
        const float y = step(voices_[static_cast<std::size_t>(i)], m);
        if (i >= activeLayers_) {
            continue;
        }
        if (i % 2 == 0) {
            left += e * y;
            right += (1.0f - e) * y;
        } else {
            left += (1.0f - e) * y;
            right += e * y;
        }
    }
    outL = left;
    outR = right;
}

void GranularLayers::process(float inL, float inR, float& outL, float& outR) {
    mix(inL, inR, outL, outR, [](GranularVoice& v, float m) { return v.process(m); });
}

void GranularLayers::processArp(float inL, float inR, float& outL, float& outR) {
    mix(inL, inR, outL, outR, [](GranularVoice& v, float m) { return v.processArp(m); });
}

void GranularLayers::spreadLayers(bool immediate) {
    int length = loopTime_;
    for (int i = 0; i < activeLayers_; ++i) {
        auto& v = voices_[static_cast<std::size_t>(i)];
        v.setLength(length, immediate);
        v.setInputDelay(i == activeLayers_ - 1 ? 0.0f : static_cast<float>(length), immediate);
        length = static_cast<int>(static_cast<float>(length) / divisor_);
    }
}

void GranularLayers::setNumLayers(int n, bool immediate) {
    activeLayers_ = std::min(n, maxLayers_);
    if (n < 1) {
        return;
    }
    spreadLayers(immediate);
}

void GranularLayers::setLoopTime(float seconds, bool immediate) {
    // A NaN has no sample count (its conversion to int is undefined): the last time stays.
    if (std::isnan(seconds)) {
        return;
    }
    loopTime_ = loopSamples(seconds, sampleRate_);
    if (activeLayers_ >= 1) {
        spreadLayers(immediate);
    }
}

void GranularLayers::setNumLoops(int n) {
    repeatCount_ = n;
    if (!freeze_) {
        for (auto& v : voices_) {
            v.setNumLoops(n);
        }
    }
}

void GranularLayers::setFreeze(bool on) {
    freeze_ = on;
    for (auto& v : voices_) {
        v.setFreeze(on);
        if (!on) {
            v.setNumLoops(repeatCount_);
        }
    }
}

void GranularLayers::setPitchShift(int semitones) {
    for (auto& v : voices_) {
        v.setPitchShift(semitones);
    }
}

void GranularLayers::setReverse(bool on) {
    for (auto& v : voices_) {
        v.setReverse(on);
    }
}

void GranularLayers::setSpeedMode(int code) {
    const int half = activeLayers_ / 2;
    for (int i = 0; i < activeLayers_; ++i) {
        auto& v = voices_[static_cast<std::size_t>(i)];
        const bool first = i < half;
        v.setSpeedLock(false);
        switch (code) {
        case -1:
        case 0:
        case 1:
        case 2:
        case 3:
            v.setSpeedMode(code);
            break;
        case 4:
            v.setSpeedMode(first ? 1 : 0);
            break;
        case 5:
            v.setSpeedMode(first ? 2 : 0);
            break;
        case 6:
            v.setSpeedMode(first ? 3 : 0);
            break;
        case 7:
            v.setSpeedMode(first ? 2 : 1);
            break;
        case 8:
            v.setSpeedMode(first ? 3 : 1);
            break;
        case 9:
            v.setSpeedMode(first ? 3 : 2);
            break;
        case 10:
            v.setSpeedMode(3 - i);
            break;
        case 11:
            v.setSpeedLock(true);
            break;
        default:
            v.setSpeedMode(1);
            break;
        }
    }
}

void GranularLayers::undoOverdub() {
    for (auto& v : voices_) {
        v.startUndo();
    }
}

// A layer index outside the bank names no voice: the overdub is dropped rather than copied past the
// end of the voice array.
void GranularLayers::assignOverdub(int layer, const float* windowed, const float* raw, int length) {
    if (layer < 0 || layer >= maxLayers_) {
        return;
    }
    voices_[static_cast<std::size_t>(layer)].startOverdub(windowed, raw, length);
}

void GranularLayers::setArpDirection(int direction) {
    for (auto& v : voices_) {
        v.setArpDirection(direction);
    }
}

void GranularLayers::setArpPitch(int semitones) {
    for (auto& v : voices_) {
        v.setArpPitchShift(semitones);
    }
}

void GranularLayers::setArpRange(int range) {
    for (auto& v : voices_) {
        v.setArpRange(range);
    }
}

void GranularLayers::setArpScale(int scale) {
    for (auto& v : voices_) {
        v.setArpScale(scale);
    }
}

void GranularLayers::setSpeed(int code) {
    const float factor = GranularVoice::speedFactorOf(code);
    for (auto& v : voices_) {
        v.setSpeed(factor);
    }
}

void GranularLayers::setSpeedRandomization(float weight) {
    for (auto& v : voices_) {
        v.setSpeedRandomization(weight);
    }
}

void GranularLayers::setSteps(int n) {
    for (auto& v : voices_) {
        v.setSteps(n);
    }
}

void GranularLayers::setDivision(int code, bool immediate) {
    divisor_ = (code >= 1 && code <= 13) ? 0.75f + 0.25f * static_cast<float>(code) : 2.0f;
    setNumLayers(activeLayers_, immediate);
}

void GranularLayers::setLayerMode(bool on) {
    if (!on) {
        for (auto& v : voices_) {
            v.setNumLoops(repeatCount_);
        }
    }
}
