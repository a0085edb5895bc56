#pragma once

#include "dsp4-math/OnePoleLpf.h"

// The freeze latch of the tracking synth voice and of the pitch bank's gated freeze: a freeze
// switch (0 off, 1 and 2 on) requests a freeze; the next analysis update at which the voice's
// envelope reaches the threshold freezes it (hold), and from then on the voice plays its glided
// frozen frequency and level until the switch releases it. The freeze mode decides how the
// switch acts:
//   0  each change to 1 or 2 requests a new freeze; 0 releases;
//   1  every non-zero switch requests (re-triggering); 0 releases;
//   2  like 0, but a voice already frozen keeps its hold, and the threshold is 0.00005;
//   other modes: 0 only silences the level glide.
// The owner keeps the two glides and passes them in: OnePoleLpf objects, or any glide whose
// state the latch can set (setState), such as a view of a lane in the pitch bank's arrays.
struct FreezeLatch {
    static constexpr float kModeTwoThreshold = 0.00005f;

    bool request = false;
    bool hold = false;
    bool frozen = false;
    int lastSwitch = 0;
    bool first = true;
    int freezeMode = 0;
    float threshold = kModeTwoThreshold;

    template <typename Glide> void setSwitch(int t, Glide&& ampGlide) {
        switch (freezeMode) {
        case 0:
            threshold = 0.0f;
            if (t == 0) {
                release(ampGlide);
            } else if ((t == 1 || t == 2) && t != lastSwitch) {
                request = true;
                hold = false;
                frozen = false;
                lastSwitch = t;
            }
            break;
        case 1:
            threshold = 0.0f;
            first = false;
            if (t == 0) {
                release(ampGlide);
            } else {
                request = true;
            }
            break;
        case 2:
            threshold = kModeTwoThreshold;
            if (t == 0) {
                release(ampGlide);
            } else if ((t == 1 || t == 2) && t != lastSwitch) {
                request = true;
                lastSwitch = t;
                if (!frozen) {
                    hold = false;
                }
            }
            break;
        default:
            if (t == 0) {
                ampGlide.setState(0.0f);
            }
            break;
        }
    }

    // A change of mode drops a pending request; entering mode 2 unfreezes a voice that is
    // silent (snapshot at or below 0.00005) and drops the hold of one that is not frozen.
    void setMode(int m, float envSnapshot) {
        if (m == freezeMode) {
            return;
        }
        freezeMode = m;
        request = false;
        if (m == 2) {
            if (envSnapshot <= kModeTwoThreshold) {
                frozen = false;
            }
            if (!frozen) {
                hold = false;
            }
        }
    }

    // At an analysis update without hold: a pending request freezes once the envelope reaches
    // the threshold (the first freeze starts both glides at the current values); a request that
    // finds the envelope below it lapses.
    template <typename AmpGlide, typename StepGlide>
    void trigger(float envelope, float step, AmpGlide&& ampGlide, StepGlide&& stepGlide) {
        if (request && !frozen && envelope >= threshold) {
            frozen = true;
            hold = request;
            if (first) {
                first = false;
                ampGlide.setState(envelope);
                stepGlide.setState(step);
            }
        } else {
            request = false;
        }
    }

    void clearFrozen() {
        frozen = false;
        hold = false;
    }

private:
    template <typename Glide> void release(Glide& ampGlide) {
        first = true;
        lastSwitch = 0;
        request = false;
        hold = false;
        frozen = false;
        ampGlide.setState(0.0f);
    }
};
