#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp4-math/ZeroedArray.h"

// Storage and speed of a multi-head tape loop, the base of the tape-echo models (which add the
// per-sample tape process, the wow and flutter and the saturation). Head positions and the tape
// speed are held in 30-bit fixed point: 2^30 is one full loop.
//
// The tape is a zeroed ring of the smallest power of two of samples that holds maxDelaySec at
// the sample rate, so positions are masked, never divided. Everything is allocated by the
// constructor.
class TapeDelay {
public:
    static constexpr std::int64_t kOneLoop = std::int64_t{1} << 30;

    // The initial delay is also the shortest delay; head positions are fractions of the loop.
    TapeDelay(float maxDelaySec, float initialDelaySec, const std::vector<float>& headPositions, float sampleRate);
    TapeDelay(const TapeDelay&) = default;
    TapeDelay& operator=(const TapeDelay&) = default;

    // A head's feedback gain; ignored for an index outside the heads.
    virtual void setHeadFeedback(int head, float value);
    // Silences the tape.
    virtual void reset();
    // Shaping of what a head plays back (the value it read at the given tape position) and of
    // what is recorded onto the tape; the base passes both on.
    virtual float playback(int /*head*/, float value, std::uint32_t /*position*/) { return value; }
    virtual float record(float value) { return value; }
    // Virtual, after the four hooks so that they keep their slots: the tape models derive from
    // this class, and one destroyed through a TapeDelay pointer must still run its own destructor
    // (without it that delete would be undefined).
    virtual ~TapeDelay() = default;

    // A head's playback gain; ignored for an index outside the heads.
    void setHeadGain(int head, float value);

    // Limited to [minDelaySec, maxDelaySec]; speed = floor(2^30/(sec·fs)) loop units per sample.
    void setDelayTime(float sec);

    // The tape's length in samples.
    int getBufferSize() const { return static_cast<int>(tape_.size()); }

    // One transport step: the next slot takes the tape position one speed increment on, every
    // head reads the tape where it lies behind that position (interpolating between the two
    // slots that bracket it), and the shaped sum of the feedbacks and the input is recorded.
    // Slots keep the spacing they were written with, so a speed change bends the pitch of what
    // is already on the tape. Returns the sum of the heads' shaped outputs times their gains.
    float tick(float input) { return tick(input, nullptr); }
    // The same, writing each head's output times its gain to contributions (one per head).
    float tick(float input, float* contributions);
    // tick() in two halves, for callers that shape the records of several tapes together: play()
    // takes the transport step and the heads' reads, returns what tick() returns and leaves the
    // sum to record in toRecord; writeRecord() then writes a shaped value and ends the step (tick()
    // writes record(toRecord)).
    float play(float input, float* contributions, float& toRecord);
    void writeRecord(float shaped);
    // Sets the tape samples [from, to) (held to the tape) to value; the positions stay.
    void fillRange(std::size_t from, std::size_t to, float value);
    int getHeadCount() const { return headCount_; }
    std::uint32_t getSpeedIncrement() const { return speedIncrement_; }
    // The count of the slot the next step writes (it starts at 2; the slot is this count masked to
    // the tape) and the tape position a slot was written with (held to the tape; unsigned, as the
    // transport wraps it).
    std::int64_t getWriteIndex() const { return counter_; }
    std::uint32_t getTapePosition(std::size_t slot) const { return fixedPoint_[slot & mask_]; }
    // The tape position the last step wrote, and where a head read in it: its position behind
    // that one and its interpolation fraction between the two slots that bracket it (0 for an index
    // outside the heads).
    std::uint32_t getWritePosition() const { return writePosition_; }
    std::uint32_t getHeadReadPosition(int head) const;
    float getHeadFraction(int head) const;
    std::int64_t getHeadPosition(int head) const;
    float getHeadFeedback(int head) const;
    float getHeadGain(int head) const;
    float getMinDelay() const { return minDelaySec_; }
    float getMaxDelay() const { return maxDelaySec_; }

protected:
    bool validHead(int head) const { return head >= 0 && head < headCount_; }

    // The tape's members in the transport's order: the time range, the ring, one position per slot,
    // the speed, the write index and position, then per head its offset, gains, search and read.
    // Positions are unsigned 32-bit fixed point (2^30 one delay length) and wrap as the tape turns.
    float maxDelaySec_;
    float minDelaySec_;
    ZeroedArray<float> tape_;
    std::uint32_t mask_;
    ZeroedArray<std::uint32_t> fixedPoint_; // one per tape sample; entry 0 is -1.0 (-2^30 as it wraps)
    std::uint32_t speedIncrement_ = 0;
    std::int64_t counter_ = 2;
    std::uint32_t writePosition_ = 0;
    int headCount_;
    std::vector<std::int64_t> headPositions_; // loop fraction·2^30
    std::vector<float> headGains_;
    std::vector<float> headFeedbacks_;
    std::vector<std::uint32_t> searchIndex_; // per head: the slot that last bracketed it
    std::vector<std::uint32_t> readPositions_;
    std::vector<float> fractions_;
    float sampleRate_;
};
