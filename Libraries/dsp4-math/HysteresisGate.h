#pragma once

// Two-threshold gate detector: opens at or above the open level, closes at or below the close
// level, and keeps its state in between. Levels are linear; the dB setters convert with
// 10^(dB/20). process allocates nothing, locks nothing, logs nothing.
class HysteresisGate {
public:
    HysteresisGate(float closeDb, float openDb);

    // Returns the state after x: 1 open, 0 closed.
    int process(float x) {
        if (x >= openLevel_) {
            state_ = 1;
        } else if (x <= closeLevel_) {
            state_ = 0;
        }
        return state_;
    }

    void setOpenDb(float dB);
    void setCloseDb(float dB);
    void setOpenLevel(float linear) { openLevel_ = linear; }
    float getOpenLevel() const { return openLevel_; }
    float getCloseLevel() const { return closeLevel_; }

private:
    int state_ = 0;
    float closeLevel_;
    float openLevel_;
};
