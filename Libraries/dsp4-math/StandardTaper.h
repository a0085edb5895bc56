#pragma once

#include <memory>

#include "dsp4-math/ITaper.h"

// A taper chosen by its type name, as the algorithms write it into their constructors:
//   "t50"            straight line;
//   "tN"   / "tNi"   exponential / logarithmic curve giving N % at mid-travel,
//                    N = 5, 10, ..., 45 ("tNi" is the inverse curve of "tN");
//   "tNr"  / "tNri"  logarithmic / exponential curve giving 100 - N % at mid-travel;
//   a further "s" after the N or the "r" ("tNs", "tNsi", "tNrs", "tNrsi") draws the same
//   curve as an S, point-mirrored about mid-travel.
// An unknown name logs an error and gives the straight line. Positions are not clamped.
//
// Owns its curve; not copyable. The name is resolved once, at construction.
class StandardTaper {
public:
    explicit StandardTaper(const char* taperType);
    StandardTaper(StandardTaper&&) noexcept = default;
    StandardTaper& operator=(StandardTaper&&) noexcept = default;
    StandardTaper(const StandardTaper&) = delete;
    StandardTaper& operator=(const StandardTaper&) = delete;

    float calc(float position) const { return taper_->calc(position); }
    float calcInverse(float value) const { return taper_->calcInverse(value); }

private:
    std::unique_ptr<ITaper> taper_;
};
