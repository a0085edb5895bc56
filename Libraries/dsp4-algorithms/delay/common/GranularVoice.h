#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/SmoothedValue.h"

// One layer of the layered granular engine (GranularLayers). A voice records the mono input into
// a buffer of a few seconds, keeps a second copy multiplied by the grain window, and replays the
// recording as a train of grains whose length, direction and playback rate are set per voice.
//
// Two sample processes share the recording and the grain reads:
// - process, the looper delay's: the input passes a pre-delay line, the voice records a
//   segment of the loop length, replays it numLoops times at the speed of its speed code (-1 to 3:
//   0.25x to 4x, times the pitch shift), then records a fresh segment; the freeze holds the
//   segment, and an overdub add pass mixes a second recording into it (undo takes it out again).
// - processArp, the arpeggiator's: a start onset arms the recording, a retrigger onset during the
//   playback lets the grain finish and records the new note; every grain end picks the pitch of
//   the next grain from the arpeggio step generator (a scale or chord walked up, down or at random
//   over an octave range, plus a transposition and an optional random speed), and after numSteps
//   grains the voice falls silent until the next note.
//
// The grain window is a three-term Blackman-Harris (or Hann) window from a polynomial cosine. A
// grain lasts about length / speedFactor output samples whatever its pitch; a grain read faster
// than the base speed stops at the end of the recording and holds its last windowed sample, one
// read slower is windowed over its own duration.
//
// Random draws (the arpeggio's random steps and speed factors) come from the voice's own
// generator of values 0 to 32767 (the classic C library rand: x = x 1103515245 + 12345, bits 16 to
// 30), seeded at construction, so the same seeds and settings give the same sequence. The draws are
// made for a C library rand of that range, one state for the whole process, reseeded by each voice
// as it is built. This platform's rand has no such range: it spans 0 to 2147483647, so the speed
// draw, rand / 32767, would lie far outside 0..1 and pick the random speed whatever its weight. Nor
// can one state of our own stand in for it: every thread that runs units would draw from it, a data
// race unguarded and a lock inside process guarded. So each voice keeps its own state (see
// GranularLayers, which seeds each voice). A zero-length window is silent.
// Construction allocates the four buffers and the delay line (a control thread); afterwards one
// owner thread, and the setters and processes allocate, lock and log nothing.
//
// The setters carry the voice's own names: setLength (the grain and loop length), setInputDelay
// (the looper's pre-delay) and setSpeedMode (the looper's speed code); the layered engine forwards
// its loop length, pre-delay and speed code through them. The looper step is process, the voice's
// main form, beside processArp.
class GranularVoice {
public:
    static constexpr int kUnlimited = 2147483647;
    static constexpr std::uint32_t kDefaultSeed = 1u;

    // Speed codes -2 to 3: 0.125x, 0.25x, 0.5x, 1x, 2x, 4x; any other code 1x. Public because the
    // layered engine's speed setter maps its codes through it.
    static float speedFactorOf(int code);

    GranularVoice(int blockSize, float sampleRate, float bufferSeconds, std::uint32_t seed = kDefaultSeed);

    // One sample of the looper (pre-delayed capture, numLoops repeats, overdub and undo passes).
    float process(float x);
    // One sample of the arpeggiator (onset-gated capture, stepped grains, numSteps per note).
    float processArp(float x);
    // One sample of the onset-gated looper: nothing is recorded or played until the first onset
    // detector reports an onset; then the input (without the pre-delay) is recorded and replayed
    // numLoops times as by process, after which the voice waits for the next onset. An onset
    // of the second detector during the replay ends the repeats at the next grain end and records
    // a fresh segment at once (not while frozen). No owner runs it.
    float processTriggered(float x);

    // dry 1 - x, wet x.
    void setBlend(float x, bool immediate);
    // Grain (and recording) length in samples, used as given: the owners keep it within [0, buffer
    // length]. A length outside that range is still played safely (the recording wraps at the
    // buffer's end and every clearing and read is held to the buffer).
    void setLength(std::int32_t samples, bool immediate);
    void setInputDelay(float samples, bool immediate);
    // The base playback speed; the next step or pitch shift computes the rate from it.
    void setSpeed(float factor);
    // The rate of the next grain becomes 2^(semitones/12) x the base speed; returns it.
    float setPitchShift(std::int32_t semitones);
    void setFreeze(bool on);
    // Ignored while frozen.
    void setNumLoops(std::int32_t n);
    // A new count also sets the step counter to it: the voice is silent until its cycle restarts.
    void setSteps(std::int32_t n);
    // Looper speed code -1 to 3; ignored while the speed is locked.
    void setSpeedMode(std::int32_t mode);
    // While locked the speed code advances by two at every grain end (0.5x, 2x, 0.5x, ...).
    void setSpeedLock(bool locked);
    void setWindowType(std::int32_t type) { windowType_ = type; }
    // Takes effect at the next grain end.
    void setReverse(bool on) { reverseRequested_ = on; }

