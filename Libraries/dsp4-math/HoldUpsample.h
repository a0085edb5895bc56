#pragma once

// Repetition upsampling of values made on the way (Upsampler::upsample holds a buffer's samples):
// n values, each held for Factor samples of out, out[Factor * i + k] = value(i) for k in
// [0, Factor). value is called once for each i, in order, so a stateful step (a filter, say) may
// make the values.
template <int Factor, typename Value> void holdEach(float* out, int n, Value&& value) {
    static_assert(Factor >= 1, "each value held for one sample or more");
    for (int i = 0; i < n; ++i) {
        const float v = value(i);
        for (int k = 0; k < Factor; ++k) {
            out[Factor * i + k] = v;
        }
    }
}
