#pragma once

// Model units on the amp and convolution bases, for the tests of those bases.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-core/ConvolutionEffect/DspUnitACDConvolutionEffect.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsim.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsimReverb.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpKV.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/ParameterArchive.h"

namespace amptest {

constexpr int kBlock = 512;
constexpr float kRate = 44100.0f;

inline void copyBlock(const float* in, float* out) {
    if (in != out) {
        std::copy(in, in + kBlock, out);
    }
}

// The typed parameter a host would reach by name.
template <typename T> Parameter<T>& parameter(IDspUnit& unit, const std::string& name) {
    IParameter* found = unit.getParameter(name);
    if (found->getType() != typeid(T)) {
        throw std::logic_error("wrong type for " + name);
    }
    return *static_cast<Parameter<T>*>(found);
}

// Every model below passes its inputs to its outputs (the mono bases: the left input to the left
// output and 7 to the right output, which the base must discard) and archives one key of its
// own, "model", after the base's keys.
struct ModelArchive {
    float value = 1.0f;
    void read(DspArchive& archive) { archive.get("model", value); }
    void write(DspArchive& archive) { archive.set("model", value); }
};

class CopyAmp : public DspUnitACDAmp {
public:
    CopyAmp() : DspUnitACDAmp("amp", kBlock, kRate) {}
    void reset() override {}
    void processAmp(float* inL, float* inR, float* outL, float* outR) override {
        copyBlock(inL, outL);
        copyBlock(inR, outR);
    }
    void setAmpArchive(DspArchive& archive) override { model.read(archive); }
    void getAmpArchive(DspArchive& archive) override { model.write(archive); }
    ModelArchive model;
};

class CopyAmpCabsim : public DspUnitACDAmpCabsim {
public:
    CopyAmpCabsim() : DspUnitACDAmpCabsim("ampCab", kBlock, kRate) {}
    void reset() override {}
    void processAmpCabsim(float* inL, float* inR, float* outL, float* outR) override {
        copyBlock(inL, outL);
        copyBlock(inR, outR);
    }
    void setAmpCabsimArchive(DspArchive& archive) override { model.read(archive); }
    void getAmpCabsimArchive(DspArchive& archive) override { model.write(archive); }
    using DspUnitACDAmpCabsim::cabinet;
    ModelArchive model;
};

class CopyAmpCabsimReverb : public DspUnitACDAmpCabsimReverb {
public:
    CopyAmpCabsimReverb() : DspUnitACDAmpCabsimReverb("ampCabReverb", kBlock, kRate) {}
    void reset() override {}
    void processAmpCabsimReverb(float* inL, float* inR, float* outL, float* outR) override {
        copyBlock(inL, outL);
        copyBlock(inR, outR);
    }
    void setAmpCabsimReverbArchive(DspArchive& archive) override { model.read(archive); }
    void getAmpCabsimReverbArchive(DspArchive& archive) override { model.write(archive); }
    using DspUnitACDAmpCabsimReverb::reverbProc;
    ModelArchive model;
};

class CopyConvolution : public DspUnitACDConvolutionEffect {
public:
    CopyConvolution() : DspUnitACDConvolutionEffect("convolution", kBlock, kRate) {}
    void reset() override {}
    void processStereo(float* inL, float* inR, float* outL, float* outR) override {
        copyBlock(inL, outL);
        copyBlock(inR, outR);
    }
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}
    using DspUnitACDConvolutionEffect::reverbProc;
};

class CopyAmpKV : public DspUnitACDAmpKV {
public:
    CopyAmpKV() : DspUnitACDAmpKV("ampKV", kBlock, kRate) {}
    void reset() override {}
    void processAmp(float* inL, float*, float* outL, float* outR) override {
        copyBlock(inL, outL);
        std::fill(outR, outR + kBlock, 7.0f);
    }
    void setAmpArchive(DspArchive& archive) override { model.read(archive); }
    void getAmpArchive(DspArchive& archive) override { model.write(archive); }
    CabSimList& cabinets = cabinetType.cabinets;
    ModelArchive model;
};

// A KV model with a 0..1 "volume" knob of its own, registered after the base's level in dB as
// model units do, so the knob replaces the base's entry under that name.
class KnobVolumeAmpKV : public CopyAmpKV {
public:
    KnobVolumeAmpKV()
        : knob("volume", Property<float>(new PropertySlot<float, KnobVolumeAmpKV>(
                             this, &KnobVolumeAmpKV::getKnob, &KnobVolumeAmpKV::setKnob, &KnobVolumeAmpKV::setKnob))) {
        addParameter(&knob);
    }
    void setAmpArchive(DspArchive& archive) override {
        readParameterFromArchive(archive, knob);
        model.read(archive);
    }
    void getAmpArchive(DspArchive& archive) override {
        writeParameterToArchive(archive, knob);
        model.write(archive);
    }
    float getKnob() { return knobValue; }
    void setKnob(const float& value) { knobValue = value; }

    float knobValue = 0.5f;
    Parameter<float> knob;
};

class CopyAmpRW : public DspUnitACDAmpRW {
public:
    CopyAmpRW() : DspUnitACDAmpRW("ampRW", kBlock, kRate) {}
    void reset() override {}
    void processAmp(float* inL, float*, float* outL, float* outR) override {
        copyBlock(inL, outL);
        std::fill(outR, outR + kBlock, 7.0f);
    }
    void setAmpArchive(DspArchive& archive) override { model.read(archive); }
    void getAmpArchive(DspArchive& archive) override { model.write(archive); }
    CabSimList& cabinets = cabinetType.cabinets;
    ModelArchive model;
};

// Runs the unit's processStereo hook (not the bypass or mute frame) on constant inputs.
struct HookDriver {
    std::vector<float> inL = std::vector<float>(kBlock);
    std::vector<float> inR = std::vector<float>(kBlock);
    std::vector<float> outL = std::vector<float>(kBlock);
    std::vector<float> outR = std::vector<float>(kBlock);

    template <typename Unit> void run(Unit& unit, float left, float right, int blocks = 1) {
        for (int b = 0; b < blocks; ++b) {
            std::fill(inL.begin(), inL.end(), left);
            std::fill(inR.begin(), inR.end(), right);
            unit.processStereo(inL.data(), inR.data(), outL.data(), outR.data());
        }
    }
};

// The keys the unit writes to an archive, in order.
// The KV and RW cabinet list on "none" (unity), for the tests of the bases' own levels.
inline void withoutCabinet(IDspUnit& unit) {
    parameter<std::string>(unit, "cabsimType").init("none");
}

inline std::vector<std::string> archiveKeys(IDspUnit& unit) {
    DspArchive archive;
    unit.getArchive(archive);
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(archive.toString());
    std::vector<std::string> keys;
    for (auto it = document.cbegin(); it != document.cend(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

} // namespace amptest
