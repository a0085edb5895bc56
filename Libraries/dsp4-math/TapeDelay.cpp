/*
 * Runs the tape transport as a ring in which each slot holds a sample and the tape position it was
 * written at. play stamps the current slot with a new position and lets each head search for the
 * two slots around its own position; writeRecord then stores the sample in that slot and advances
 * counter_. The delay time acts only through speedIncrement_, the distance between new stamps.
 * Positions wrap at 32 bits, so they are compared by unsigned differences, not by size.
 */
#include "dsp4-math/TapeDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/NextPowerOfTwo.h"

namespace {

// Converts a delay into tape units per sample, dropping the fraction: 0.5 s at 48 kHz is
// 2^30/24,000 = 44,739. The negated comparison also sends a NaN to the one-loop limit.
std::uint32_t speedFor(float delaySec, float sampleRate) {
    const double loopsPerSample =
        static_cast<double>(TapeDelay::kOneLoop) / (static_cast<double>(delaySec) * sampleRate);
    // A delay of 0 (or below) would be an infinite speed: one loop per sample at most.
    if (!(loopsPerSample >= 0.0) || loopsPerSample > static_cast<double>(TapeDelay::kOneLoop)) {
        return static_cast<std::uint32_t>(TapeDelay::kOneLoop);
    }
    return static_cast<std::uint32_t>(loopsPerSample);
}

} // namespace

// tape_ must stay declared before mask_ and fixedPoint_, as both are initialised from its size.
// The gains start at 0, so heads are silent until they are set.
TapeDelay::TapeDelay(float maxDelaySec, float initialDelaySec, const std::vector<float>& headPositions,
                     float sampleRate)
    : maxDelaySec_(maxDelaySec), minDelaySec_(initialDelaySec),
      tape_(static_cast<std::size_t>(nextPowerOfTwo(maxDelaySec * sampleRate))),
      mask_(static_cast<std::uint32_t>(tape_.size() - 1)), fixedPoint_(tape_.size()),
      speedIncrement_(speedFor(initialDelaySec, sampleRate)), headCount_(static_cast<int>(headPositions.size())),
      headPositions_(headPositions.size(), 0), headGains_(headPositions.size(), 0.0f),
      headFeedbacks_(headPositions.size(), 0.0f), searchIndex_(headPositions.size(), 0u),
      readPositions_(headPositions.size(), 0u), fractions_(headPositions.size(), 0.0f), sampleRate_(sampleRate) {
    for (std::size_t i = 0; i < headPositions.size(); ++i) {
        headPositions_[i] =
            static_cast<std::int64_t>(static_cast<double>(headPositions[i]) * static_cast<double>(kOneLoop));
    }
    // Slot 0 sits one loop behind slot 1, which is at 0, so heads find a bracket on the unwritten
    // tape. At speed 44,739, the first step puts a head at half a loop at 44,739 - 2^29, which
    // lies between these two slots.
    fixedPoint_[0] = 0u - static_cast<std::uint32_t>(kOneLoop);
}

void TapeDelay::setHeadFeedback(int head, float value) {
    if (validHead(head)) {
        headFeedbacks_[static_cast<std::size_t>(head)] = value;
    }
}

void TapeDelay::setHeadGain(int head, float value) {
    if (validHead(head)) {
        headGains_[static_cast<std::size_t>(head)] = value;
    }
}

// Clears the samples only: slot positions, the write count, gains and search indices carry on.
void TapeDelay::reset() {
    std::fill(tape_.begin(), tape_.end(), 0.0f);
}

void TapeDelay::setDelayTime(float sec) {
    sec = sec < minDelaySec_ ? minDelaySec_ : sec;
    // Applied last, so the maximum wins if the two limits ever cross.
    sec = sec > maxDelaySec_ ? maxDelaySec_ : sec;
    speedIncrement_ = speedFor(sec, sampleRate_);
}

std::int64_t TapeDelay::getHeadPosition(int head) const {
    return validHead(head) ? headPositions_[static_cast<std::size_t>(head)] : 0;
}

float TapeDelay::getHeadFeedback(int head) const {
    return validHead(head) ? headFeedbacks_[static_cast<std::size_t>(head)] : 0.0f;
}

