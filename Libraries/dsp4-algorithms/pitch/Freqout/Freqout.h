#pragma once

#include <cstddef>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "pitch/Freqout/FreqoutHarmonicSelector.h"
#include "pitch/Freqout/FreqoutLFO.h"
#include "pitch/Freqout/FreqoutAnalyzer.h"
#include "pitch/Freqout/FreqoutNoteTracker.h"

// Amplifier-feedback simulation: every 512 samples the pitch of the note played is found in a
// 2,048-point spectrum of the inputs' mono sum; a related pitch ("FeedbackType": an octave
// below, the note, an octave up, a twelfth, two octaves and a third, or a sequence of these)
// swells in as a sine after the onset time while the note sustains, over the untouched dry
// signal. A block size that does not divide 512 analyses once per block in which 512 or more
// new samples have gathered.
//
// Onset and level outside 0..1 are logged and limited; a feedback type outside 0..6 is 1.
//
// Its parts: the analyser FreqoutAnalyzer (the pitch analysis over its state, FreqoutPitchTracker),
// the note tracker FreqoutNoteTracker (FreqoutNoteDetector likewise), the
// harmonic selector FreqoutHarmonicSelector, whose block step is its select, and the tone
// FreqoutLFO.
// Everything, the FFT included, is built by the constructor on a control thread (the FFT's
// planner runs under a process-wide lock); process allocates and locks nothing, and logs only at
// a rate outside about 3 kHz to 143 kHz, where the peak search's bounds pass the finder's limits.
class Freqout {
public:
    static constexpr int kFftSize = 2048;
    static constexpr int kHop = 512;
    static constexpr int kRingSize = kFftSize + kHop;

    Freqout(int blockSize, float sampleRate);
    // The ring's cursors refer to this generator's own ring: a copy or a moved generator would
    // read and write the ring of the one it came from, so neither is offered.
    Freqout(const Freqout&) = delete;
    Freqout& operator=(const Freqout&) = delete;

    void setFeedbackType(int type);
    void setOnset(float value, bool immediate);
    void setLevel(float value, bool immediate);

    // One block of blockSize samples; outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    int getFeedbackType() const { return feedbackType; }
    float getDetectedFrequency() const { return detectedFrequency; }
    float getOutputFrequency() const { return outputFrequency; }
    bool isNoteOn() const { return noteOn; }
    float getNoteSign() const { return noteSign; }

    // Not used by the units: the dry signal on (gain 1) or off (gain 0), gliding.
    void setDryOn(bool on) { dryGain.setTarget(on ? 1.0f : 0.0f); }
    // Diagnostics: entry 5 the note tracker's state, entry 9 the harmonic ratio in use. An index
    // outside 0..9 reads the nearer end, not past the array.
    float getReadout(int index) const { return readout[index < 0 ? 0 : (index > 9 ? 9 : index)]; }
    // Nothing to clear: every state is rebuilt by the analysis as the input comes.
    void reset() {}
    float getSampleRate() const { return sampleRate; }
    int getFftSize() const { return fftSize; }
    int getHop() const { return hop; }
    const FreqoutAnalyzer& getAnalyzer() const { return tracker; }
    const FreqoutNoteTracker& getNoteTracker() const { return detector; }

private:
    // A place in the input ring: the ring it reads and writes and an index into it that wraps
    // modulo the ring's kRingSize floats. A cursor copied onto another over the same ring takes
    // its index.
    class RingCursor {
    public:
        RingCursor(std::vector<float>& ring, int index) : ring_(ring), index_(index) {}
        RingCursor(const RingCursor&) = default;
        RingCursor& operator=(const RingCursor& other) {
            index_ = other.index_;
            return *this;
        }
        // Moves one float on, then gives the float it stands at.
        float& advance() {
            index_ = index_ + 1 == kRingSize ? 0 : index_ + 1;
            return ring_[static_cast<std::size_t>(index_)];
        }
        // Moves count floats on, 0 <= count <= kRingSize.
        void advanceBy(int count) { index_ = (index_ + count) % kRingSize; }

    private:
        std::vector<float>& ring_;
        int index_;
    };

    int blockSize;
    float sampleRate;
    int fftSize = kFftSize;
    int hop = kHop;
    int samplesSinceAnalysis = 0;
    bool analysisDue = false;
    float detectedFrequency = 100.0f;
    float outputFrequency = 100.0f;
    float detectedLevel = 0.0f;
    bool noteOn = false;
    float noteSign = -1.0f;
    int feedbackType = 2;
    SmoothedValue dryGain;
    std::vector<float> synth;
    std::vector<float> frame;
    std::vector<float> ring; // the latest kFftSize + kHop samples
    // Cursors into the ring, each advanced (wrapping) before it is used: the frame cursor reads the
    // analysis frame, the write cursor stores the input, the hop cursor marks where the next
    // frame's read starts.
    RingCursor frameCursor{ring, kHop};
    RingCursor writeCursor{ring, kFftSize};
    RingCursor hopCursor{ring, kHop};
    FreqoutAnalyzer tracker;
    FreqoutNoteTracker detector;
    FreqoutLFO voice;
    FreqoutHarmonicSelector selector;
    float readout[10] = {};
};
