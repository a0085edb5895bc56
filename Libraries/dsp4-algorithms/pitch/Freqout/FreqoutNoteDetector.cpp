/*
 * Turns each frame's pitch and magnitude into a note decision: it votes while idle, tracks while a
 * note sounds, and after a release counts down with the old frequency in force. Each frame is
 * tested against the window that the frame before it left centred, so frames must arrive in order.
 */
#include "pitch/Freqout/FreqoutNoteDetector.h"

#include <cmath>

FreqoutNoteDetector::FreqoutNoteDetector(float toleranceSemitones, float sampleRate)
    : sampleRate(sampleRate), toleranceSemitones(toleranceSemitones) {
    voteWeights.fill(0.05f);
    // The first frame is judged against a window around 100; clearing lastFrequency afterwards
    // leaves those bounds standing.
    lastFrequency = 100.0f;
    centreWindow();
    lastFrequency = 0.0f;
}

void FreqoutNoteDetector::centreWindow() {
    // Semitones become octaves, so both bounds are equal ratios: a tolerance of 1 around 100 gives
    // about 94.4 to 105.9.
    const double halfWidth = static_cast<double>(toleranceSemitones) / 12.0;
    lowBound = static_cast<float>(static_cast<double>(lastFrequency) * std::exp2(-halfWidth));
    highBound = static_cast<float>(static_cast<double>(lastFrequency) * std::exp2(halfWidth));
}

void FreqoutNoteDetector::setOnset(float onset) {
    // t is negative, so subtracting its truncated value adds whole hops: onset 0 at 48000 gives
    // -8.4375, hence 13 frames.
    const float t = ((onset * 0.41f + 0.09f) * sampleRate) * (-1.0f / 512.0f);
    holdFrames = 5 - static_cast<int>(t);
}

void FreqoutNoteDetector::release() {
    active = false;
    votes.fill(0.0f);
    holdCountdown = holdFrames;
    direction = -1.0f;
}

void FreqoutNoteDetector::process(float f, float m, bool& activeOut, float& directionOut, float& frequencyOut,
                                  bool& useFrequency) {
    if (active) {
        direction = 1.0f;
        useFrequency = true;
        if (m < offThreshold) {
            lastFrequency = heldFrequency;
            // The window test below still runs on this frame and can update heldFrequency, which
            // the hold then repeats.
            release();
        }
        // The count is cleared only by a frame inside the window, not by a release: a note that
        // starts after one released outside its window is released by its first frame outside
        // (state 5 at once). Kept as the detector's steps give it, since the Freqout voice's
        // swell and hold follow from them.
        if (f < lowBound || f > highBound) {
            ++outOfRangeCount;
            stateCode = 4.0f;
            if (outOfRangeCount >= 2) {
                release();
                stateCode = 5.0f;
            }
            lastFrequency = heldFrequency;
            frequencyOut = heldFrequency;
        } else {
            outOfRangeCount = 0;
            stateCode = 2.0f;
            if (f < 79.0f) {
                heldFrequency = lastFrequency;
                frequencyOut = lastFrequency;
            } else {
                lastFrequency = f;
                heldFrequency = f;
                frequencyOut = f;
            }
        }
    } else if (holdCountdown > 0) {
        --holdCountdown;
        useFrequency = true;
        frequencyOut = heldFrequency;
    } else {
        // The frame that starts a note still reports useFrequency false, leaving frequencyOut
        // unwritten.
        useFrequency = false;
        const float vote = m > onThreshold && f >= lowBound && f <= highBound ? 1.0f : 0.0f;
        for (std::size_t i = votes.size() - 1; i > 0; --i) {
            votes[i] = votes[i - 1];
        }
        votes[0] = vote;
        float sum = 0.0f;
        for (std::size_t i = 0; i < votes.size(); ++i) {
            sum += votes[i] * voteWeights[i];
        }
        if (sum >= voteThreshold) {
            active = true;
            direction = 1.0f;
            stateCode = 1.0f;
        } else {
            active = false;
            direction = -1.0f;
            stateCode = 0.0f;
        }
        // Stored even without a vote, so a jump to a new steady pitch costs one vote.
        lastFrequency = f;
    }
    activeOut = active;
    directionOut = direction;
    centreWindow();
}
