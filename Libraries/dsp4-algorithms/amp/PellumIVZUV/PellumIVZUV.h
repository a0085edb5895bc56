#pragma once

#include "amp/PellumIV/PellumIV.h"

// The ZUV edition of the PellumIV: its amp with the sag row (1) and bias (0.5) fixed at construction;
// gain, tone, master volume and Fat as the PellumIV's.
class PellumIVZUV : public StandardAmpAlgorithmInterface {
public:
    PellumIVZUV(int blockSize, float sampleRate);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setFat(bool on);

    void process(const float* inL, const float* inR, float* outL, float* outR) { amp_.process(inL, inR, outL, outR); }
    void reset();

private:
    PellumIV amp_;
};
