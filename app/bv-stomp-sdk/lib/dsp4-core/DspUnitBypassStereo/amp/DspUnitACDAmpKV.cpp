#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpKV.h"

#include <algorithm>
#include <cmath>

#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"
#include "dsp4-core/DspUnitSystem/DspUnitAudioBufferStorage.h"
#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspUnitACDAmpKV";
constexpr float kVolumeTimeConstantSec = 0.01f;
constexpr float kLoopReturnLevelDb = 0.5f;
constexpr int kSendEntry = 2;
constexpr int kReturnEntry = 1;

template <typename T> Property<T> bind(DspUnitACDAmpKV* owner, T (DspUnitACDAmpKV::*getter)(),
                                       void (DspUnitACDAmpKV::*setter)(const T&),
                                       void (DspUnitACDAmpKV::*initialiser)(const T&)) {
    return Property<T>(new PropertySlot<T, DspUnitACDAmpKV>(owner, getter, setter, initialiser));
}

std::size_t samples(int blockSize) { return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0); }

float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

} // namespace

DspUnitACDAmpKV::DspUnitACDAmpKV(std::string unitName, int blockSize, float sampleRate)
    : DspUnitStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate),
      volumeGain(TimeConstantSec{kVolumeTimeConstantSec}, sampleRate / static_cast<float>(blockSize)),
      volume("volume",
             bind<float>(this, &DspUnitACDAmpKV::getVolume, &DspUnitACDAmpKV::setVolume, &DspUnitACDAmpKV::initVolume)),
      gate(sampleRate),
      gatePresetControl(kTag, __FILE__, [this](int index) { gate.setPreset(index); }),
      cabinetType(kTag, __FILE__, sampleRate),
      monoKey(samples(blockSize), 0.0f), effectsLoop(blockSize, sampleRate, kLoopReturnLevelDb),
      fxLoopConnected("fxLoopConnected",
                      bind<bool>(this, &DspUnitACDAmpKV::getFxLoopConnected, &DspUnitACDAmpKV::setFxLoopConnected,
                                 &DspUnitACDAmpKV::initFxLoopConnected)) {
    addParameter(&volume);
    addParameter(&gatePresetControl.parameter);
    addParameter(&cabinetType.parameter);
    addParameter(&fxLoopConnected);
    initCabsimType(CabinetTypeControl::kDefaultCabinet);
    initVolume(-80.0f);
    setGatePreset(gatepreset::kDefault);
    initFxLoopConnected(false);
    // Read once: buffers stored later are not seen by this unit.
    sendBuffer = DspUnitAudioBufferStorage::getAddr(kSendEntry);
    returnBuffer = DspUnitAudioBufferStorage::getAddr(kReturnEntry);
    loopUsable = sendBuffer != nullptr && returnBuffer != nullptr;
}

void DspUnitACDAmpKV::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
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
    if (loopUsable) {
        effectsLoop.process(outLeft, outLeft, sendBuffer, returnBuffer);
    }
    if (blockSize > 0) {
        std::copy(outLeft, outLeft + blockSize, outRight);
    }
}

// "fxLoopConnected" is neither read nor written: the loop keeps its connection across loads.
void DspUnitACDAmpKV::setArchiveHook(DspArchive& archive) {
    if (ownsVolumeKey()) {
        readParameterFromArchive(archive, volume);
    }
    readParameterFromArchive(archive, gatePresetControl.parameter);
    readParameterFromArchive(archive, cabinetType.parameter);
    setAmpArchive(archive);
}

void DspUnitACDAmpKV::getArchiveHook(DspArchive& archive) {
    if (ownsVolumeKey()) {
        writeParameterToArchive(archive, volume);
    }
    writeParameterToArchive(archive, gatePresetControl.parameter);
    writeParameterToArchive(archive, cabinetType.parameter);
    getAmpArchive(archive);
}

// A model that registers its own "volume" (a 0..1 knob) replaces this base's entry under that
// name (DspUnit::addParameter assigns), and the archive key then carries the model's value: read
// here it would become the level in dB. Asked at archive time, so no model has to say so.
bool DspUnitACDAmpKV::ownsVolumeKey() const {
    const auto entry = parameters.find(volume.getName());
    return entry != parameters.end() && entry->second == &volume;
}

float DspUnitACDAmpKV::getVolume() { return volumeDb; }

void DspUnitACDAmpKV::setVolume(const float& levelDb) {
    vlx::VelmarLogger::log(kTag, "Volume set, %fdB", static_cast<double>(levelDb));
    volumeDb = levelDb;
    volumeGain.setTarget(dbToGain(levelDb));
}

void DspUnitACDAmpKV::initVolume(const float& levelDb) {
    vlx::VelmarLogger::log(kTag, "Volume init, %fdB", static_cast<double>(levelDb));
    volumeDb = levelDb;
    const float gain = dbToGain(levelDb);
    volumeGain.setTarget(gain);
    volumeGain.setCurrent(gain);
}

std::string DspUnitACDAmpKV::getGatePreset() { return gatePresetControl.get(); }

void DspUnitACDAmpKV::setGatePreset(const std::string& preset) { gatePresetControl.set(preset); }

std::string DspUnitACDAmpKV::getCabsimType() { return cabinetType.get(); }

void DspUnitACDAmpKV::setCabsimType(const std::string& id) { cabinetType.set(id); }

void DspUnitACDAmpKV::initCabsimType(const std::string& id) { cabinetType.init(id); }

bool DspUnitACDAmpKV::getFxLoopConnected() { return effectsLoop.getReturnConnected(); }

void DspUnitACDAmpKV::setFxLoopConnected(const bool& connected) {
    vlx::VelmarLogger::log(kTag, "Fx Loop Connected set, %d", connected ? 1 : 0);
    effectsLoop.setReturnConnected(connected);
}

void DspUnitACDAmpKV::initFxLoopConnected(const bool& connected) {
    vlx::VelmarLogger::log(kTag, "Fx Loop Connected init, %d", connected ? 1 : 0);
    effectsLoop.initReturnConnected(connected);
}
