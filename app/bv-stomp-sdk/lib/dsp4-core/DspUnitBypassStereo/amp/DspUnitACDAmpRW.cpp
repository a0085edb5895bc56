#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"

#include <algorithm>
#include <exception>

#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"
#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspUnitACDAmpRW";
constexpr float kVolumeTimeConstantSec = 0.01f;

template <typename T> Property<T> bind(DspUnitACDAmpRW* owner, T (DspUnitACDAmpRW::*getter)(),
                                       void (DspUnitACDAmpRW::*setter)(const T&),
                                       void (DspUnitACDAmpRW::*initialiser)(const T&)) {
    return Property<T>(new PropertySlot<T, DspUnitACDAmpRW>(owner, getter, setter, initialiser));
}

std::size_t samples(int blockSize) { return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0); }

} // namespace

DspUnitACDAmpRW::DspUnitACDAmpRW(std::string unitName, int blockSize, float sampleRate)
    : DspUnitStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate),
      volumeTaper("t30"),
      volumeGain(TimeConstantSec{kVolumeTimeConstantSec}, sampleRate / static_cast<float>(blockSize)),
      volume("volume",
             bind<float>(this, &DspUnitACDAmpRW::getVolume, &DspUnitACDAmpRW::setVolume, &DspUnitACDAmpRW::initVolume)),
      gate(sampleRate),
      gatePreset("gatePreset", bind<std::string>(this, &DspUnitACDAmpRW::getGatePreset,
                                                 &DspUnitACDAmpRW::setGatePreset, &DspUnitACDAmpRW::setGatePreset)),
      cabinets(sampleRate),
      cabsimType("cabsimType", bind<std::string>(this, &DspUnitACDAmpRW::getCabsimType,
                                                 &DspUnitACDAmpRW::setCabsimType, &DspUnitACDAmpRW::initCabsimType)),
      monoKey(samples(blockSize), 0.0f) {
    addParameter(&volume);
    addParameter(&gatePreset);
    addParameter(&cabsimType);
    initCabsimType("57sablin");
    initVolume(0.0f);
    setGatePreset("off");
}

void DspUnitACDAmpRW::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    for (int i = 0; i < blockSize; ++i) {
        monoKey[i] = (inLeft[i] + inRight[i]) * 0.5f;
    }
    processAmp(inLeft, inRight, outLeft, outRight);
    gate.process(monoKey.data(), outLeft, outLeft, blockSize);
    const float gain = volumeGain.process();
    for (int i = 0; i < blockSize; ++i) {
        outLeft[i] *= gain;
    }
    cabinets.process(outLeft, outLeft, blockSize);
    if (blockSize > 0) {
        std::copy(outLeft, outLeft + blockSize, outRight);
    }
}

void DspUnitACDAmpRW::setArchiveHook(DspArchive& archive) {
    readParameterFromArchive(archive, volume);
    readParameterFromArchive(archive, gatePreset);
    readParameterFromArchive(archive, cabsimType);
    setAmpArchive(archive);
}

void DspUnitACDAmpRW::getArchiveHook(DspArchive& archive) {
    writeParameterToArchive(archive, volume);
    writeParameterToArchive(archive, gatePreset);
    writeParameterToArchive(archive, cabsimType);
    getAmpArchive(archive);
}

float DspUnitACDAmpRW::getVolume() { return volumePosition; }

void DspUnitACDAmpRW::setVolume(const float& position) {
    vlx::VelmarLogger::log(kTag, "Volume set, %f", static_cast<double>(position));
    volumePosition = position;
    volumeGain.setTarget(volumeTaper.calc(position));
}

void DspUnitACDAmpRW::initVolume(const float& position) {
    vlx::VelmarLogger::log(kTag, "Volume init, %f", static_cast<double>(position));
    volumePosition = position;
    const float gain = volumeTaper.calc(position);
    volumeGain.setTarget(gain);
    volumeGain.setCurrent(gain);
}

std::string DspUnitACDAmpRW::getGatePreset() { return gatePresetText; }

void DspUnitACDAmpRW::setGatePreset(const std::string& preset) {
    vlx::VelmarLogger::log(kTag, "Gate set, %s", preset.c_str());
    const int index = gatepreset::indexOf(preset);
    if (index == gatepreset::kCustom) {
        return;
    }
    if (index == gatepreset::kUnknown) {
        VLX_LOG_ERROR("invalid gate preset value: %s", preset.c_str());
        return;
    }
    gatePresetText = preset;
    gate.setPreset(index);
}

std::string DspUnitACDAmpRW::getCabsimType() { return cabsimTypeText; }

void DspUnitACDAmpRW::setCabsimType(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "Cabsim set, %s", id.c_str());
    cabsimTypeText = id;
    try {
        cabinets.setCab(id);
    } catch (const std::exception&) {
        VLX_LOG_ERROR("invalid cabsim type value: %s", id.c_str());
    }
}

void DspUnitACDAmpRW::initCabsimType(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "Cabsim init, %s", id.c_str());
    cabsimTypeText = id;
    try {
        cabinets.initCab(id);
    } catch (const std::exception&) {
        VLX_LOG_ERROR("invalid cabsim type value: %s", id.c_str());
    }
}
