#pragma once

// The smallest power of two, counted up from 1 by doubling, that is not below x: 1 for any
// x <= 1 (and for NaN). Ring sizes are rounded with it so indices can be masked.
inline float nextPowerOfTwo(float x) {
    float p = 1.0f;
    while (p < x) {
        p *= 2.0f;
    }
    return p;
}
