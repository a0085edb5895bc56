#pragma once

#include <cstdint>

#include "dsp4-math/RandomUniform.h"

// Smoothed random source: straight glides between random values in [-1, 1], each glide lasting
// one period of a random rate in [centre - width/2, centre + width/2] Hz. The library uses
// centre 1.55 and width 2.9 (0.1 to 3 Hz). Deterministic for given seed words.
class RandomGlide {
public:
    // The width is taken as given here; setCenter and setWidth keep the lowest rate at or above 0.
    RandomGlide(float sampleRate, float centreHz, float widthHz, std::uint32_t seed1, std::uint32_t seed2,
                std::uint32_t seed3);

    float next();
    // The next count values of next() into out.
    void fill(float* out, int count);

    // Starts a new glide from the current value at once.
    void restart();

    void setCenter(float centreHz);
    void setWidth(float widthHz);

    float getCenter() const { return centre_; }
    float getWidth() const { return width_; }
    float getLowRate() const { return lo_; }
    float getHighRate() const { return hi_; }

private:
    void updateRange();
    void startSegment();

    float sampleRate_;
    float centre_;
    float width_;
    float lo_ = 0.0f;
    float hi_ = 0.0f;
    float value_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 0.0f;
    float slope_ = 0.0f;
    int length_ = 0;   // N, samples of the current glide
    int position_ = 0; // n
    RandomUniform values_;
    RandomUniform rates_;
};
