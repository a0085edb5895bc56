#pragma once

#include <utility>
#include <vector>

// A taper drawn as straight segments between endpoints at equally spaced knob positions
// 0, 1/n, ..., 1 (n segments). Endpoint lists may fall as well as rise. No inverse.
// Algorithms call init once, in their constructors. calc writes a debug record on every read, in
// range or not, and some algorithms read once a block on the audio thread: the logging front end
// discards debug records, so a read costs the call and no more.
class TaperPiecewiseLinear {
public:
    // Appends a segment per pair of neighbouring endpoints. Fewer than two endpoints log an
    // error and append the identity segment (0, 1).
    void init(std::vector<float> endpoints);

    // The knob is clamped to [0, 1]. Before any init, logs an error and returns 0.
    float calc(float knob) const;

private:
    std::vector<std::pair<float, float>> segments_; // (start value, end value)
    bool initialized_ = false;
};