float TapeDelay::getHeadGain(int head) const {
    return validHead(head) ? headGains_[static_cast<std::size_t>(head)] : 0.0f;
}

std::uint32_t TapeDelay::getHeadReadPosition(int head) const {
    return validHead(head) ? readPositions_[static_cast<std::size_t>(head)] : 0u;
}

float TapeDelay::getHeadFraction(int head) const {
    return validHead(head) ? fractions_[static_cast<std::size_t>(head)] : 0.0f;
}

float TapeDelay::tick(float input, float* contributions) {
    float toRecord = 0.0f;
    const float playbackSum = play(input, contributions, toRecord);
    writeRecord(record(toRecord));
    return playbackSum;
}

// Each play needs one writeRecord after it. Without it counter_ stays put, and the next play
// stamps the same slot with a position counted from the same predecessor, so the tape does not
// advance.
void TapeDelay::writeRecord(float shaped) {
    tape_[static_cast<std::uint32_t>(counter_) & mask_] = shaped;
    ++counter_;
}

float TapeDelay::play(float input, float* contributions, float& toRecord) {
    constexpr std::uint32_t kLoop = static_cast<std::uint32_t>(kOneLoop);
    const auto w = static_cast<std::uint32_t>(counter_) & mask_;
    // The mask wraps w - 1, so slot 0 continues from the last slot of the ring.
    const std::uint32_t current = fixedPoint_[(w - 1u) & mask_] + speedIncrement_;
    fixedPoint_[w] = current;
    writePosition_ = current;
    float feedbackSum = 0.0f;
    float playbackSum = 0.0f;
    for (std::size_t j = 0; j < static_cast<std::size_t>(headCount_); ++j) {
        const std::uint32_t r = current - static_cast<std::uint32_t>(headPositions_[j]);
        std::uint32_t i = searchIndex_[j];
        // The search only moves forward; a tape that holds no bracket (never written this far)
        // stops it after one turn instead of looping.
        for (std::uint32_t steps = 0; steps <= mask_; ++steps) {
            const std::uint32_t at = fixedPoint_[i];
            const std::uint32_t next = fixedPoint_[(i + 1u) & mask_];
            // True when r lies from at up to next. A slot already ahead of r fails because the
            // difference wraps: at = 100 and r = 90 give 4,294,967,286, far above one loop.
            if (r - at < kLoop && next - r < kLoop) {
                break;
            }
            i = (i + 1u) & mask_;
        }
        searchIndex_[j] = i;
        const std::uint32_t at = fixedPoint_[i];
        const std::uint32_t span = fixedPoint_[(i + 1u) & mask_] - at;
        // Two slots at one position (a tape that never moved between them) give the fraction 0
        // instead of a division by zero.
        const std::uint32_t fraction =
            span == 0u ? 0u : static_cast<std::uint32_t>((std::uint64_t{r - at} << 30) / span);
        // For at = 100, next = 400 and r = 175 the fraction is 75·2^30/300 = 2^28, so f is 0.25.
        // The shift is done in 64 bits because it would overflow 32.
        const float f = static_cast<float>(fraction) * 0x1.0p-30f;
        readPositions_[j] = r;
        fractions_[j] = f;
        const float a = tape_[i];
        const float value = a + (tape_[(i + 1u) & mask_] - a) * f;
        const float o = playback(static_cast<int>(j), value, r);
        const float heard = o * headGains_[j];
        // Feedback takes the shaped output before the head's gain, so a head with gain 0 can still
        // feed the tape.
        feedbackSum += o * headFeedbacks_[j];
        playbackSum += heard;
        if (contributions != nullptr) {
            contributions[j] = heard;
        }
    }
    toRecord = feedbackSum + input;
    return playbackSum;
}

void TapeDelay::fillRange(std::size_t from, std::size_t to, float value) {
    // With to held to the tape, a range that is empty, reversed or starts past the end writes
    // nothing.
    to = std::min(to, tape_.size());
    if (from < to) {
        std::fill(tape_.begin() + static_cast<std::ptrdiff_t>(from), tape_.begin() + static_cast<std::ptrdiff_t>(to),
                  value);
    }
}
