#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/ReverbShelf.h"
#include "tables/ReverbRecords.h"

// Building the record-driven reverbs' parts from their constant records, and the control laws
// they share. Control rate only.
namespace reverb_parts {

// A NaN control counts as 0: taken as it came it would reach a smoother, a delay time or a
// coefficient and stay there, and every later block would be NaN until a reset.
inline float orZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}

// A 0..1 knob: a NaN counts as 0, the rest is clamped.
inline float unitKnob(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// A NaN or an infinite control counts as 0, so it never reaches a delay, a loop gain or a
// coefficient.
inline float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// A 0..1 control: a NaN or an infinity counts as 0, the rest is clamped.
inline float unitOrZero(float value) {
    return std::clamp(finiteOrZero(value), 0.0f, 1.0f);
}

// Whether a shelf or bell can take this gain in dB: its design uses the plateau gain 10^(dB/20)
// and its inverse, and a gain whose either is not a finite number (or a NaN) leaves the section's
// coefficients not a number.
inline bool isFiniteGainDb(float gainDb) {
    const float plateau = std::pow(10.0f, gainDb / 20.0f);
    return std::isfinite(plateau) && std::isfinite(1.0f / plateau);
}

// The cutoff whose one-pole coefficient 1 - exp(-2π f/fs) lies the knob's share of the way from
// lowHz's coefficient to highHz's (the coefficient moves linearly with the knob). Not clamped.
float cutoffAlong(float knob, float lowHz, float highHz, float sampleRate);

ReverbShelf makeShelf(const tables::ReverbShelfSpec& shelf, float sampleRate);

template <std::size_t N>
CombFilterBank makeCombs(const std::array<tables::ReverbDelayTriple, N>& triples, float sampleRate) {
    std::vector<CombFilterBank::Comb> combs;
    for (const auto& t : triples) {
        combs.push_back({t.delayMs, t.first, t.second});
    }
    return CombFilterBank(combs.data(), static_cast<int>(combs.size()), sampleRate);
}

// The same combs as damped delays: each element trunc(ms x 0.001 x fs) samples long, damped at
// its cutoff and fed back by its gain.
template <std::size_t N>
DampedDelayArray makeDampedCombs(const std::array<tables::ReverbDelayTriple, N>& triples, float sampleRate) {
    DampedDelayArray combs(static_cast<int>(N), sampleRate);
    for (std::size_t c = 0; c < N; ++c) {
        const int element = static_cast<int>(c);
        combs.resize(element, static_cast<int>(triples[c].delayMs * 0.001f * sampleRate));
        combs.setDamping(element, triples[c].first);
        combs.setGain(element, triples[c].second);
    }
    return combs;
}

template <std::size_t N>
AllpassDiffuserChain makeAllpasses(const std::array<tables::ReverbDelayTriple, N>& triples, float sampleRate) {
    std::vector<AllpassDiffuserChain::Element> elements;
    for (const auto& t : triples) {
        elements.push_back({t.delayMs, t.first, t.second});
    }
    return AllpassDiffuserChain(elements.data(), static_cast<int>(elements.size()), sampleRate);
}

// Every element of the chain in its order, in place over count samples.
inline void runChain(AllpassDiffuserChain& chain, float* buffer, int count) {
    for (int element = 0; element < chain.size(); ++element) {
        chain.processElement(element, buffer, buffer + (count > 0 ? count : 0), buffer);
    }
}

// runChain through the elements' run form (AllpassDiffuserChain::processElementRun): the same bits.
inline void runChainRuns(AllpassDiffuserChain& chain, float* buffer, int count) {
    for (int element = 0; element < chain.size(); ++element) {
        chain.processElementRun(element, buffer, buffer, count);
    }
}

// Every comb of the bank gets the same damping cutoff, or the same feedback.
void setAllDamping(CombFilterBank& combs, float hz);
void setAllFeedback(CombFilterBank& combs, float gain);
void setAllDamping(DampedDelayArray& combs, float hz);
void setAllFeedback(DampedDelayArray& combs, float gain);

} // namespace reverb_parts
