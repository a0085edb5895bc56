#pragma once

// Gain stage whose factor glides towards gain·level:
//   state += (gain·level - state)·c,  c = 1 - exp(-2π/(period·fs)),  y = state·x.
// The level (at most 1) is the control; the gain is the stage's fixed make-up in dB.
class SmoothedGain {
public:
    // State 0; the owner sets the level afterwards (0 until then).
    SmoothedGain(float gainDb, float periodSec, float sampleRate);

    float process(float x) {
        state_ += (gain_ * level_ - state_) * coefficient_;
        return state_ * x;
    }

    // Level limited to at most 1.
    void setLevel(float v);
    // As setLevel, and the state jumps to the level.
    void setLevelNow(float v);
    // The state jumps to the level.
    void jump() { state_ = level_; }
    void setGainDb(float dB);
    // As setGainDb, and the state jumps to the new gain.
    void setGainDbNow(float dB);
    void setPeriod(float periodSec, float sampleRate);

    float getLevel() const { return level_; }
    float getGain() const { return gain_; }
    float getState() const { return state_; }

private:
    float level_ = 0.0f;
    float gain_;
    float coefficient_;
    float state_ = 0.0f;
};
