/*
 * Sets up the pitch analysis state, deriving the frame period from hop and rate.
 */
#include "pitch/Freqout/FreqoutPitchTracker.h"

FreqoutPitchTracker::FreqoutPitchTracker(int hopSize, int fftSize, float sampleRate)
    : hopSize(hopSize), fftSize(fftSize), sampleRate(sampleRate), frame(fftSize, sampleRate),
      hopPeriod(static_cast<float>(this->hopSize) / sampleRate) {}
