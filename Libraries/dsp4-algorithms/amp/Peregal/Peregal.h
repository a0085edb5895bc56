#pragma once

#include "amp/Morvel65/Morvel65.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"

// The Peregal amp: the Morvel65 clean amp under its own name. It holds one Morvel65 and hands it
// the block and every control the Morvel65 implements (bias and sag without the immediate flag,
// which the Morvel65 ignores for them); the other setters log "<setter> not implemented".
//
// Same threading as Morvel65: setters and process on the thread that owns the unit.
class Peregal : public StandardAmpAlgorithmInterface {
public:
    Peregal(int blockSize, float sampleRate, float level) : amp_(blockSize, sampleRate, level) {}

    void setGain(float value, bool immediate) override { amp().setGain(value, immediate); }
    void setBass(float value, bool immediate) override { amp().setBass(value, immediate); }
    void setMid(float value, bool immediate) override { amp().setMid(value, immediate); }
    void setTreb(float value, bool immediate) override { amp().setTreb(value, immediate); }
    void setBias(float value, bool /*immediate*/) override { amp().setBias(value, false); }
    void setSag(int value, bool /*immediate*/) override { amp().setSag(value, false); }
    void setBrightSw(bool value, bool immediate) override { amp().setBrightSw(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) { amp_.process(inL, inR, outL, outR); }

private:
    // The inner amp through the interface, as its owner would reach it.
    IStandardAmpAlgorithmInterface& amp() { return amp_; }

    Morvel65 amp_;
};
