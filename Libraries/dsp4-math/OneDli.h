#pragma once

// One-control tone block: five table rows of band gains and corner frequencies, interpolated by
// one 0..1 control (a tone or voicing knob). Two one-pole low-passes split the signal into low,
// mid and high bands, which are recombined with the interpolated gains; with all three gains at 1
// the block passes its input unchanged.
//
// Life: construct (at the control's mid position, gains snapped), calc() when the control
// changes, snapGains() when a preset loads, reset() when the algorithm resets, process() per
// sample. calc() is control rate (six exponentials, may log); process() allocates, locks and logs
// nothing. The table belongs to the algorithm and must outlive this object.
class OneDli {
public:
    // Row layout: low-band gain, mid-band gain, high-band gain, lower corner (Hz), upper corner (Hz).
    enum Column { kLowGain = 0, kMidGain, kHighGain, kLowerCornerHz, kUpperCornerHz, kColumns };
    using Row = float[kColumns];
    static constexpr int kRows = 5;

    OneDli(const Row* table, int blockSize, float sampleRate);

    // New target gains and splitter coefficients for a control position in 0..1 (outside:
    // logged and clamped). Neighbouring rows are blended linearly; for the splitters the one-pole
    // coefficients are blended, not the frequencies.
    void calc(float ctrl, float sampleRate);

    // One sample with the gains moving toward their targets (10 Hz one-pole).
    float process(float x) {
        gLow_ += (tLow_ - gLow_) * smooth_;
        gMid_ += (tMid_ - gMid_) * smooth_;
        gHigh_ += (tHigh_ - gHigh_) * smooth_;
        return processUnsmoothed(x);
    }

    // process() over [first, last); out may be first itself.
    void processBlock(const float* first, const float* last, float* out) {
        for (; first != last; ++first, ++out) {
            *out = process(*first);
        }
    }

    // One sample with the current gains as they are.
    float processUnsmoothed(float x) {
        highState_ += (x - highState_) * cHigh_;
        lowState_ += (x - lowState_) * cLow_;
        return lowState_ * gLow_ + (highState_ - lowState_) * gMid_ + (x - highState_) * gHigh_;
    }

    void snapGains() {
        gLow_ = tLow_;
        gMid_ = tMid_;
        gHigh_ = tHigh_;
    }

    // Clears the splitters; the gains stay.
    void reset() {
        lowState_ = 0.0f;
        highState_ = 0.0f;
    }

    // Per-block form of the gain smoothing coefficient, for owners that step gains once per block.
    float getBlockSmoothing() const { return blockSmooth_; }
    // The two splitters' one-pole weights (lower and upper corner) that calc() last set.
    float getLowerCornerWeight() const { return cLow_; }
    float getUpperCornerWeight() const { return cHigh_; }

    // process()'s step on local copies of the gains, targets, coefficients and splitter states, for
    // owners that run a few stages per pass sample by sample (the independent feedback paths then
    // overlap): the same arithmetic in the same order, so a pass gives bit for bit what process()
    // gives. store() hands the gains and states back after the pass; the block must not run or be
    // recalculated in between.
    class Step {
    public:
        explicit Step(const OneDli& d)
            : gLow_(d.gLow_), gMid_(d.gMid_), gHigh_(d.gHigh_), tLow_(d.tLow_), tMid_(d.tMid_), tHigh_(d.tHigh_),
              cLow_(d.cLow_), cHigh_(d.cHigh_), lowState_(d.lowState_), highState_(d.highState_), smooth_(d.smooth_) {}
        float operator()(float x) {
            gLow_ += (tLow_ - gLow_) * smooth_;
            gMid_ += (tMid_ - gMid_) * smooth_;
            gHigh_ += (tHigh_ - gHigh_) * smooth_;
            highState_ += (x - highState_) * cHigh_;
            lowState_ += (x - lowState_) * cLow_;
            return lowState_ * gLow_ + (highState_ - lowState_) * gMid_ + (x - highState_) * gHigh_;
        }
        void store(OneDli& d) const {
            d.gLow_ = gLow_;
            d.gMid_ = gMid_;
            d.gHigh_ = gHigh_;
            d.lowState_ = lowState_;
            d.highState_ = highState_;
        }

    private:
        float gLow_, gMid_, gHigh_, tLow_, tMid_, tHigh_, cLow_, cHigh_, lowState_, highState_, smooth_;
    };

private:
    const Row* table_;
    float gLow_ = 0.0f;
    float gMid_ = 0.0f;
    float gHigh_ = 0.0f;
    float tLow_ = 0.0f;
    float tMid_ = 0.0f;
    float tHigh_ = 0.0f;
    float cLow_ = 0.0f;
    float cHigh_ = 0.0f;
    float lowState_ = 0.0f;
    float highState_ = 0.0f;
    float smooth_;
    float blockSmooth_;
};

// The ten-row form of OneDli: the control x 8.9999 (the rows less one, less 0.0001) picks the pair
// of rows. It holds the current and target band gains, the two splitters' one-pole weights and
// their states; its owner holds the gain-glide weight and passes it to step() on each sample (the
// Uberschall power amp's presence bands). The table belongs to the owner and must outlive this.
class OneDliN {
public:
    using Row = OneDli::Row;
    static constexpr int kRows = 10;
    static constexpr float kScale = 8.9999f;

    explicit OneDliN(const Row* table) : table_(table) {}

    // New target gains and splitter weights for a control position in 0..1 (outside, NaN
    // included: logged and clamped). The gains are blended linearly between the two rows, and so
    // are the splitters' one-pole weights (not their frequencies).
    void calc(float ctrl, float sampleRate);
    void snapGains() {
        gLow_ = tLow_;
        gMid_ = tMid_;
        gHigh_ = tHigh_;
    }
    // One sample: each gain moves toward its target by `glide`, then the low and high splitters,
    // then low x gLow + (high - low) x gMid + (x - high) x gHigh.
    float step(float x, float glide) {
        gLow_ += (tLow_ - gLow_) * glide;
        gMid_ += (tMid_ - gMid_) * glide;
        gHigh_ += (tHigh_ - gHigh_) * glide;
        lowState_ += (x - lowState_) * cLow_;
        highState_ += (x - highState_) * cHigh_;
        return lowState_ * gLow_ + (highState_ - lowState_) * gMid_ + (x - highState_) * gHigh_;
    }

private:
    const Row* table_;
    float gLow_ = 0.0f;
    float gMid_ = 0.0f;
    float gHigh_ = 0.0f;
    float tLow_ = 0.0f;
    float tMid_ = 0.0f;
    float tHigh_ = 0.0f;
    float cLow_ = 0.0f;
    float cHigh_ = 0.0f;
    float lowState_ = 0.0f;
    float highState_ = 0.0f;
};

// The block interface the amp chains run their one-control tone networks by:
// CurveFunction::processBlock is OneDli::processBlock.
using CurveFunction = OneDli;
