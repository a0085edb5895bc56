#pragma once

#include <string>
#include <vector>

#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitBypassStereo/EqualPowerCrossfadeTaper.h"
#include "dsp4-math/LinearRamp.h"

// Base of every stereo effect that can be switched off: a 20 ms equal-power cross-fade between
// the effect and the dry signal, three bypass forms, the host's global effects bypass, and the
// default electrical load the unit presents.
//
// Bypass forms: "Pre" cuts the effect's input but lets its output ring out; "Post" cuts both;
// "PostNoPreKill" keeps feeding the effect and cuts its output. Its process replaces the stereo
// base's, so it brings its own mutes and clip flag (bypassMutes), whose parameters replace the
// stereo base's entries; the stereo base's mute and clip functions then reach these.
class DspUnitBypassStereo : public DspUnitStereo {
public:
    DspUnitBypassStereo(std::string name, int blockSize, float sampleRate);

    void process() override;
    void setArchive(DspArchive& archive) override;
    void getArchive(DspArchive& archive) override;
    void setGlobalFxBypass(bool bypassed) override;

    // Glides over 20 ms from the next block on.
    virtual void setBypass(const bool& bypassed);
    // Jumps: the next block is fully wet or fully dry from its first sample.
    virtual void initBypass(const bool& bypassed);
    virtual float getDspUnitImpedance();
    virtual float getDspUnitCapacitance();

    bool getBypass();
    std::string getBypassType();
    // "Pre", "Post" or "PostNoPreKill"; any other text behaves as "Post" and is kept as given.
    void setBypassType(const std::string& type);
    void initBypassType(const std::string& type);

protected:
    enum BypassMode { kPre = 0, kPost = 1, kPostNoPreKill = 2 };

    int blockSize;
    float sampleRate;
    bool bypassFlag = false;
    bool globalFxBypassFlag = false;
    int bypassMode = kPost;
    std::string bypassTypeText = "Post";
    LinearRamp bypassRamp; // 1: effect fully in, 0: fully bypassed
    EqualPowerCrossfadeTaper crossfadeTaper;
    Parameter<bool> bypass;
    Parameter<std::string> bypassType;
    UnitMutes bypassMutes;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;
    // The gains of the last block, per sample.
    std::vector<float> wetGain;
    std::vector<float> dryGain;
    // The ramp level whose constant gains fill wetGain and dryGain, or -1 after a fade.
    float gainsLevel = -1.0f;
};
