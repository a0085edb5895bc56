#pragma once

// A taper maps a normalised control position (0 at the bottom of a knob's travel, 1 at the
// top) to a normalised value, and back. Algorithms pass knob positions through one before
// turning them into gains, frequencies or blends; control translation uses the same curves in
// both directions. Implementations are immutable after construction.
class ITaper {
public:
    virtual float calc(float position) const = 0;
    virtual float calcInverse(float value) const = 0;
    virtual ~ITaper() = default;
};