    // The step generator's settings; each applies from the next step. The scale is the step
    // generator's setting and keeps its name beside the range, direction and pitch shift: the
    // looper's layers set every voice's scale to 0 through setArpScale, not a second setScale.
    void setArpScale(std::int32_t scale) { arpScale_ = scale; }
    void setArpRange(std::int32_t range) { arpRange_ = range; }
    void setArpDirection(std::int32_t direction) { arpDirection_ = direction; }
    void setArpPitchShift(std::int32_t semitones) { arpPitchShift_ = semitones; }
    void setSpeedRandomization(float weight) { speedRandomization_ = weight; }

    // The looper's overdub: copies the windowed and raw recordings (buffer length samples each)
    // and mixes them in over the next buffer length samples; undo subtracts the last one as well.
    void startOverdub(const float* windowed, const float* raw, int length);
    void startUndo();

    // x times the grain window of the given length at index (an index past the length counts
    // as 0; a length of 0 or NaN, whose phase would be a NaN, gives 0).
    float windowGain(float x, std::int32_t index, float length) const { return windowOfType(windowType_, x, index, length); }

    // The step generator: the next grain's step, random speed factor and rate.
    void nextArpStep();
    // The walk's low bound of the current scale and range: the next step is the range's lowest note.
    void resetArpIndex();

    bool isComplete() const { return recordingDone_; }
    bool isFrozen() const { return frozen_; }
    // The direction asked for, which the next grain end takes up.
    bool isReverseRequested() const { return reverseRequested_; }
    int getLoopLength() const { return static_cast<int>(currentLength_); }
    const float* getWindowedBuffer() const { return windowedBuffer_.data(); }
    const float* getRawBuffer() const { return recordBuffer_.data(); }
    int getBufferLength() const { return bufferLength_; }
    // The shortest loop, in samples, below which the voice passes the dry input alone.
    int getMinLength() const { return minLength_; }
    int getNumLoops() const { return numLoops_; }
    // Grains played in this cycle.
    int getLoopCount() const { return loopCount_; }
    int getNumSteps() const { return numSteps_; }
    int getStepCount() const { return stepCount_; }
    int getStep() const { return step_; }
    int getArpIndex() const { return arpIndex_; }
    int getSpeedMode() const { return speedMode_; }
    int getFrozenLength() const { return frozenLength_; }
    float getSpeedFactor() const { return speedFactor_; }
    float getTargetRate() const { return targetRate_; }
    float getCurrentRate() const { return currentRate_; }
    float getRandomSpeedFactor() const { return randomSpeedFactor_; }
    float getLengthTarget() const { return grainLength_.getTarget(); }
    // The loop length as it glides.
    float getLength() const { return grainLength_.getCurrent(); }
    float getDryTarget() const { return dryGain_.getTarget(); }
    float getWetTarget() const { return wetGain_.getTarget(); }
    // The dry and wet gains' glide: each one's weight of its target, a sample.
    float getDryGlideWeight() const { return dryGain_.getInputWeight(); }
    float getWetGlideWeight() const { return wetGain_.getInputWeight(); }
    float getInputDelayTarget() const { return inputDelay_.getTarget(); }
    // The input delay as it glides, and read-only views of the two onset detectors.
    float getInputDelay() const { return inputDelay_.getCurrent(); }
    const OnsetDetector& getStartDetector() const { return startDetector_; }
    const OnsetDetector& getRetriggerDetector() const { return retriggerDetector_; }
    // The looper's pre-delay line: as long as the buffer, read with linear interpolation.
    const FractionalDelay& getInputDelayLine() const { return inputDelayLine_; }

private:
    // The looper's speed codes -1 to 3: 0.25x, 0.5x, 1x, 2x, 4x; any other code (-2 as well) 1x.
    // Only the looper step's speed change reads it.
    static float looperSpeedFactorOf(int code);
    static float windowOfType(int type, float x, int index, float length);

