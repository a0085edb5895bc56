#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"

#include <algorithm>
#include <cmath>

#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"
#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kVolumeTimeConstantSec = 0.01f;

std::size_t samples(int blockSize) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0);
}

} // namespace

DspUnitACDMonoAmp::DspUnitACDMonoAmp(std::string unitName, int blockSize, float sampleRate, const Form& baseForm)
    : DspUnitStereo(std::move(unitName), blockSize, sampleRate), form(baseForm), blockSize(blockSize),
      sampleRate(sampleRate), volumeValue(baseForm.defaultVolume),
      volumeGain(TimeConstantSec{kVolumeTimeConstantSec}, sampleRate / static_cast<float>(blockSize)),
      volume("volume", bindProperty<float>(this, &DspUnitACDMonoAmp::getVolume, &DspUnitACDMonoAmp::setVolume,
                                           &DspUnitACDMonoAmp::initVolume)),
      gate(sampleRate), gatePresetControl(form.tag, form.sourcePath, [this](int index) { gate.setPreset(index); }),
      cabinetType(form.tag, form.sourcePath, sampleRate), monoKey(samples(blockSize), 0.0f) {
    addParameter(&volume);
    addParameter(&gatePresetControl.parameter);
    addParameter(&cabinetType.parameter);
    initCabsimType(CabinetTypeControl::kDefaultCabinet);
    initVolume(form.defaultVolume);
    setGatePreset(gatepreset::kDefault);
}

void DspUnitACDMonoAmp::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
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
    // An amp or a volume driven far out of range can hand the cabinet a block beyond the largest
    // float's reach of its stages, which then hold an infinity or a NaN that every later sample
    // shows. The cabinet starts again from rest and the block is silence, so that it plays once
    // the settings are back; a finite block is left as it is.
    if (blockSize > 0 && !std::isfinite(outLeft[blockSize - 1])) {
        cabinetType.cabinets.reset();
        std::fill(outLeft, outLeft + blockSize, 0.0f);
    }
    processInsert(outLeft);
    if (blockSize > 0) {
        std::copy(outLeft, outLeft + blockSize, outRight);
    }
}

void DspUnitACDMonoAmp::setArchiveHook(DspArchive& archive) {
    readParameterFromArchive(archive, volume);
    readParameterFromArchive(archive, gatePresetControl.parameter);
    readParameterFromArchive(archive, cabinetType.parameter);
    setAmpArchive(archive);
}

void DspUnitACDMonoAmp::getArchiveHook(DspArchive& archive) {
    writeParameterToArchive(archive, volume);
    writeParameterToArchive(archive, gatePresetControl.parameter);
    writeParameterToArchive(archive, cabinetType.parameter);
    getAmpArchive(archive);
}

float DspUnitACDMonoAmp::getVolume() {
    return volumeValue;
}

void DspUnitACDMonoAmp::setVolume(const float& value) {
    vlx::VelmarLogger::log(form.tag, "Volume set, %f%s", static_cast<double>(value), form.volumeUnit);
    if (!acceptVolume(value)) {
        return;
    }
    volumeGain.setTarget(form.volumeGain(volumeValue));
}

void DspUnitACDMonoAmp::initVolume(const float& value) {
    vlx::VelmarLogger::log(form.tag, "Volume init, %f%s", static_cast<double>(value), form.volumeUnit);
    if (!acceptVolume(value)) {
        return;
    }
    const float gain = form.volumeGain(volumeValue);
    volumeGain.setTarget(gain);
    volumeGain.setCurrent(gain);
}

// A volume whose gain is not a finite number (a NaN, an infinity, or 1e9 dB) is refused and the
// volume kept: the glide would stay not a number for good. Any other value is taken as it is.
bool DspUnitACDMonoAmp::acceptVolume(float value) {
    if (!std::isfinite(value) || !std::isfinite(form.volumeGain(value))) {
        VLX_LOG_WARN_AT(form.sourcePath, "Volume %f refused, keeping %f", static_cast<double>(value),
                        static_cast<double>(volumeValue));
        return false;
    }
    volumeValue = value;
    return true;
}

std::string DspUnitACDMonoAmp::getGatePreset() {
    return gatePresetControl.get();
}

void DspUnitACDMonoAmp::setGatePreset(const std::string& preset) {
    gatePresetControl.set(preset);
}

std::string DspUnitACDMonoAmp::getCabsimType() {
    return cabinetType.get();
}

void DspUnitACDMonoAmp::setCabsimType(const std::string& id) {
    cabinetType.set(id);
}

void DspUnitACDMonoAmp::initCabsimType(const std::string& id) {
    cabinetType.init(id);
}
