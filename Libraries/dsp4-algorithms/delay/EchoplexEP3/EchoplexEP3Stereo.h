#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"

#include "delay/EchoplexEP3/EchoplexControls.h"
#include "delay/EchoplexEP3/EchoplexPreamp.h"
#include "delay/EchoplexEP3/EchoplexTapeDelay.h"
#include "delay/common/SeamlessTimeChange.h"

// The Echoplex in stereo: a preamp and a tape a side, left input to left output and right to
// right, with one set of controls, one wow-and-flutter set moving both tapes, and a delay time a
// side. Each side mixes its echo and its preamp output as the mono form does, so identical inputs
// and times give the mono form's output on both sides. A seamless time change empties both tapes
// 512 samples a sample between its fades and moves both times.
//
// The tapes (1.5 s each) are allocated by the constructor, on the owning unit's worker thread;
// process runs on one owner thread and allocates, locks and logs nothing.
class EchoplexEP3Stereo {
public:
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.5f;
    static constexpr std::size_t kClearChunk = 512;

    EchoplexEP3Stereo(int blockSize, float sampleRate);

    void setBias(float x, bool immediate) { controls.setBias(x, immediate); }
    void setBypassed(bool bypassed) { controls.setBypassed(bypassed); }
    // Held to 30 ms..1.5 s; a NaN is the shortest.
    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    void setDelayTimeSeamless(float leftSeconds, float rightSeconds);
    void setMix(float x, bool immediate) { controls.setMix(x, immediate); }
    void setNoiseLevel(float x, bool immediate) { controls.setNoiseLevel(x, immediate); }
    void setRecordLevel(float x, bool immediate) { controls.setRecordLevel(x, immediate); }
    void setSustain(float x, bool immediate) { controls.setSustain(x, immediate); }
    void setWowFlutter(float x, bool immediate) { controls.setWowFlutter(x, immediate); }

    // One block of blockSize samples; the preamps run in place on the inputs, which the outputs
    // may be.
    void process(float* inL, float* inR, float* outL, float* outR);

    SeamlessTimeChange::Phase getSeamlessPhase() const { return seamless.getPhase(); }
    int getTapeLength() const { return leftTape.getTapeLength(); }

private:
    void moveHeads(float wowFlutter);
    void clearTapes();
    std::array<float, 2> runTapes(float recordL, float recordR, EchoplexTapeDelay::RecordPair& records);
    void finishFadeOut(EchoplexTapeDelay::RecordPair& records);
    int blockSize;
    SmoothedValue leftTime;
    SmoothedValue rightTime;
    EchoplexControls controls;
    EchoplexPreamp leftPreamp;
    EchoplexPreamp rightPreamp;
    EchoplexTapeDelay leftTape;
    EchoplexTapeDelay rightTape;
    EchoplexModulation modulation;
    SeamlessTimeChange seamless;
    float pendingLeftSec = 0.0f;
    float pendingRightSec = 0.0f;
};
