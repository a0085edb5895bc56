#pragma once

#include "dsp4-math/SmoothedValue.h"
#include "reverb/common/BVReverbEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The BV hall and room reverbs: one BVReverbEngine built with a variant's voicing, run sample by
// sample over each block, with the unit's controls mapped onto the engine's setters. The low
// shelf's gain glides once per block (0.05 s at the block rate, from 0 dB at the first block);
// every other control reaches the engine at once.
//
// BVHallReverb maps the halls' controls, BVRoomReverb clamps the rooms' controls into their
// ranges first. Each holds its own members (the halls a scratch pair the rooms have no use for);
// the steps both share are a template run on either's members. Built on a control thread; one
// owner thread afterwards; process allocates, locks and logs nothing.
template <class Reverb> class BVHallRoomReverbBase {
public:
    void process(float* inL, float* inR, float* outL, float* outR) {
        stepLowShelf();
        self().engine.processStereoBlock(inL, inR, outL, outR, self().blockSize);
    }
    // The per-block low-shelf glide that process runs before its samples.
    void stepLowShelf() { self().engine.setLowShelfGaindB(self().lowShelfGain.process()); }

    void setEarlyDispersion(bool enabled) { self().engine.setInputDiffusion(enabled); }
    // The further setters take one float or bool each. The engine counts its tap mode as a whole
    // number (0 for sixteen taps, any other for eight): the value goes to it truncated, and one that
    // no int holds (no number, or past the int range) is some other mode than 0.
    void setTapMode(float mode) {
        self().engine.setTapMode(std::fabs(mode) < 2147483648.0f ? static_cast<int>(mode) : 1);
    }
    void setOuterModEnabled(bool enabled) { self().engine.setOuterModEnabled(enabled); }
    void setInnerModEnabled(bool enabled) { self().engine.setInnerModEnabled(enabled); }
    void setOuterDampingEnabled(bool enabled) { self().engine.setOuterDampingEnabled(enabled); }
    void setInnerDampingEnabled(bool enabled) { self().engine.setInnerDampingEnabled(enabled); }

    const BVReverbEngine& getEngine() const { return self().engine; }
    int getBlockSize() const { return self().blockSize; }
    float getSampleRate() const { return self().sampleRate; }

private:
    Reverb& self() { return static_cast<Reverb&>(*this); }
    const Reverb& self() const { return static_cast<const Reverb&>(*this); }
};

class BVHallReverb : public BVHallRoomReverbBase<BVHallReverb> {
public:
    // One stereo engine step (the shimmer runs its hall this way); the low shelf is not stepped.
    void processSample(float inL, float inR, float out[2]);
    void processMonoSample(float in, float out[2]);

    void setPreDelay(float ms) { engine.setPreDelay(ms); }
    void setDamping(float pole) { engine.setDamping(pole); }
    // Decay 0..1: loop gain 0.75..0.95 over the slope 0.19999999, and the hall size formed as
    // x x 30 / 100 + 50, as the halls' law gives them. The rounder 0.2 x + 0.75 and 0.3 x + 50 can
    // land one float step away from these (a different loop gain or tank size), which would move the
    // halls' sound.
    void setDecay(float value) { engine.setDecay(0.75f + 0.19999999f * value); }
    void setHighShelfGaindB(float db) { engine.setHighShelfGaindB(db); }
    void setLowShelfGaindB(float db);
    // HallSize 0..100: tank size 50..80 ms.
    void setHallSize(float value) { engine.setTankSizeMs(value * 30.0f / 100.0f + 50.0f); }
    // Diffusion 0..1: stage coefficient 0.2..0.8.
    void setDiffusion(float value) { engine.setDiffusion(value * 0.6f + 0.2f); }
    void setMix(float mix) { engine.setMix(mix); }
    // ModulationDepth 0..100 %: both stage sweep depths.
    void setModulationDepth(float percent);

