#pragma once

// Limits how far the output may move per sample. A slew rate is given in units per
// microsecond (0.5 allows 0.5 units per µs), so the step per sample is rate·1e6/fs.
// process and processBlock allocate nothing, lock nothing, log nothing.
class SlewLimiter {
public:
    SlewLimiter(float slewRate, float sampleRate, float initial);
    explicit SlewLimiter(float maxStep) : maxStep_(maxStep) {}
    SlewLimiter(float maxStep, float state) : maxStep_(maxStep), state_(state) {}

    // Needs the rate of the first constructor; a limiter built from a step alone has none, and
    // then keeps its step (with a warning).
    void setSlewRate(float rate);
    void setMaxStep(float maxStep) { maxStep_ = maxStep; }
    float getMaxStep() const { return maxStep_; }
    float getState() const { return state_; }

    float process(float x) {
        const float d = x - state_;
        float step;
        if (d > 0.0f) {
            step = d < maxStep_ ? d : maxStep_;
        } else {
            step = d > -maxStep_ ? d : -maxStep_;
        }
        state_ += step;
        return state_;
    }

    // in and out may be the same buffer.
    void processBlock(const float* in, float* out, int count) {
        for (int i = 0; i < count; ++i) {
            out[i] = process(in[i]);
        }
    }

    // process's step on local copies of the step and the state, for owners that run a few stages
    // per pass sample by sample: both limits worked out and the one for the sign of the difference
    // selected, not branched to (the sign of an audio signal's slope defeats a branch predictor), so
    // the result is process's bit for bit. store() hands the state back after the pass; the limiter
    // must not run in between.
    class Step {
    public:
        explicit Step(const SlewLimiter& limiter) : maxStep_(limiter.maxStep_), state_(limiter.state_) {}
        float operator()(float x) {
            const float d = x - state_;
            const float rising = d < maxStep_ ? d : maxStep_;
            const float falling = d > -maxStep_ ? d : -maxStep_;
            state_ += d > 0.0f ? rising : falling;
            return state_;
        }
        void store(SlewLimiter& limiter) const { limiter.state_ = state_; }

    private:
        float maxStep_;
        float state_;
    };

private:
    float maxStep_;
    float state_ = 0.0f;
    float sampleRate_ = 0.0f;
};
