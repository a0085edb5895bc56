#pragma once

#include <vector>

#include "dsp4-math/SVResponses.h"

#include "delay/SpaceEcho/SpaceEchoToneStack.h"
#include "delay/SpaceEcho/SpaceEchoTransport.h"

// A Space Echo style multi-head tape echo: one tape loop with heads at 1/3, 2/3 and the full delay
// time, the mode picking which sound (0 short, 1 middle, 2 long, 3 middle and long, 4 short and
// long, 5 short and middle, 6 all; beyond 6 is 6, below 0 is 0), the sustain shared among them.
// The delay time (30 ms..1.5 s) glides over 0.8 s and bends the pitch of what is on the tape.
// Flutter (±1 ms at a rate that rises as the tape speeds up) and rare drop-outs (a 0.35 s dip
// with a -5 dB bell at 400 Hz) scale with wow and flutter; a bass and treble tone stack colours
// the echoes.
//
// A seamless time change fades the echoes out over 10 ms, empties the tape 1024 samples a sample
// (the positions stay) and fades the new time in.
//
// The tape (1.5 s) is allocated by the constructor, on the owning unit's worker thread; process
// runs on one owner thread and allocates, locks and logs nothing (the mode and sustain setters
// log what they set).
class SpaceEcho {
public:
    static constexpr std::size_t kClearChunk = 1024;

    SpaceEcho(int blockSize, float sampleRate);

    void setBass(float x, bool immediate);
    void setTreble(float x, bool immediate);
    void setBypassed(bool bypassed) { transport.setBypassed(bypassed); }
    // Held to 30 ms..1.5 s; a NaN is the shortest.
    void setDelayTime(float seconds, bool immediate) { transport.setDelayTime(seconds, immediate); }
    void setDelayTimeSeamless(float seconds) { transport.setDelayTimeSeamless(seconds); }
    void setMix(float x, bool immediate) { transport.setMix(x, immediate); }
    void setMode(int mode) { transport.setMode(mode); }
    void setNoiseLevel(float x, bool immediate) { transport.setNoiseLevel(x, immediate); }
    void setRecordLevel(float x, bool immediate) { transport.setRecordLevel(x, immediate); }
    void setSustain(float x, bool immediate) { transport.setSustain(x, immediate); }
    void setWowFlutter(float x, bool immediate) { transport.setWowFlutter(x, immediate); }

    float* getInputBuffer() { return input.data(); }
    // One block of the block size: in (in practice the input buffer) into out (out may equal in).
    void process(const float* in, float* out);

    const SpaceEchoTransport& getTransport() const { return transport; }

private:
    int blockSize;
    std::vector<float> work;
    std::vector<float> wetBuffer;
    std::vector<float> input;
    SpaceEchoTransport transport;
    SpaceEchoToneStack toneStack;
    SVBell dropOutBell;
};