    void setHighShelfFreq(float hz) { engine.setHighShelfFreq(hz); }
    void setLowShelfFreq(float hz) { engine.setLowShelfFreq(hz); }
    void setLineSizeMs(float ms) { engine.setLineSizeMs(ms); }
    void setTankSizePercent(float percent) { engine.setTankSizePercent(percent); }
    void setLineSizePercent(float percent) { engine.setLineSizePercent(percent); }
    void setOuterModDepth(float depth) { engine.setOuterModDepth(depth); }
    void setInnerModDepth(float depth) { engine.setInnerModDepth(depth); }
    void setOuterModRangeMs(float ms) { engine.setOuterModRangeMs(ms); }
    void setInnerModRangeMs(float ms) { engine.setInnerModRangeMs(ms); }
    void setOuterRateScale(float percent) { engine.setOuterRateScale(percent); }
    void setInnerRateScale(float percent) { engine.setInnerRateScale(percent); }
    void setRateScale(float percent);
    void setOuterDamping(float pole) { engine.setOuterDamping(pole); }
    void setInnerDamping(float pole) { engine.setInnerDamping(pole); }

protected:
    BVHallReverb(int blockSize, float sampleRate, const BVReverbVoicing& voicing);

private:
    friend class BVHallRoomReverbBase<BVHallReverb>;

    int blockSize;
    float sampleRate;
    // The single-sample steps take the engine's output pair in its first two entries.
    std::vector<float> scratch;
    BVReverbEngine engine;
    SmoothedValue lowShelfGain;
};

// The two rooms differ only in their decay law and their largest room size: each room's laws type
// gives them as constants (BVLargeRoomLaws, BVSmallRoomLaws), so a room holds no more than its
// block size, rate, engine and low-shelf glide.
template <class Laws> class BVRoomReverb : public BVHallRoomReverbBase<BVRoomReverb<Laws>> {
public:
    void setPreDelay(float ms);
    // Damping 0..1: pole 0..0.8.
    void setDamping(float value);
    void setDecay(float value);
    // Diffusion 0..1: stage coefficient 0.2..0.8.
    void setDiffusion(float value);
    void setHighShelfGaindB(float db);
    void setLowShelfGaindB(float db);
    void setMix(float mix);
    // RoomSize in ms, clamped to the room's range; 0 is ignored by the engine.
    void setRoomSize(float ms);

    void setHighShelfFreq(float hz);
    void setLowShelfFreq(float hz);
    void setLineSizeMs(float ms);
    void setOuterModDepth(float depth);
    void setInnerModDepth(float depth);
    void setOuterModRangeMs(float ms);
    void setInnerModRangeMs(float ms);
    void setOuterRateScale(float percent);
    void setInnerRateScale(float percent);
    void setOuterDamping(float pole);
    void setInnerDamping(float pole);

protected:
    BVRoomReverb(int blockSize, float sampleRate, const BVReverbVoicing& voicing);

private:
    friend class BVHallRoomReverbBase<BVRoomReverb<Laws>>;

    int blockSize;
    float sampleRate;
    BVReverbEngine engine;
    SmoothedValue lowShelfGain;
};

// The large room's Decay 0..1 gives 0.3556..0.8 and its RoomSize runs to 100 ms.
struct BVLargeRoomLaws {
    static constexpr float decayScale = 0.4444f;
    static constexpr float decayOffset = 0.3556f;
    static constexpr float roomSizeMaxMs = 100.0f;
};

// The small room's Decay 0..1 gives 0..0.3556 and its RoomSize runs to 30 ms.
struct BVSmallRoomLaws {
    static constexpr float decayScale = 0.3556f;
    static constexpr float decayOffset = 0.0f;
    static constexpr float roomSizeMaxMs = 30.0f;
};

extern template class BVRoomReverb<BVLargeRoomLaws>;
extern template class BVRoomReverb<BVSmallRoomLaws>;
