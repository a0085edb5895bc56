#pragma once

#include <string>

#include "amp/Ampeg66B15/Ampeg66B15.h"

// The Ampeg66B15 of the KV unit: the same signal path with its volume in the interface's gain slot, its
// own output scaling and log tags, and a reset.
class Ampeg66B15KVACD : public Ampeg66B15Core {
public:
    Ampeg66B15KVACD(int blockSize, float sampleRate, float sysFloatToVolts);

    void setGain(float value, bool immediate) override;
    // "guitar" or "bass"; any other text is logged as a warning and taken as "bass". It takes the
    // jack alone, in the same form as the plain amp's setter. The KV unit's handlers would pass a
    // false flag here, but the amp class sets the form, so the unit passes the text only.
    void setInputJack(const std::string& jack);
    // The unknown-jack warning names a fixed line, as the plain amp's does.
    static constexpr int kInvalidJackLine = 82;
    void reset() {
        resetCore();
        supply_.reset();
    }

private:
    Ampeg66B15KVPowerSupply supply_;
};