    // Values 0 to 32767.
    int nextRandom();
    void holdLoops(float length);
    void releaseLoops();
    float beginSample(float& dry, float& wet);
    void record(float x, float length);
    void clearTail(float length);
    void readForward();
    void readBackward();
    float forwardSample() const;
    float backwardSample() const;
    float playGrain();
    bool advanceGrain(float len);
    void endLooperGrain(float length);
    // Both processes' new cycle: the loop count and the recording start again, and the first grain
    // starts at its end (reversed) or its start.
    void startRecording(float length);
    void restartArpCycle(float length);
    void listenForArpOnsets(float x);
    // Records until the length is filled; a frozen voice, once filled, records no more.
    void recordArp(float x, float len);
    void takeArpRetrigger();
    // At a grain's end: the next step of the pattern at its rate, and the step and loop counted.
    void endReversedArpGrain(float len);
    void endForwardArpGrain();
    void advanceArpGrain(float len);
    void stepOverdub();
    void stepUndo();
    int clampIndex(int index) const;

    std::int32_t blockSize_;
    float sampleRate_;
    std::int32_t bufferLength_;
    std::int32_t minLength_;
    SmoothedValue dryGain_;
    SmoothedValue wetGain_;
    SmoothedValue grainLength_;
    SmoothedValue inputDelay_;
    // The four buffers, bufferLength_ zeroes each, written in full when the voice is built (a
    // control thread), so that the sample processes never touch a page of them for the first time.
    std::vector<float> recordBuffer_;
    std::vector<float> windowedBuffer_;
    std::vector<float> overdubRaw_;
    std::vector<float> overdubWindowed_;
    std::int32_t grainPos_ = 0;
    std::int32_t grainSample_ = 0;
    std::int32_t writeIndex_ = 0;
    std::int32_t recordedCount_ = 0;
    // The looper's loop sample counter, kept beside the recording counters; no form reads or
    // advances it.
    [[maybe_unused]] std::int32_t loopSampleCount_ = 0;
    std::int32_t numLoops_ = 1;
    std::int32_t savedNumLoops_ = 1;
    std::int32_t loopCount_ = 0;
    float currentLength_ = 0.0f;
    float previousLength_ = 0.0f;
    std::int32_t frozenLength_ = 0;
    std::int32_t speedMode_ = 1;
    std::int32_t pendingSpeedMode_ = 1;
    float speedFactor_ = 1.0f;
    float currentRate_ = 1.0f;
    float targetRate_ = 1.0f;
    std::int32_t step_ = 0;
    bool speedModeChanged_ = false;
    bool speedModeLocked_ = false;
    bool frozen_ = false;
    bool freezeSaved_ = false;
    bool freezeRestorable_ = false;
    bool recordingDone_ = false;
    bool reverseRequested_ = false;
    bool reverse_ = false;
    // currentLength_ when the length was last set, kept as the float the smoother gave: its only
    // reader takes the whole samples of it as the frozen length, the same int a stored int would give.
    float lengthAtSet_ = 0.0f;
    FractionalDelay inputDelayLine_;
    std::int32_t windowType_ = 1;
    // Latched when an overdub starts (its length differs from the frozen length): the frozen length
    // can move while the pass runs, and the pass and its undo must take the same branch, so the
    // undo takes away exactly what the pass added.
    bool overdubMismatch_ = false;
    float windowedSample_ = 0.0f;
    float rawSample_ = 0.0f;
    std::int32_t readCounter_ = 0;
    float readPos_ = 0.0f;
    [[maybe_unused]] double readPosWhole_ = 0.0; // the whole part of readPos_ at the last read
    bool overdubPending_ = false;
    bool undoPending_ = false;
    std::int32_t overdubLength_ = 1;
    std::int32_t overdubIndex_ = 0;
    std::int32_t undoIndex_ = 0;
    OnsetDetector startDetector_;
    OnsetDetector retriggerDetector_;
    bool triggered_ = true;
    bool retriggerOnset_ = false;
    bool retriggerPending_ = false;
    std::int32_t arpScale_ = 0;
    std::int32_t arpRange_ = 0;
    std::int32_t arpDirection_ = 2;
    std::int32_t arpIndex_ = 0;
    std::int32_t stepCount_ = 0;
    std::int32_t numSteps_ = 1;
    std::int32_t arpPitchShift_ = 0;
    std::int32_t defaultSpeedIndex_ = 1;
    std::int32_t minSpeedIndex_ = 0;
    std::int32_t maxSpeedIndex_ = 2;
    float speedRandomization_ = 0.0f;
    float randomSpeedFactor_ = 1.0f;
    // The step generator's scale slices (the arpeggiator's table, copied at construction).
    std::array<std::int32_t, 565> scaleTable_;
    // The voice's own random sequence, after the listed fields, in place of the platform's shared
    // rand state: the platform's range differs, and one state shared by the units' threads would
    // be a data race.
    std::uint32_t random_;
    bool loopArmed_ = false;      // processTriggered: an onset has armed the recording
    bool loopCutPending_ = false; // processTriggered: end the repeats at the next grain end
};
