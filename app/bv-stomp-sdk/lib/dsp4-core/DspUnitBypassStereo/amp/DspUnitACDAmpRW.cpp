#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"

#include <algorithm>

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
      gatePresetControl(kTag, __FILE__, [this](int index) { gate.setPreset(index); }),
      cabinetType(kTag, __FILE__, sampleRate),
      monoKey(samples(blockSize), 0.0f) {
    addParameter(&volume);
    addParameter(&gatePresetControl.parameter);
    addParameter(&cabinetType.parameter);
    initCabsimType(CabinetTypeControl::kDefaultCabinet);
    initVolume(0.0f);
    setGatePreset(gatepreset::kDefault);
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
    cabinetType.cabinets.process(outLeft, outLeft, blockSize);
    if (blockSize > 0) {
        std::copy(outLeft, outLeft + blockSize, outRight);
    }
}

void DspUnitACDAmpRW::setArchiveHook(DspArchive& archive) {
    readParameterFromArchive(archive, volume);
    readParameterFromArchive(archive, gatePresetControl.parameter);
    readParameterFromArchive(archive, cabinetType.parameter);
    setAmpArchive(archive);
}

void DspUnitACDAmpRW::getArchiveHook(DspArchive& archive) {
    writeParameterToArchive(archive, volume);
    writeParameterToArchive(archive, gatePresetControl.parameter);
    writeParameterToArchive(archive, cabinetType.parameter);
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

std::string DspUnitACDAmpRW::getGatePreset() { return gatePresetControl.get(); }

void DspUnitACDAmpRW::setGatePreset(const std::string& preset) { gatePresetControl.set(preset); }

std::string DspUnitACDAmpRW::getCabsimType() { return cabinetType.get(); }

void DspUnitACDAmpRW::setCabsimType(const std::string& id) { cabinetType.set(id); }

void DspUnitACDAmpRW::initCabsimType(const std::string& id) { cabinetType.init(id); }
