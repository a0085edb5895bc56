#pragma once

#include <vector>

#include "dsp4-math/SmoothedValue.h"

#include "delay/EchoplexEP3/EchoplexControls.h"
#include "delay/EchoplexEP3/EchoplexPreamp.h"
#include "delay/EchoplexEP3/EchoplexTapeDelay.h"
#include "delay/common/SeamlessTimeChange.h"

// The Echoplex EP-3 tape echo: the input passes the EP-3 preamp, then a tape loop whose playback
// head sits one delay length behind the record head. The delay time (30 ms..1.5 s, gliding over
// 0.1 s) is the tape's travel time, so a time change alters the tape speed and bends the pitch of
// what is already on the tape. Wow, flutter and drift move the speed; the record path saturates
// by the bias; sustain times the feedback limit (0.9 - 0.6·bias) is the head's feedback. The dry
// path is the preamp's output.
//
// A seamless time change fades the echoes out over 10 ms (the tape input faded, the feedback
// not), empties the tape 1024 samples a sample (the positions stay), and fades the new time in.
//
// The tape (1.5 s) is allocated by the constructor, on the owning unit's worker thread; process
// runs on one owner thread and allocates, locks and logs nothing (the bias and sustain setters
// log what they set).
class EchoplexEP3 {
public:
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.5f;
    static constexpr std::size_t kClearChunk = 1024;

    EchoplexEP3(int blockSize, float sampleRate);

    void setBias(float x, bool immediate) { controls.setBias(x, immediate); }
    void setBypassed(bool bypassed) { controls.setBypassed(bypassed); }
    // Held to 30 ms..1.5 s; a NaN is the shortest.
    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setMix(float x, bool immediate) { controls.setMix(x, immediate); }
    void setNoiseLevel(float x, bool immediate) { controls.setNoiseLevel(x, immediate); }
    void setRecordLevel(float x, bool immediate) { controls.setRecordLevel(x, immediate); }
    void setSustain(float x, bool immediate) { controls.setSustain(x, immediate); }
    void setWowFlutter(float x, bool immediate) { controls.setWowFlutter(x, immediate); }

    float* getInputBuffer() { return input.data(); }
    // One block: [first, last) into out (out may equal first).
    void process(const float* first, const float* last, float* out);

    const EchoplexControls& getControls() const { return controls; }
    float getHeadFeedback() const { return tape.getHeadFeedback(0); }
    std::int64_t getTapeSpeedIncrement() const { return tape.getSpeedIncrement(); }
    SeamlessTimeChange::Phase getSeamlessPhase() const { return seamless.getPhase(); }
    int getTapeLength() const { return tape.getTapeLength(); }

private:
    [[maybe_unused]] float sampleRate;
    int blockSize;
    float inputGain = 1.0f; // the output is scaled by its inverse
    std::vector<float> work;
    std::vector<float> wetBuffer;
    std::vector<float> input;
    SmoothedValue delayTime;
    EchoplexControls controls;
    EchoplexPreamp preamp;
    EchoplexTapeDelay tape;
    EchoplexModulation modulation;
    SeamlessTimeChange seamless;
    float pendingSec = 0.0f;
};
